/*
 * Drives the engine's scheduler frame by frame and checks when callbacks run, in which order, and
 * when they end. Each test registers lambdas that count calls or record what they were given,
 * advances the clock with frames or seconds, then compares the record. Many lambdas capture locals
 * by reference, so those locals have to live until the last frame of the test.
 */
#include <gtest/gtest.h>

#include "EngineFixture.hpp"

using namespace eng;

class SchedulerTest : public EngineFixture {};

TEST_F(SchedulerTest, IntervalZeroRunsEveryFrameWithTheFrameTime) {
    std::vector<float> got;
    engine->director().getScheduler().schedule([&](float dt) { got.push_back(dt); }, 0);
    frames(3);
    ASSERT_EQ(got.size(), 3u);
    for (float dt : got) EXPECT_NEAR(dt, 1.0f / 60, 1e-6);
}

TEST_F(SchedulerTest, FirstCallComesOneIntervalAfterTheStart) {
    std::vector<float> got;
    engine->director().getScheduler().schedule([&](float dt) { got.push_back(dt); }, 1.0);
    frames(59);
    // 59 frames of 1/60 s come to about 0.983 s, still short of the interval; the 60th completes
    // it.
    EXPECT_TRUE(got.empty());
    frames(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0], 1.0f, 1e-4);
    seconds(3);
    EXPECT_EQ(got.size(), 4u) << "whole seconds, no drift";
}

TEST_F(SchedulerTest, ShortIntervalFiresAtMostOncePerFrameWithoutCatchUp) {
    int calls = 0;
    // About 16 intervals of 1 ms fit into one frame, yet ten frames give ten calls: missed ones
    // are dropped, not queued.
    engine->director().getScheduler().schedule([&](float) { ++calls; }, 0.001);
    frames(10);
    EXPECT_EQ(calls, 10);
}

TEST_F(SchedulerTest, CallbacksFireInStartOrderAndMayStartAndStopFromInside) {
    auto& s = engine->director().getScheduler();
    std::vector<std::string> order;
    ScheduleId b = 0, late = 0;
    ScheduleId a = s.schedule([&](float) {
        order.push_back("a");
        // The id doubles as a flag: once late is nonzero, the second frame starts no further one.
        if (!late) late = s.schedule([&](float) { order.push_back("late"); }, 0);
    }, 0);
    b = s.schedule([&](float) {
        order.push_back("b");
        s.unschedule(b);  // stops itself
    }, 0);
    s.schedule([&](float) { order.push_back("c"); }, 0);
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"})) << "one started inside waits for the next frame";
    order.clear();
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "late"}));
    s.unschedule(a);
    s.unschedule(a);  // harmless twice
    EXPECT_FALSE(s.isScheduled(a));
}

TEST_F(SchedulerTest, NodeBoundScheduleEndsWithItsNode) {
    auto scene = runScene();
    int calls = 0;
    {
        auto n = Node::create();
        scene->addChild(n);
        n->schedule([&](float) { ++calls; }, 0);
        frames(2);
        n->removeFromParent();
    }
    frames(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(engine->director().getScheduler().count(), 0u);
}

TEST_F(SchedulerTest, AStoppedScheduleLetsGoOfItsCapturesByTheEndOfTheFrame) {
    auto scene = runScene();
    auto& s = engine->director().getScheduler();
    // What each function holds; it must not outlive the schedule.
    auto selfStopped = std::make_shared<int>(), cleanedUp = std::make_shared<int>(), outside = std::make_shared<int>();
    std::weak_ptr<int> w1 = selfStopped, w2 = cleanedUp, w3 = outside;
    ScheduleId other = s.schedule([outside](float) {}, 0);
    ScheduleId self = 0;
    self = s.schedule([&s, &self, selfStopped](float) { s.unschedule(self); }, 0);
    auto n = Node::create();
    scene->addChild(n);
    n->schedule([cleanedUp](float) {}, 0);
    // From here the stored functions are the sole owners, so a weak pointer expires exactly when
    // its function is destroyed.
    selfStopped.reset();
    cleanedUp.reset();
    outside.reset();
    frames(1);
    EXPECT_TRUE(w1.expired()) << "stopped from inside its own call";
    n->removeFromParent();
    // n is still held here, so it is the removal that releases the function, not the node's
    // destruction.
    EXPECT_TRUE(w2.expired()) << "its node cleaned up";
    s.unschedule(other);
    EXPECT_TRUE(w3.expired()) << "stopped between frames";
}
