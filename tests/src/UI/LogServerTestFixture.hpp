#pragma once
// The game's online side on a headless engine with a file preference store,
// a manual clock and a real loopback HTTP server standing in for the log server.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <thread>

#include "../../engine/http_loopback_server.hpp"
#include "EngineFixture.hpp"
#include "config/Settings.hpp"
#include "core/Singleton.hpp"
#include "data/data_logConfigs.hpp"
#include "engine/bridge.hpp"
#include "engine/http.hpp"

class OnlineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        logs = std::make_unique<eng::LogCapture>();
        Settings::resetToDefaults();
        startEngine();
    }
    void TearDown() override {
        stopEngine();
        Settings::resetToDefaults();
        logs.reset();
    }
    void startEngine() {
        clock = std::make_shared<eng::ManualClock>();
        eng::Engine::Options o;
        o.clock = clock;
        o.dataDir = dir.path();
        engine = std::make_unique<eng::Engine>(o);
        host = std::make_unique<eng::HeadlessPlatform>(*engine);
    }
    void stopEngine() {
        resetGameSingletons();
        host.reset();
        engine.reset();
    }
    // The program ends and starts again on the same saves.
    void restart() {
        stopEngine();
        startEngine();
    }
    // Polls the shared HTTP client in real time until nothing is outstanding.
    bool waitHttp(double limit = 5) {
        auto& c = eng::HttpClient::shared();
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        while (c.pending() && std::chrono::steady_clock::now() < end) {
            c.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return c.pending() == 0;
    }

    TempDir dir;
    std::shared_ptr<eng::ManualClock> clock;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::HeadlessPlatform> host;
    std::unique_ptr<eng::LogCapture> logs;
};

// Holds the server's answers until released.
class Gate {
public:
    void wait() {
        std::unique_lock<std::mutex> l(mu_);
        cv_.wait(l, [this] { return open_; });
    }
    void open() {
        {
            std::lock_guard<std::mutex> l(mu_);
            open_ = true;
        }
        cv_.notify_all();
    }

private:
    std::mutex mu_;
    std::condition_variable cv_;
    bool open_ = false;
};
