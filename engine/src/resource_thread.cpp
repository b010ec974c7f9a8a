/*
 * Loads resources in two steps: a worker thread reads the file and runs the type's worker
 * function, then the main loop finishes the result. A job goes from jobs_ through run() to done_,
 * and getLoadedQueue() hands it out one at a time. mutex_ guards the queues, the counter and the
 * flags; types_ is not locked, because the worker uses only the function copied into its job.
 */
#include "engine/resource_thread.hpp"

#include <fstream>
#include <iterator>

#include "engine/director.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/sprite.hpp"

namespace eng {

ResourceThreadHelper::ResourceThreadHelper() {
    // Images: the worker reads the file, and decodes it where the drawing
    // backend can take a picture decoded off the loop; the texture itself is
    // made by the cache on the main loop, with that picture.
    registerType(
        kTexture,
        [](const std::optional<std::vector<unsigned char>>& bytes) -> std::any {
            PictureDecoder decode = pictureDecoder();
            if (!bytes || !decode) return {};
            return decode(*bytes);
        },
        [](const std::string& name, std::any fromWorker) {
            TexturePtr tex = director().getTextureCache().addImage(name);
            auto* decoded = std::any_cast<std::shared_ptr<TextureBackend>>(&fromWorker);
            // addImage may return a texture cached earlier, so a picture it already has is kept.
            if (tex && decoded && *decoded && !tex->backendData && !tex->isPlaceholder()) tex->backendData = *decoded;
            return std::any(tex);
        });
    // Started last, once the built-in type is registered.
    worker_ = std::thread([this] { run(); });
}

ResourceThreadHelper::~ResourceThreadHelper() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // Waits for the job in hand; jobs not yet started were dropped above.
    if (worker_.joinable()) worker_.join();
}

void ResourceThreadHelper::registerType(const std::string& type, WorkerFn worker, FinishFn finish) {
    types_[type] = {std::move(worker), std::move(finish)};
}

bool ResourceThreadHelper::knowsType(const std::string& type) const { return types_.count(type) != 0; }

void ResourceThreadHelper::addLoadingQueue(int kind, const std::string& type, const std::string& name) {
    Job job{kind, type, name, std::nullopt, nullptr};
    auto it = types_.find(type);
    // A job of unknown type is still queued, so it comes back with an empty resource and the count
    // stays balanced.
    if (it == types_.end()) notice("ResourceThreadHelper: unknown resource type '" + type + "' for '" + name + "'");
    else job.worker = it->second.first;
    // The path is looked up here, on the calling thread, so run() never touches the engine.
    if (Engine::hasCurrent()) job.file = engine().files().fullPath(name);
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        ++outstanding_;
    }
    wake_.notify_one();
}

void ResourceThreadHelper::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Set under the same lock as the pop; otherwise waitIdle() could see an empty queue
            // while a job is still being worked on.
            busy_ = true;
        }
        std::any value;
        if (job.worker) {
            std::optional<std::vector<unsigned char>> bytes;
            if (job.file) {
                std::ifstream in(*job.file, std::ios::binary);
                if (in) bytes.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            try {
                value = job.worker(bytes);
            } catch (...) {
                value.reset();  // reported as a failed load on the main loop
            }
        }
        {
            std::lock_guard lock(mutex_);
            done_.push_back(Done{job.kind, std::move(job.type), std::move(job.name), std::move(value)});
            busy_ = false;
        }
        idle_.notify_all();
    }
}

std::optional<ResourceThreadHelper::Loaded> ResourceThreadHelper::getLoadedQueue() {
    // With stepped time, wait for the worker so that results do not depend on its speed.
    if (Engine::hasCurrent() && engine().steppedTime) waitIdle(std::chrono::seconds(60));
    Done d;
    {
        std::lock_guard lock(mutex_);
        if (done_.empty()) return std::nullopt;
        d = std::move(done_.front());
        done_.pop_front();
        // Counted down only here, so finished but uncollected jobs are still outstanding.
        --outstanding_;
    }
    Loaded out{d.kind, d.type, d.name, {}};
    // The finisher runs without the lock, so it may queue further jobs.
    auto it = types_.find(d.type);
    if (it != types_.end() && it->second.second) {
        try {
            out.resource = it->second.second(d.name, std::move(d.value));
        } catch (const std::exception& e) {
            notice("ResourceThreadHelper: loading '" + d.name + "' failed: " + e.what());
        }
    }
    return out;
}

size_t ResourceThreadHelper::outstanding() const {
    std::lock_guard lock(mutex_);
    return outstanding_;
}

bool ResourceThreadHelper::waitIdle(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return jobs_.empty() && !busy_; });
}

}  // namespace eng
