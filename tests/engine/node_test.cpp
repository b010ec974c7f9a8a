/*
 * Checks the node tree: child order, lookup, enter and exit events, pausing, transforms and scene
 * changes. Tests that depend on time advance the engine by a fixed number of frames and then look
 * at positions, counters and ownership. Scene changes are only requested by a call and happen at
 * the next frame, so a test has to run a frame before it looks for their effect.
 */
#include <gtest/gtest.h>

#include "EngineFixture.hpp"
#include "engine/action.hpp"

using namespace eng;

class NodeTest : public EngineFixture {};

TEST_F(NodeTest, ChildrenDrawInZOrderThenAttachmentOrder) {
    auto p = Node::create();
    auto a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    p->addChild(a, 5);
    p->addChild(b, 0);
    p->addChild(c, 5);
    p->addChild(d, -1);
    // Lowest z comes first, so d (-1), b (0), then a and c, which share z 5 and keep the order in
    // which they were attached.
    const auto& k = p->getChildren();
    ASSERT_EQ(k.size(), 4u);
    EXPECT_EQ(k[0], d);
    EXPECT_EQ(k[1], b);
    EXPECT_EQ(k[2], a);
    EXPECT_EQ(k[3], c);  // same z: attached later lies above
}

TEST_F(NodeTest, LookupByNameTagAndDeep) {
    auto root = Node::create();
    auto panel = Node::create();
    auto button = Node::create();
    root->addChild(panel, 0, "Panel");
    panel->addChild(button, 0, 7);
    button->setName("Button_01");
    EXPECT_EQ(root->getChildByName("Panel"), panel);
    // getChildByName looks at direct children only. The button sits one level deeper, under the
    // panel, so it takes findDescendantByName to reach it.
    EXPECT_EQ(root->getChildByName("Button_01"), nullptr);
    EXPECT_EQ(root->findDescendantByName("Button_01"), button);
    EXPECT_EQ(panel->getChildByTag(7), button);
}

TEST_F(NodeTest, EnterExitEventsFollowTheRunningScene) {
    std::vector<std::string> events;
    auto n = Node::create();
    n->setNodeEventHandler([&](NodeEvent e) { events.push_back(nodeEventName(e)); });
    auto scene = Scene::create();
    scene->addChild(n);
    engine->director().runWithScene(scene);
    EXPECT_TRUE(events.empty()) << "enter comes only when the scene starts running, at the next frame";
    frames(1);
    EXPECT_TRUE(n->isRunning());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "enter");
    events.clear();
    // The argument false takes the node off the scene but keeps its actions and schedules, so
    // "exit" is sent and "cleanup" is not.
    n->removeFromParentAndCleanup(false);
    EXPECT_FALSE(n->isRunning());
    EXPECT_NE(std::find(events.begin(), events.end(), "exit"), events.end());
    EXPECT_EQ(std::find(events.begin(), events.end(), "cleanup"), events.end());
}

TEST_F(NodeTest, RemovalWithoutCleanupPausesAndResumesActionsAndSchedules) {
    auto scene = runScene();
    auto n = Node::create();
    scene->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0);
    n->runAction(MoveBy::create(1.0, Vec2(60, 0)));
    frames(30);
    float x = n->getPositionX();
    int t = ticks;
    n->removeFromParentAndCleanup(false);
    frames(30);
    EXPECT_EQ(ticks, t) << "a detached node's schedule is paused";
    EXPECT_FLOAT_EQ(n->getPositionX(), x) << "a detached node's action is paused";
    scene->addChild(n);
    // The 30 frames before and the 40 after the pause together cover the one-second move. It ends
    // at 60 because it goes on from where it stopped; a fresh start from x would carry the node
    // past 60.
    frames(40);
    EXPECT_GT(ticks, t);
    EXPECT_NEAR(n->getPositionX(), 60.0f, 0.01f);

    // Clean-up ends both for good.
    n->runAction(MoveBy::create(1.0, Vec2(60, 0)));
    // The new move would lead to 120. Cleanup discards it together with the schedule, so attaching
    // the node again brings neither back.
    n->removeFromParentAndCleanup(true);
    scene->addChild(n);
    int before = ticks;
    frames(10);
    EXPECT_EQ(ticks, before);
    EXPECT_NEAR(n->getPositionX(), 60.0f, 0.01f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, TransformsAndBoundingBox) {
    auto scene = runScene();
    auto parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize(Size(10, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    parent->addChild(child);
    scene->addChild(parent);
    // The box is in the parent's space, so the parent's scale plays no part: 10 - 0.5 * 10 = 5 and
    // 10 - 0.5 * 20 = 0.
    Rect bb = child->getBoundingBox();
    EXPECT_FLOAT_EQ(bb.origin.x, 5);
    EXPECT_FLOAT_EQ(bb.origin.y, 0);
    EXPECT_FLOAT_EQ(bb.size.width, 10);
    // The AR form measures from the anchor point, which lies at the child's position (10, 10). The
    // parent doubles that and adds its own position: 100 + 20 = 120 and 50 + 20 = 70.
    Vec2 w = child->convertToWorldSpaceAR(Vec2(0, 0));
    EXPECT_FLOAT_EQ(w.x, 120);
    EXPECT_FLOAT_EQ(w.y, 70);
    Vec2 back = child->convertToNodeSpaceAR(w);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    // Negative scale mirrors; rotation is clockwise.
    auto m = Node::create();
    m->setScaleX(-1);
    EXPECT_FLOAT_EQ(m->convertToWorldSpace(Vec2(3, 0)).x, -3);
    auto r = Node::create();
    // With y pointing up, a quarter turn clockwise takes (1, 0) to (0, -1).
    r->setRotation(90);
    Vec2 p = r->convertToWorldSpace(Vec2(1, 0));
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, -1, 1e-5);
}

TEST_F(NodeTest, NodeRemovingItselfFromItsOwnActionIsSafe) {
    auto scene = runScene();
    std::weak_ptr<Node> weak;
    {
        auto n = Node::create();
        weak = n;
        scene->addChild(n);
        // The callback removes the node while its own sequence is being stepped. The move after it
        // must not run on the freed node, and the action manager must end up with no entry for it.
        n->runAction(Sequence::make(DelayTime::create(0.1), CallFuncN::create([](Node* self) {
                                        self->removeFromParentAndCleanup(true);
                                    }),
                                    MoveBy::create(1, Vec2(10, 0))));
    }
    frames(20);
    EXPECT_TRUE(weak.expired()) << "the node was freed after removing itself";
    EXPECT_EQ(engine->director().getActionManager().count(), 0u);
}

TEST_F(NodeTest, ReplacingTheSceneTakesEffectAtTheNextFrame) {
    auto first = runScene();
    auto second = Scene::create();
    engine->director().replaceScene(second);
    // The test's own pointer keeps the first scene alive, so it can still be asked after the
    // change whether it is running.
    EXPECT_EQ(engine->director().getRunningScene(), first.get());
    frames(1);
    EXPECT_EQ(engine->director().getRunningScene(), second.get());
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
}
