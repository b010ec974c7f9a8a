/*
 * Runs the engine's actions on nodes under a simulated clock and checks the state they leave. Each
 * test hands actions to a node through runAction, steps 1/60 s frames with frames(n), then reads
 * the node's properties, a journal or the manager's counts. An action started between frames
 * spends its first frame starting its clock, so a duration of n frames needs n + 1, and most waits
 * leave some slack beyond that. The first half covers the kinds of action and their easings; the
 * second covers the manager's step order, stopping from call-backs, and its books as actions and
 * nodes go.
 */
#include <gtest/gtest.h>

#include "EngineFixture.hpp"
#include "engine/action.hpp"

using namespace eng;

class ActionTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene();
        node = Node::create();
        // The node has to hang in the running scene, because actions of a node taken off it are
        // paused and frames(n) would not move them.
        scene->addChild(node);
    }
    std::shared_ptr<Scene> scene;
    NodePtr node;
};

TEST_F(ActionTest, IntervalActionsReachTheirEndState) {
    struct Case {
        const char* name;
        ActionPtr action;
        std::function<void(Node&)> check;
    };
    node->setPosition(10, 10);
    // The cases share one node and run in list order, so relative ones build on what came before:
    // MoveBy takes (100, 50) to (80, 55), ScaleBy takes 2 to 3, TintBy adds 5 to each channel of
    // (10, 20, 30), and JumpBy goes on from x 80 to 90. Reordering or removing a case changes the
    // values later ones must expect.
    std::vector<Case> cases = {
        {"MoveTo", MoveTo::create(0.5, Vec2(100, 50)), [](Node& n) { EXPECT_NEAR(n.getPositionX(), 100, 1e-3); EXPECT_NEAR(n.getPositionY(), 50, 1e-3); }},
        {"MoveBy", MoveBy::create(0.5, Vec2(-20, 5)), [](Node& n) { EXPECT_NEAR(n.getPositionX(), 80, 1e-3); EXPECT_NEAR(n.getPositionY(), 55, 1e-3); }},
        {"ScaleTo", ScaleTo::create(0.5, 2.0f), [](Node& n) { EXPECT_FLOAT_EQ(n.getScale(), 2); }},
        {"ScaleBy", ScaleBy::create(0.5, 1.5f), [](Node& n) { EXPECT_FLOAT_EQ(n.getScale(), 3); }},
        {"RotateBy", RotateBy::create(0.5, 90), [](Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 90); }},
        {"RotateTo", RotateTo::create(0.5, 45), [](Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 45); }},
        {"FadeOut", FadeOut::create(0.5), [](Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {"FadeTo", FadeTo::create(0.5, 128), [](Node& n) { EXPECT_EQ(n.getOpacity(), 128); }},
        {"FadeIn", FadeIn::create(0.5), [](Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        {"TintTo", TintTo::create(0.5, 10, 20, 30), [](Node& n) { EXPECT_EQ(n.getColor(), Color3B(10, 20, 30)); }},
        {"TintBy", TintBy::create(0.5, 5, 5, 5), [](Node& n) { EXPECT_EQ(n.getColor(), Color3B(15, 25, 35)); }},
        {"JumpBy", JumpBy::create(0.5, Vec2(10, 0), 40, 2), [](Node& n) { EXPECT_NEAR(n.getPositionX(), 90, 1e-3); EXPECT_NEAR(n.getPositionY(), 55, 1e-3); }},
        {"JumpTo", JumpTo::create(0.5, Vec2(0, 0), 40, 1), [](Node& n) { EXPECT_NEAR(n.getPositionX(), 0, 1e-3); EXPECT_NEAR(n.getPositionY(), 0, 1e-3); }},
        {"Blink", Blink::create(0.5, 3), [](Node& n) { EXPECT_TRUE(n.isVisible()); }},
        {"Hide", Hide::create(), [](Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"Show", Show::create(), [](Node& n) { EXPECT_TRUE(n.isVisible()); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto id = node->runAction(c.action);
        // Half a second is 30 frames, plus one to start the clock; the other four are slack.
        frames(35);
        EXPECT_FALSE(node->isActionRunning(id));
        c.check(*node);
    }
}

TEST_F(ActionTest, SequenceHandsLeftoverTimeOnSoStepsDoNotDrift) {
    // Steps of 0.35 s at 1/60 s frames never end on a frame boundary; the
    // sequence must still end 1.4 s after it started.
    std::vector<FiniteActionPtr> steps;
    for (int i = 0; i < 4; ++i) steps.push_back(MoveBy::create(0.35, Vec2(10, 0)));
    int done = 0;
    steps.push_back(CallFunc::create([&] { ++done; }));
    node->runAction(Sequence::create(steps));
    frames(84);  // the first frame starts the clock: 83 frames of time have passed
    // 83 frames are about 1.383 s: three steps are done and the fourth is about 0.333 s into its
    // 0.35 s, so x is near 39.5 and the call-back has not run.
    EXPECT_LT(node->getPositionX(), 40);
    EXPECT_EQ(done, 0);
    frames(1);  // 84 frames: exactly 1.4 s
    EXPECT_NEAR(node->getPositionX(), 40, 1e-3);
    EXPECT_EQ(done, 1);
}

TEST_F(ActionTest, RepeatForeverKeepsItsPeriodAndStopsOnRequest) {
    int calls = 0;
    auto id = node->runAction(RepeatForever::create(
        Sequence::make(DelayTime::create(0.25), CallFunc::create([&] { ++calls; }))));
    frames(1);  // started
    // One second holds four periods of 0.25 s, 15 frames each.
    frames(60);
    EXPECT_EQ(calls, 4);
    node->stopAction(id);
    // Another second would bring four more calls if the action were still running.
    frames(60);
    EXPECT_EQ(calls, 4);
}

TEST_F(ActionTest, TemplatesAreClonedSoOneActionCanRunOnTwoNodes) {
    auto other = Node::create();
    scene->addChild(other);
    auto move = MoveBy::create(0.5, Vec2(30, 0));
    // Both nodes get the same object before any frame passes, so the two runs overlap in full;
    // progress kept in the shared object would mix them up.
    node->runAction(move);
    other->runAction(move);
    frames(40);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(other->getPositionX(), 30, 1e-3);
}

TEST_F(ActionTest, SpawnRepeatReverseAndStopByTag) {
    auto spawn = Spawn::make(MoveBy::create(0.5, Vec2(10, 0)), ScaleTo::create(0.25, 2.0f));
    // A spawn lasts as long as its longest member, 0.5 s, so two rounds take 60 frames and the
    // start. MoveBy adds 10 in each round, giving 20, while ScaleTo names an absolute scale and
    // stays at 2.
    node->runAction(Repeat::create(spawn, 2));
    frames(70);
    EXPECT_NEAR(node->getPositionX(), 20, 1e-3);
    EXPECT_FLOAT_EQ(node->getScale(), 2);
    auto back = MoveBy::create(0.5, Vec2(10, 0))->reverse();
    ASSERT_TRUE(back);
    node->runAction(back);
    frames(40);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    // Five seconds long, so it cannot have ended by itself before the stop by tag.
    auto tagged = MoveBy::create(5, Vec2(100, 0));
    tagged->setTag(3);
    node->runAction(tagged);
    EXPECT_NE(node->getActionByTag(3), nullptr);
    node->stopActionByTag(3);
    // Zero also shows that the repeat and the reversed move left the books when they ended.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(MoveTo::create(1, Vec2())->reverse(), nullptr) << "a move to a point has no reverse";
}

TEST_F(ActionTest, EasingsStartAndEndInPlace) {
    struct E { const char* name; std::function<FiniteActionPtr(FiniteActionPtr)> make; };
    std::vector<E> eases = {
        {"backIn", [](auto a) { return EaseBackIn::create(a); }},
        {"backOut", [](auto a) { return EaseBackOut::create(a); }},
        {"expIn", [](auto a) { return EaseExponentialIn::create(a); }},
        {"expOut", [](auto a) { return EaseExponentialOut::create(a); }},
        {"elasticOut", [](auto a) { return EaseElasticOut::create(a); }},
        {"elasticIn", [](auto a) { return EaseElasticIn::create(a); }},
        {"rateIn", [](auto a) { return EaseIn::create(a, 3); }},
        {"rateOut", [](auto a) { return EaseOut::create(a, 3); }},
    };
    for (auto& e : eases) {
        SCOPED_TRACE(e.name);
        // Each easing must start from 0: left at 100 by the one before, the node would pass the
        // check without moving.
        node->setPosition(0, 0);
        node->runAction(e.make(MoveTo::create(0.5, Vec2(100, 0))));
        frames(40);
        EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    }
    // The moves above check only the end point, so the curves are sampled directly to see them
    // leave the 0 to 1 range on the way.
    EXPECT_LT(easing::backIn(0.2f), 0) << "back-in pulls back first";
    EXPECT_GT(easing::backOut(0.8f), 1) << "back-out overshoots";
}

TEST_F(ActionTest, AnimateShowsEachFrameForItsDelay) {
    auto tex = engine->director().getTextureCache().addImage("no/such.png");
    std::vector<SpriteFramePtr> fr;
    // Each frame's rect starts 10 further right, so x / 10 tells which frame the sprite shows.
    for (int i = 0; i < 4; ++i) fr.push_back(SpriteFrame::create(tex, Rect(float(i * 10), 0, 10, 10)));
    auto sprite = Sprite::create();
    scene->addChild(sprite);
    auto id = sprite->runAction(Animate::create(Animation::create(fr, 0.1)));
    std::vector<int> seen;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        int idx = int(sprite->getTextureRect().origin.x / 10);
        // Only changes are noted, so the list gives the order of the frames without depending on
        // how many steps each one lasts. Four delays of 0.1 s end after 24 frames; the remaining
        // steps show that the sprite stays on the last frame.
        if (seen.empty() || seen.back() != idx) seen.push_back(idx);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(sprite->isActionRunning(id));
}

// --- the manager -----------------------------------------------------------------------------

// Nodes step in the order they first ran an action, each node's actions in the
// order they were started; an action started by another's call-back waits for
// the next frame and then runs on a clock that started with it.
TEST_F(ActionTest, StepOrderAndActionsStartedFromACallBack) {
    auto a = Node::create(), b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    std::vector<std::string> journal;
    auto note = [&](const char* what) { return CallFunc::create([&journal, what] { journal.push_back(what); }); };
    // a runs an action first and so steps first: a2 comes before b1 although it was started after
    // it.
    a->runAction(note("a1"));
    b->runAction(note("b1"));
    b->runAction(Sequence::make(DelayTime::create(10), note("never")));  // keeps b's place
    a->runAction(Sequence::make(DelayTime::create(0), CallFunc::create([&] {
        journal.push_back("a2");
        b->setPositionX(0);
        // b is still to be stepped in this frame when this is added, which is what makes the wait
        // for the next frame visible. The move lasts ten frames.
        b->runAction(MoveBy::create(1.0 / 6, Vec2(60, 0)));
    })));
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a1", "a2", "b1"}));
    EXPECT_FLOAT_EQ(b->getPositionX(), 0) << "started this frame: not stepped yet";
    frames(5);
    // Its first step already counts in full, unlike that of an action started between frames; a
    // frame spent on starting the clock would leave x at 24.
    EXPECT_NEAR(b->getPositionX(), 30, 1e-3) << "five of ten frames";
    frames(5);
    EXPECT_NEAR(b->getPositionX(), 60, 1e-3);
}

// A call-back that stops actions of a node still ahead in the frame, or the
// node's own other actions, stops them before they step.
TEST_F(ActionTest, ACallBackStopsActionsAheadOfItInTheSameFrame) {
    auto later = Node::create();
    scene->addChild(later);
    int stepped = 0;
    // All three sequences fall due in the same frame. This one was started first, on the node that
    // steps first, so its call-back runs before the other two can count.
    node->runAction(Sequence::make(DelayTime::create(0.05), CallFunc::create([&] {
        later->stopAllActions();
        node->stopActionByTag(9);
    })));
    auto mine = Sequence::make(DelayTime::create(0.05), CallFunc::create([&] { ++stepped; }));
    mine->setTag(9);
    node->runAction(mine);
    later->runAction(Sequence::make(DelayTime::create(0.05), CallFunc::create([&] { ++stepped; })));
    frames(10);
    EXPECT_EQ(stepped, 0);
    // The stopped actions must be gone from the manager as well, not merely silent.
    EXPECT_EQ(engine->director().getActionManager().count(), 0u);
}

// Many nodes whose actions end, and others that start, frame after frame: the
// books stay right for every survivor across the sweeps.
TEST_F(ActionTest, ChurnKeepsEveryNodesActionsApart) {
    std::vector<NodePtr> nodes;
    for (int i = 0; i < 400; ++i) {
        auto n = Node::create();
        scene->addChild(n);
        // Every other node's move ends early; the rest run on.
        n->runAction(MoveBy::create(i % 2 ? 2.0 : 0.1, Vec2(120, 0)));
        nodes.push_back(n);
    }
    frames(10);
    auto& am = engine->director().getActionManager();
    // The 0.1 s moves need six frames and are over; the 200 odd nodes still have their 2 s moves.
    EXPECT_EQ(am.count(), 200u);
    // Late arrivals take the places the finished ones left; a short second
    // action joins some of the long ones and ends again.
    for (int i = 0; i < 400; i += 2) nodes[i]->runAction(MoveBy::create(0.5, Vec2(0, 30)));
    // Half of the odd nodes (1, 5, 9 and so on) lose their move; the other half (3, 7, 11 and so
    // on) get a fade beside it.
    for (int i = 1; i < 400; i += 4) nodes[i]->stopAllActions();
    for (int i = 3; i < 400; i += 4) nodes[i]->runAction(FadeTo::create(0.05, 100));
    frames(1);
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        // By i % 4: 1 was stopped and has none, 3 has its move and the fade, and the even nodes
        // have only the new move.
        EXPECT_EQ(nodes[i]->getNumberOfRunningActions(), i % 4 == 1 ? 0u : i % 4 == 3 ? 2u : 1u);
    }
    frames(5);
    // The fade takes three frames and is over, while the long move beside it goes on.
    EXPECT_EQ(nodes[3]->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(nodes[3]->getOpacity(), 100);
    float stoppedAt = nodes[1]->getPositionX();
    // With the 16 frames before, this makes 136, past the 121 that the 2 s moves need.
    frames(120);
    EXPECT_EQ(am.count(), 0u);
    for (int i = 0; i < 400; i += 2) EXPECT_NEAR(nodes[i]->getPositionY(), 30, 1e-3);
    for (int i = 3; i < 400; i += 4) EXPECT_NEAR(nodes[i]->getPositionX(), 120, 1e-3);
    EXPECT_FLOAT_EQ(nodes[1]->getPositionX(), stoppedAt);
}

// Releasing a finished action may free a node that runs actions of its own
// (its call-back held the last reference): that node goes while the manager
// tidies up, which must stay sound.
TEST_F(ActionTest, AFinishedActionMayTakeAnotherNodeWithIt) {
    std::weak_ptr<Node> weak;
    {
        auto held = Node::create();
        scene->addChild(held);
        held->runAction(RepeatForever::create(MoveBy::create(0.1, Vec2(1, 0))));
        held->removeFromParentAndCleanup(false);  // paused, alive only through the capture
        held->runAction(MoveBy::create(1, Vec2(1, 0)));
        weak = held;
        // The call-back does nothing; its capture is the point. Once the block ends, the action
        // held by the manager has the last reference to the node, so releasing the action frees
        // the node.
        node->runAction(CallFunc::create([held] { (void)held; }));
    }
    frames(3);
    EXPECT_TRUE(weak.expired());
    // The freed node's two actions, one started before it left the scene and one after, must go
    // with it.
    EXPECT_EQ(engine->director().getActionManager().count(), 0u);
    // A fresh action on the surviving node shows that the manager still steps correctly
    // afterwards.
    node->runAction(MoveBy::create(0.1, Vec2(5, 0)));
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-3);
}
