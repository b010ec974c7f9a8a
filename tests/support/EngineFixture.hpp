#pragma once
// A bare engine with a manual clock and a headless frame loop, for engine tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/engine.hpp"
#include "engine/headless.hpp"

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Frames of 1/60 s.
    void frames(int n) { host->runFrames(n); }
    void seconds(double s) { host->runFor(s); }
    // A running scene, entered.
    std::shared_ptr<eng::Scene> runScene();

    std::shared_ptr<eng::ManualClock> clock;
    std::shared_ptr<eng::RecordingAudio> audio;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::HeadlessPlatform> host;
    std::unique_ptr<eng::LogCapture> logs;
};

// Runs fn in a child process as a user other than root (nobody, when the
// tests run as root, after handing `owned` to that user) and returns what fn
// returned. Permission faults only show for such a user.
#include <functional>
#include <string>
#include <vector>
std::string runAsOtherUser(const std::function<std::string()>& fn, const std::vector<std::filesystem::path>& owned);
