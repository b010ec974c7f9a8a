#pragma once
// Loads resources on a worker thread. The worker only reads files; whatever
// touches engine state (the texture cache) runs when the main loop takes the
// result through getLoadedQueue, one finished load per call, in queue order.
#include <any>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class ResourceThreadHelper {
public:
    // The type name of images; the result is a TexturePtr from the texture cache.
    static constexpr const char* kTexture = "texture";

    struct Loaded {
        int kind = 0;
        std::string type;
        std::string name;
        std::any resource;  // empty when the load failed
    };

    // Runs on the worker with the file's bytes (nothing when the file is
    // missing); must not touch engine or game state.
    using WorkerFn = std::function<std::any(const std::optional<std::vector<unsigned char>>& bytes)>;
    // Runs on the main loop with the worker's result; gives the resource.
    using FinishFn = std::function<std::any(const std::string& name, std::any fromWorker)>;

    ResourceThreadHelper();
    ~ResourceThreadHelper();  // stops the worker; loads still queued are dropped
    ResourceThreadHelper(const ResourceThreadHelper&) = delete;
    ResourceThreadHelper& operator=(const ResourceThreadHelper&) = delete;

    // Adds or replaces a type. "texture" is known from the start.
    void registerType(const std::string& type, WorkerFn worker, FinishFn finish);
    bool knowsType(const std::string& type) const;

    // Main loop only. The file is looked up now, through the engine's search paths.
    void addLoadingQueue(int kind, const std::string& type, const std::string& name);
    // Main loop only: one finished load, or nothing when none has finished.
    std::optional<Loaded> getLoadedQueue();

    // Loads queued and not yet taken by getLoadedQueue.
    size_t outstanding() const;
    // Blocks until the worker has finished everything queued so far, or the
    // time runs out; true when it finished. For tests and shutdown.
    bool waitIdle(std::chrono::milliseconds timeout) const;

private:
    struct Job {
        int kind;
        std::string type, name;
        std::optional<std::filesystem::path> file;
        WorkerFn worker;
    };
    struct Done {
        int kind;
        std::string type, name;
        std::any value;
    };
    void run();

    std::map<std::string, std::pair<WorkerFn, FinishFn>> types_;
    mutable std::mutex mutex_;
    mutable std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    std::deque<Done> done_;
    bool busy_ = false;
    bool stopping_ = false;
    size_t outstanding_ = 0;
    std::thread worker_;
};

}  // namespace eng
