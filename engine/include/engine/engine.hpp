#pragma once
// The engine context: the director and the platform services of one run. Only
// one engine is current at a time; tests make a new one for each case.
#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/audio.hpp"
#include "engine/director.hpp"
#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/platform.hpp"
#include "engine/prefs.hpp"

namespace eng {

class Engine {
public:
    struct Options {
        std::filesystem::path dataDir;       // where the preference store lives; empty: in memory
        std::vector<std::filesystem::path> assetDirs;
        std::shared_ptr<Clock> clock;         // default: the system clock
        std::shared_ptr<AudioEngine> audio;   // default: a recording null backend
        uint64_t seed = 1;
    };
    explicit Engine(Options opts);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool hasCurrent();

    Director& director() { return *director_; }
    PreferenceStore& prefs() { return prefs_; }
    AudioEngine& audio() { return *audio_; }
    Clock& clock() { return *clock_; }
    Random& random() { return random_; }
    FileUtils& files() { return files_; }
    const Options& options() const { return opts_; }

    // Set by a platform that steps simulated time as fast as it can (headless,
    // or a window playing a console script): a worker's loads then finish
    // within the frame that takes them, so what a run does never hangs on how
    // busy the machine is, and a window's frames do not wait for the wall clock.
    bool steppedTime = false;

    // A platform message box (title, text). Headless: logged.
    std::function<void(const std::string& title, const std::string& text)> messageBox;

    // Engine-lifetime services, made on first use and destroyed with the
    // engine in the reverse order of their making.
    template <class T>
    T& service() {
        auto it = services_.find(typeid(T));
        if (it != services_.end()) return *static_cast<T*>(it->second.get());
        auto p = std::make_shared<T>();
        T& ref = *p;
        services_.emplace(typeid(T), p);
        serviceOrder_.push_back(p);
        return ref;
    }
    template <class T>
    T* findService() {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    void setService(std::shared_ptr<T> p) {
        services_[typeid(T)] = p;
        serviceOrder_.push_back(p);
    }

private:
    Options opts_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<AudioEngine> audio_;
    Random random_;
    FileUtils files_;
    PreferenceStore prefs_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::shared_ptr<void>> serviceOrder_;
    std::unique_ptr<Director> director_;
    Engine* previous_ = nullptr;
};

// Shorthands for the current engine's parts.
inline Engine& engine() { return Engine::current(); }
inline Director& director() { return Engine::current().director(); }

}  // namespace eng
