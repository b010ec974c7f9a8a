// Prepared node actions on a virtual clock: the two-target toggle, the
// wobble, the pulse, the reward burst and the shake.
#include "Actions/JumpAction.hpp"
#include "Actions/NodeActions.hpp"
#include "Actions/Shareke.hpp"
#include "UiGameFixture.hpp"

// A newly run action takes no time in its first frame: waits add that frame.
class ActionsTest : public UiGameFixture {
protected:
    void wait(double s) {
        frames(1);
        seconds(s);
    }
    // The node hangs on the UI layer because its actions advance only while it is part of the
    // running scene. It starts at the origin.
    eng::NodePtr node() {
        auto n = eng::Node::create();
        uiLayer()->addChild(n);
        return n;
    }
};

TEST_F(ActionsTest, TheToggleAlternatesBetweenTwoPoints) {
    auto n = node();
    // The last four numbers are the two targets, (100, 0) and (0, 200), which ActionEx takes in
    // turn.
    auto a = NodeActions::createEx(n, "MoveTo", 0, 0, 100, 0, 0, 200);
    a->ActionEx();
    wait(0.5);
    EXPECT_EQ(n->getPosition(), eng::Vec2(100, 0));
    a->ActionEx();
    wait(0.5);
    EXPECT_EQ(n->getPosition(), eng::Vec2(0, 200));
    a->ActionEx();
    wait(0.25);
    // Halfway through the third move, from (0, 200) back to (100, 0), x is 50.
    EXPECT_NEAR(n->getPositionX(), 50, 1);
    seconds(0.25);
    EXPECT_EQ(n->getPosition(), eng::Vec2(100, 0));
}

TEST_F(ActionsTest, SequenceExRunsTheExtraActionAfterwardsAndUnknownKindsNothing) {
    auto n = node();
    auto a = NodeActions::create(n);
    // The named move takes 0.2 s and the extra action another 0.2 s, so 0.45 s covers both and the
    // first frame that takes no time. Ending at (10, 10) shows that both ran.
    a->SequenceEx("MoveBy", 0.2, 0, 10, 0, eng::MoveBy::create(0.2, {0, 10}));
    seconds(0.45);
    EXPECT_EQ(n->getPosition(), eng::Vec2(10, 10));
    a->SequenceEx("ScaleBy", 0.2, 0, 1, 1);
    EXPECT_FALSE(a->is);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(a->CreateAction("Jump", 1, 0, {}), nullptr);
    a->RepeatForeverPlay("RotateBy", 1, 90, 0, 0);
    seconds(2.5);
    // 90 degrees a second for 2.5 s make 225; the tolerance covers the first frame.
    EXPECT_NEAR(n->getRotation(), 225, 2);
}

TEST_F(ActionsTest, TheWobbleSwingsSevenTimesFirstThenSixPerRun) {
    auto n = node();
    auto a = NodeActions::create(n);
    a->Shake();
    wait(0.5);
    EXPECT_NEAR(n->getRotation(), -15, 0.5) << "the first swing turns -15";
    // The swing lengths in the order they run.
    std::vector<double> seen{a->times};
    for (int i = 0; i < 400 && seen.size() < 14; ++i) {
        frames(1);
        // Sampling once a frame works because a swing length stays in place until at least one
        // frame has ended. The cap of 400 frames ends the loop if the swings stop coming.
        if (a->times != seen.back()) seen.push_back(a->times);
    }
    // Each length is half the one before. The first run goes from 0.5 down to 0.0078125 in seven
    // swings, later runs from 0.2 down to 0.00625 in six, and the 14th value is the start of the
    // third run.
    std::vector<double> expect{0.5, 0.25, 0.125, 0.0625, 0.03125, 0.015625, 0.0078125,
                               0.2, 0.1, 0.05, 0.025, 0.0125, 0.00625, 0.2};
    EXPECT_EQ(seen, expect);
    a->RepeatForeverStop();
    // The stop sets this flag and play() clears it, along with the rotation left over from the
    // last swing.
    EXPECT_TRUE(a->bend);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    double stoppedAt = a->times;
    frames(30);
    EXPECT_DOUBLE_EQ(a->times, stoppedAt) << "stopped: no further swing";
    a->play();
    EXPECT_FLOAT_EQ(n->getRotation(), 0);
    EXPECT_FALSE(a->bend);
}

TEST_F(ActionsTest, ThePulseGoesFromOneToEightTenthsAndBack) {
    auto n = node();
    auto a = NodeActions::create(n);
    a->Actions06();
    seconds(1);
    EXPECT_NEAR(n->getScale(), 0.8f, 0.01f);
    seconds(1);
    EXPECT_NEAR(n->getScale(), 1.0f, 0.01f);
    seconds(0.5);
    // Each way takes one second, so 2.5 s is halfway down the second pulse: 1.0 - 0.1 = 0.9.
    EXPECT_NEAR(n->getScale(), 0.9f, 0.01f);
}

TEST_F(ActionsTest, GlideAndFadeThenCallBack) {
    auto n = node();
    auto a = NodeActions::create(n);
    int done = 0;
    a->Actions03({700, -70}, {700, 300}, [&] { ++done; });
    EXPECT_EQ(n->getPosition(), eng::Vec2(700, -70));
    // The glide has arrived after 0.8 s. The fade follows it, and the callback comes once, after
    // the fade.
    wait(0.8);
    EXPECT_EQ(n->getPosition(), eng::Vec2(700, 300));
    seconds(0.75);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(n->getOpacity(), 0);
    a->Actions04(0.5, [&] { ++done; });
    EXPECT_EQ(n->getOpacity(), 0);
    wait(0.5);
    EXPECT_EQ(n->getOpacity(), 255);
    EXPECT_EQ(done, 2);
}

class BurstTest : public ActionsTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: node() needs the UI layer of a started game.
        ActionsTest::SetUp();
        host = node();
        burst = jumpAcrio::create(host);
    }
    size_t icons() const { return burst->_node.size(); }
    eng::NodePtr host;
    std::shared_ptr<jumpAcrio> burst;
};

TEST_F(BurstTest, EightTicksShowSevenIconsAndLandAfterAboutFourSeconds) {
    // A value of -1 means the callback has not come. Ticks are 0.2 s apart: the first shows an
    // icon at 0.2 s, the seventh at 1.4 s, and the eighth only ends the spawning at 8 * 0.2 = 1.6
    // s. The burst stays in progress until the last icon has landed.
    double spawnDone = -1, landed = -1;
    double t0 = director().totalTime();
    burst->setActions(1, {300, 300}, {180, 585}, [&] { landed = director().totalTime() - t0; }, 8,
                      [&] { spawnDone = director().totalTime() - t0; });
    burst->startActions();
    // A start while the burst is running is ignored, so there is no second spawner.
    burst->startActions();
    EXPECT_EQ(host->getChildrenCount(), 1u) << "one spawner";
    seconds(0.21);
    EXPECT_EQ(icons(), 1u);
    seconds(1.2);
    EXPECT_EQ(icons(), 7u);
    seconds(0.3);
    EXPECT_NEAR(spawnDone, 1.6, 0.02);
    EXPECT_TRUE(burst->ifRun);
    seconds(2.5);
    EXPECT_NEAR(landed, 4.0, 0.1);
    EXPECT_FALSE(burst->ifRun);
    EXPECT_EQ(icons(), 0u);
    EXPECT_EQ(host->getChildrenCount(), 0u);
    EXPECT_EQ(burst->callControll, 7);
}

TEST_F(BurstTest, StoppingRemovesTheIconsAndAFreshBurstRuns) {
    int landed = 0;
    burst->setActions(2, {300, 300}, {375, 590}, [&] { ++landed; }, 8);
    burst->startActions();
    seconds(1);
    EXPECT_GT(icons(), 0u);
    burst->stopAction(false);
    EXPECT_EQ(host->getChildrenCount(), 0u);
    EXPECT_FALSE(burst->ifRun);
    // Five seconds are longer than the four a full burst takes, so a callback still pending would
    // have come by now.
    seconds(5);
    EXPECT_EQ(landed, 0) << "removed icons never call back";
    burst->setActions(2, {300, 300}, {375, 590}, [&] { ++landed; }, 8);
    burst->startActions();
    seconds(5);
    EXPECT_EQ(landed, 1);
    burst->setActions(2, {300, 300}, {375, 590}, [&] { ++landed; }, 8);
    burst->startActions();
    seconds(0.5);
    // With true the stop makes the landing callback at once, although the icons are still in the
    // air; with false, as above, it makes none.
    burst->stopAction(true);
    EXPECT_EQ(landed, 2);
}

TEST_F(BurstTest, ABurstOfOneTickEndsAndCallsBack) {
    int landed = 0, spawned = 0;
    // The last tick shows no icon, so a burst of one tick has nothing that could land. It must end
    // itself and make both callbacks, or ifRun would stay set.
    burst->setActions(1, {300, 300}, {180, 585}, [&] { ++landed; }, 1, [&] { ++spawned; });
    burst->startActions();
    seconds(0.3);
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(burst->ifRun);
    EXPECT_EQ(icons(), 0u);
}

TEST_F(BurstTest, TheFirstHopLiesBetweenHalfAndTheWholeOfFourTenthsOfTheRise) {
    burst->setActions(1, {0, 100}, {200, 600}, {}, 8);
    // The hop is drawn at random, hence the 50 tries. The rise is 600 - 100 = 500 and four tenths
    // of it are 200, so the range is 100 to 200. The turning point lies 20 to the right of the
    // target.
    for (int i = 0; i < 50; ++i) {
        auto [h1, h2, turn] = burst->getHeight();
        EXPECT_GE(h1, 100);
        EXPECT_LE(h1, 200);
        EXPECT_EQ(h2, 0);
        EXPECT_EQ(turn, eng::Vec2(220, 600));
    }
    burst->setActions(1, {0, 600}, {200, 100}, {}, 8);
    auto [down, h2, turn] = burst->getHeight();
    // The rise is -500 here, so the whole of four tenths, -200, is the lower bound and the half,
    // -100, the upper one.
    EXPECT_GE(down, -200);
    EXPECT_LE(down, -100) << "a target below the start: the range is taken the right way round";
}

TEST_F(ActionsTest, AShakeOfTwoTenthsTakesTwentyStepsAndEndsWhereItBegan) {
    auto n = node();
    n->setPosition(200, 100);
    // This ten-second rotation would still be running after the shake; it is here to show that the
    // end of the shake stops the node's other actions too.
    n->runAction(eng::RotateBy::create(10, 360));
    auto s = Shareke::create();
    int calls = 0;
    s->setAction(n, 0.2, [&] { ++calls; });
    s->PlayAction();
    seconds(0.1);
    EXPECT_NE(n->getPosition(), eng::Vec2(200, 100));
    seconds(1);
    // A step is 0.01 s long: 0.2 / 0.01 = 20.
    EXPECT_EQ(s->steps, 20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->getPosition(), eng::Vec2(200, 100));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << "everything on the node stopped";
    // One step a frame at most: 50 steps of a 0.5 s shake take 50 frames.
    s->setAction(n, 0.5, {}, std::array<float, 4>{3, 3, 3, 3});
    s->PlayAction();
    frames(50);
    // The first frame takes no time and makes no step, so 50 frames give 49 steps and the 51st
    // gives the last one.
    EXPECT_EQ(s->steps, 49);
    frames(1);
    EXPECT_EQ(s->steps, 50);
    EXPECT_EQ(n->getPosition(), eng::Vec2(200, 100));
}
