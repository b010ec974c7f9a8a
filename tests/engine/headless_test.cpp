#include <gtest/gtest.h>

#include "EngineFixture.hpp"
#include "engine/platform.hpp"

using namespace eng;

namespace {
// A wall clock that moves only when the run sleeps, or when a frame is slow.
class FakeWall : public WallClock {
public:
    double now() override { return t; }
    void sleepUntil(double until) override {
        ++sleeps;
        if (until > t) t = until;
    }
    double t = 100;
    int sleeps = 0;
};
}  // namespace

class RealTimeRunTest : public EngineFixture {};

TEST_F(RealTimeRunTest, OneFramePerFrameTimeOfWallClockUntilTheDirectorEnds) {
    auto wall = std::make_shared<FakeWall>();
    host->setWallClock(wall);
    auto scene = runScene();
    std::vector<double> frameWall;
    engine->director().getScheduler().schedule([&](float) {
        frameWall.push_back(wall->t);
        if (frameWall.size() == 120) engine->director().end();
    }, 0);
    host->runRealTime();
    ASSERT_EQ(frameWall.size(), 120u);
    EXPECT_NEAR(frameWall.back() - frameWall.front(), 119.0 / 60, 1e-9) << "two seconds of frames take two seconds";
    EXPECT_GE(wall->sleeps, 119) << "it waits between frames instead of stepping ahead";
}

TEST_F(RealTimeRunTest, ALateFrameIsCaughtUpByAFewStepsAndTheRestIsDropped) {
    auto wall = std::make_shared<FakeWall>();
    host->setWallClock(wall);
    auto scene = runScene();
    int calls = 0, sleepsAtStall = 0;
    engine->director().getScheduler().schedule([&](float) {
        ++calls;
        if (calls == 10) {
            wall->t += 1.0;  // a frame that took a whole second
            sleepsAtStall = wall->sleeps;
        }
        if (calls == 30) engine->director().end();
    }, 0);
    double start = wall->t;
    host->runRealTime();
    EXPECT_EQ(calls, 30);
    EXPECT_GT(wall->sleeps, sleepsAtStall) << "after the catch-up it paces again";
    // Of 60 missed frames a few are made up at once, not all and not none:
    // all would end 20 frames after the stall at once, none 20 frame times later.
    double elapsed = wall->t - start;
    EXPECT_GT(elapsed, 1.0 + 9.0 / 60 + 1e-9);
    EXPECT_LT(elapsed, 1.0 + 29.0 / 60 - 1e-9);
}

TEST(ResidentMemoryTest, ReadsTheProcessesOwnFigures) {
    // Linux states both; a misread line would leave them at 0.
    const eng::ResidentMemory m = eng::residentMemory();
    EXPECT_GT(m.currentKiB, 1000);
    EXPECT_GE(m.peakKiB, m.currentKiB);
}
