/*
 * Tests the event bus, which keeps an ordered list of listeners for each pair of main and sub
 * event, first by direct calls and at last by touches sent through the engine. Listeners record
 * what they receive in local variables, and the tests compare those records after firing. The
 * touch test also needs a running scene and initialised layers, since the model layer passes the
 * touches on. The singletons are reset after each test because the bus would otherwise keep
 * callbacks that refer to locals of a finished test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.hpp"
#include "core/GameListener.hpp"
#include "core/LayerManager.hpp"
#include "engine/director.hpp"

class GameListenerTest : public EngineFixture {
protected:
    void TearDown() override {
        resetGameSingletons();
        EngineFixture::TearDown();
    }
    GameListener& bus() { return GameListener::instance(); }
};

TEST_F(GameListenerTest, ListenersRunInOrderWithTheFurtherArgumentsOnly) {
    std::vector<std::string> calls;
    bus().add_listener("A", "x", [&](const GameListener::Args& a) {
        // any_cast needs the exact type, so this also shows that the literal "began" arrives as a
        // std::string and the coordinates as float. The int cast cuts 12.5 to 12.
        calls.push_back("first:" + std::any_cast<std::string>(a.at(0)) + ":" +
                        std::to_string(int(std::any_cast<float>(a.at(1)))));
    });
    // The size is 3 for "began", 12.5 and 7.0; the two event names are not part of the arguments.
    bus().add_listener("A", "x", [&](const GameListener::Args& a) { calls.push_back("second:" + std::to_string(a.size())); });
    bus().add_listener("A", "y", [&](const GameListener::Args&) { calls.push_back("other sub"); });
    bus().on_event("A", "x", "began", 12.5f, 7.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:began:12", "second:3"}));
}

TEST_F(GameListenerTest, ASameListenerIsListedOnceAndOneRemoveEmptiesTheList) {
    int n = 0;
    // The listener is made once and kept in a variable, because adding twice and removing later
    // both need the same object to compare with.
    auto l = GameListener::make_listener([&](const GameListener::Args&) { ++n; });
    bus().add_listener("A", "x", l);
    bus().add_listener("A", "x", l);
    ASSERT_NE(bus().listeners("A", "x"), nullptr);
    EXPECT_EQ(bus().listeners("A", "x")->size(), 1u);
    EXPECT_EQ(logs->count("addListener"), 1u);
    bus().on_event("A", "x", GameListener::Args{});
    EXPECT_EQ(n, 1);
    bus().remove_listener("A", "x", l);
    // Removal leaves an empty list in place, so the lookup still gives a valid pointer and not
    // null.
    EXPECT_TRUE(bus().listeners("A", "x")->empty());
    EXPECT_TRUE(logs->contains("removeListener"));
    bus().on_event("A", "x", GameListener::Args{});
    EXPECT_EQ(n, 1);
    // Events and removals nobody listens for do nothing.
    logs->clear();
    bus().remove_listener("B", "x", l);
    bus().on_event("B", "x", GameListener::Args{});
    EXPECT_FALSE(logs->contains("removeListener"));
}

TEST_F(GameListenerTest, AListenerMayRemoveItselfWhileTheEventRuns) {
    std::vector<int> calls;
    // Declared before the lambda and captured by reference, because add_listener returns the
    // handle only after the lambda has been made.
    GameListener::Listener self;
    self = bus().add_listener("A", "x", [&](const GameListener::Args&) {
        calls.push_back(1);
        bus().remove_listener("A", "x", self);
    });
    bus().add_listener("A", "x", [&](const GameListener::Args&) { calls.push_back(2); });
    bus().on_event("A", "x", GameListener::Args{});
    bus().on_event("A", "x", GameListener::Args{});
    // The first event gives 1 and 2, the second only 2. A loop upset by the removal could skip the
    // second listener and lose the first 2.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(GameListenerTest, ModelLayerTouchesReachTheBus) {
    auto scene = runScene();
    LayerManager::instance().init(scene.get());
    frames(1);
    // Nobody listens: the touch passes without effect.
    engine->director().getEventDispatcher().dispatchTouch(eng::TouchPhase::Began, 0, eng::Vec2(100, 200));
    engine->director().getEventDispatcher().dispatchTouch(eng::TouchPhase::Ended, 0, eng::Vec2(100, 200));

    std::vector<std::string> seen;
    bus().add_listener(GameListener::MAIN_EVENT_MODEL_LAYER, GameListener::SUB_EVENT_TOUCH,
                       [&](const GameListener::Args& a) {
                           seen.push_back(std::any_cast<std::string>(a.at(0)) + "@" +
                                          std::to_string(int(std::any_cast<float>(a.at(1)))) + "," +
                                          std::to_string(int(std::any_cast<float>(a.at(2)))));
                       });
    engine->director().getEventDispatcher().dispatchTouch(eng::TouchPhase::Began, 0, eng::Vec2(100, 200));
    engine->director().getEventDispatcher().dispatchTouch(eng::TouchPhase::Ended, 0, eng::Vec2(110, 220));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "began@100,200");
    // Only the part from "@" is compared, so the test leaves open which phase word is sent for the
    // end of a touch.
    EXPECT_EQ(seen[1].substr(seen[1].find('@')), "@110,220");
}
