/*
 * Checks who hears touches and keys, and in what order, when listeners are tied to nodes of a
 * scene. Handlers write "name:phase" or a letter and key number into a log, and the tests compare
 * the log with the expected sequence, so a wrong order fails as well as a missing call. Touches
 * and keys go straight into the director's event dispatcher; no frame has to pass between them.
 */
#include <gtest/gtest.h>

#include "EngineFixture.hpp"

using namespace eng;

class InputTest : public EngineFixture {
protected:
    // claim is what onTouchBegan answers, and only a listener that answered true gets the later
    // phases. The handlers keep a reference to log, so it must outlive the touches sent; the name
    // is copied into each of them.
    TouchListenerPtr listen(const NodePtr& n, bool claim, bool swallow, std::vector<std::string>& log,
                            const std::string& name) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [&log, name, claim](Touch&) { log.push_back(name + ":began"); return claim; };
        l->onTouchMoved = [&log, name](Touch&) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [&log, name](Touch&) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [&log, name](Touch&) { log.push_back(name + ":cancelled"); };
        engine->director().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, n.get());
        return l;
    }
    void touch(TouchPhase p, float x = 10, float y = 10) {
        engine->director().getEventDispatcher().dispatchTouch(p, 0, Vec2(x, y));
    }
};

TEST_F(InputTest, TopmostAskedFirstClaimsGetMovesAndSwallowingStops) {
    auto scene = runScene();
    auto bottom = Node::create(), top = Node::create(), middle = Node::create();
    scene->addChild(bottom, 0);
    scene->addChild(top, 5);
    scene->addChild(middle, 1);
    std::vector<std::string> log;
    // Asked by z order and not by order of registration: top (5), middle (1), bottom (0). top
    // declines and hears no more; middle claims without swallowing, so bottom is asked too and
    // both get the move and the end.
    listen(bottom, true, false, log, "bottom");
    listen(top, false, false, log, "top");   // declines
    listen(middle, true, false, log, "middle");  // claims, does not swallow
    touch(TouchPhase::Began);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "middle:began", "bottom:began", "middle:moved",
                                             "bottom:moved", "middle:ended", "bottom:ended"}));

    log.clear();
    auto cover = Node::create();
    scene->addChild(cover, 10);
    // At z 10 this one is asked first, and because it claims and swallows, the three below hear
    // neither the beginning nor the cancellation.
    listen(cover, true, true, log, "cover");
    touch(TouchPhase::Began);
    touch(TouchPhase::Cancelled);
    EXPECT_EQ(log, (std::vector<std::string>{"cover:began", "cover:cancelled"}));
}

TEST_F(InputTest, ListenersOfNodesOffTheSceneHearNothing) {
    auto scene = runScene();
    auto n = Node::create();
    std::vector<std::string> log;
    // Registered while the node has no parent: the listener stays silent but is kept, and works
    // once the node is in the scene.
    listen(n, true, true, log, "n");
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_TRUE(log.empty());
    scene->addChild(n);
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(InputTest, HandlerMayDestroyItsOwnNode) {
    auto scene = runScene();
    std::weak_ptr<Node> weak;
    {
        auto n = Node::create();
        weak = n;
        scene->addChild(n);
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [](Touch&) { return true; };
        // The handler holds a raw pointer because a shared one would be a further owner of the
        // node. After this block the test keeps only the weak pointer, so removal from the scene
        // can free the node in the middle of its own callback.
        Node* raw = n.get();
        l->onTouchEnded = [raw](Touch&) { raw->removeFromParent(); };
        engine->director().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, raw);
    }
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(engine->director().getEventDispatcher().touchListenerCount(), 0u);
    touch(TouchPhase::Began);  // nothing left to ask
}

TEST_F(InputTest, KeyReleaseReachesNodesInTheRunningSceneOnly) {
    auto scene = runScene();
    auto a = Node::create(), b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    std::vector<std::string> log;
    auto la = EventListenerKeyboard::create();
    la->onKeyReleased = [&](int k) { log.push_back("a" + std::to_string(k)); };
    auto lb = EventListenerKeyboard::create();
    // b is on top and takes a off the scene while the key is delivered.
    lb->onKeyReleased = [&, raw = a.get()](int k) {
        log.push_back("b" + std::to_string(k));
        // Both nodes have z 0 and b was attached later, so b hears the key first. Once a is off
        // the scene it must be skipped, although its listener was registered when delivery began.
        raw->removeFromParentAndCleanup(false);
    };
    auto& d = engine->director().getEventDispatcher();
    d.addEventListenerWithSceneGraphPriority(la, a.get());
    d.addEventListenerWithSceneGraphPriority(lb, b.get());
    d.dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(log, (std::vector<std::string>{"b6"}));
    // Removal without cleanup kept a's listener. At z 10 a now lies above b, so it logs before b's
    // handler takes it away again.
    scene->addChild(a, 10);
    log.clear();
    d.dispatchKey(KeyCode::Menu, false);
    EXPECT_EQ(log, (std::vector<std::string>{"a18", "b18"}));
}
