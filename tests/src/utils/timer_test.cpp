#include <gtest/gtest.h>

#include "GameFixture.hpp"
#include "utils/timer.hpp"

class TimerTest : public GameFixture {};

TEST_F(TimerTest, StartStopAndIdle) {
    timer t;
    EXPECT_TRUE(t.isIdle());
    std::vector<float> got;
    t.start(0, [&](float dt) { got.push_back(dt); });
    EXPECT_FALSE(t.isIdle());
    frames(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0], 1.0f / 60, 1e-6);
    // A second start fails and leaves the first schedule running.
    EXPECT_THROW(t.start(1, [](float) {}), TimerAssertion);
    EXPECT_THROW(timer().start(1, nullptr), TimerAssertion);
    frames(1);
    EXPECT_EQ(got.size(), 3u);
    t.stop();
    t.stop();
    EXPECT_TRUE(t.isIdle());
    got.clear();
    t.start(1, [&](float dt) { got.push_back(dt); });
    seconds(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0], 1.0f, 1e-3);
}

TEST_F(TimerTest, ATimerMayStopItselfAndStartOthersFromItsFunction) {
    timer a, b;
    int aCalls = 0, bCalls = 0;
    a.start(0, [&](float) {
        ++aCalls;
        a.stop();
        b.start(0, [&](float) { ++bCalls; });
    });
    frames(3);
    EXPECT_EQ(aCalls, 1);
    EXPECT_EQ(bCalls, 2);
}

TEST_F(TimerTest, PrintRunningAndCallbacks) {
    logs->clear();
    timer::print_running();
    // The world clock's timer runs from the start-up on.
    EXPECT_EQ(logs->lines().front(), "running timers:");
    EXPECT_EQ(logs->lines().size(), 1 + 3 * timer::running_count());

    callback c;
    bool idleInside = false;
    int calls = 0;
    c.start(2, [&](float) {
        ++calls;
        idleInside = c.isIdle();
    });
    seconds(1.5);
    EXPECT_EQ(calls, 0);
    seconds(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(idleInside);
    callback d;
    d.start(1, [&](float) { ++calls; });
    d.cancel();
    seconds(2);
    EXPECT_EQ(calls, 1);
}

// A program that exits while the game still runs (a library's fatal-error
// path calls exit()) tears its statics down with the world clock's timer
// still running; stopping it then must find its registry alive.
TEST_F(TimerTest, ExitWithTimersRunningTearsDownCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ASSERT_GT(timer::running_count(), 0u);
            std::exit(3);
        },
        testing::ExitedWithCode(3), "");
}
