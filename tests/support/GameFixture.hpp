#pragma once
// Starts the whole game headless in a temporary data folder with a fixed
// clock, day of the year and seed; steps frames and seconds, captures the
// debug log, and sends touches and keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "EngineFixture.hpp"
#include "engine/engine.hpp"
#include "engine/headless.hpp"

class GameFixture : public ::testing::Test {
protected:
    // The fixed start: 2026-03-01 12:00 UTC, day 60 of the year, seed 7.
    static constexpr int64_t kStartTime = 1772366400;
    static constexpr int kStartDay = 60;
    static constexpr uint64_t kSeed = 7;

    void SetUp() override;
    void TearDown() override;

    // Makes the engine (and optionally the whole start-up); tests that need
    // something in place before the start-up call startEngine() then startGame().
    void startEngine();
    void startGame();
    // Ends the run and starts a new one on the same data folder.
    void restartGame();
    void stopGame();

    void frames(int n) { host->runFrames(n); }
    void seconds(double s) { host->runFor(s); }
    void touchBegan(float x, float y);
    void touchMoved(float x, float y);
    void touchEnded(float x, float y);
    // A touch that begins and ends at one point.
    void tap(float x, float y);
    // A tap at the centre of a node (its bounding box in world space).
    void tapNode(const eng::Node& n);
    void key(int code);  // a press and a release

    eng::PreferenceStore& prefs() { return engine->prefs(); }
    eng::Director& director() { return engine->director(); }

    bool startGameOnSetUp = true;
    // For tests of one part of the game without the hub: the start-up's
    // landing and main loading screens are put away before the first frame,
    // so the main loading never makes the menu-side windows.
    bool parkStartupScreens = false;
    std::unique_ptr<TempDir> dataDir;
    std::shared_ptr<eng::ManualClock> clock;
    std::shared_ptr<eng::RecordingAudio> audio;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::HeadlessPlatform> host;
    std::unique_ptr<eng::LogCapture> logs;
};
