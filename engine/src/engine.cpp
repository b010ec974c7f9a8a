/*
 * Builds the engine's parts from the options and publishes the engine through a global pointer
 * that current() reads. Missing options get defaults: the system clock, recording audio and
 * in-memory preferences.
 */
#include "engine/engine.hpp"

#include <stdexcept>

namespace eng {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine(Options opts) : opts_(std::move(opts)), random_(opts_.seed) {
    previous_ = g_current;
    // Engines nest like a stack: the destructor puts previous_ back, so the newest must be
    // destroyed first.
    g_current = this;
    clock_ = opts_.clock ? opts_.clock : std::make_shared<SystemClock>();
    audio_ = opts_.audio ? opts_.audio : std::make_shared<RecordingAudio>();
    for (auto& d : opts_.assetDirs) files_.addSearchPath(d);
    if (opts_.dataDir.empty()) prefs_.openInMemory();
    else prefs_.open(opts_.dataDir);
    messageBox = [](const std::string& title, const std::string& text) {
        notice("[message box] " + title + ": " + text);
    };
    director_ = std::make_unique<Director>();
}

Engine::~Engine() {
    // The scene tree first (nodes reach the director while they go), then the
    // services, newest first.
    director_->purge();
    while (!serviceOrder_.empty()) serviceOrder_.pop_back();
    services_.clear();
    // Freed after the services, because one may still call it while going, as ScriptedNativeBridge
    // does to remove its poller.
    director_.reset();
    g_current = previous_;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::hasCurrent() { return g_current != nullptr; }

}  // namespace eng
