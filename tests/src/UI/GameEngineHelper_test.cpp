// The engine utility table and the named UI actions.
#include "GameEngineHelper.hpp"

#include <cmath>
#include <limits>

#include "UiGameFixture.hpp"
#include "config/effectAction_config.hpp"
#include "engine/ui/widgets.hpp"
#include "manager/UserManager.hpp"

// Checks the free helpers under GAMEENGINEHELPER and the lookup of named actions. The number
// helpers depend on their arguments alone, so tables of inputs and results suffice; the rest use
// the fixture's running game, because they write to the log, play through the recorded audio,
// receive touches or work on nodes. Where a result depends on time, the test steps the game clock
// itself.
TEST(GameEngineHelper, RoundingCountsAFifthPastAnItemAsTheNext) {
    // A fraction must be more than 0.2 to go up: 0.21 gives 1 and 0.2 gives 0. 2.2 and 1.2 differ
    // because of binary storage: 2.2 is held slightly above its decimal value and goes to 3, 1.2
    // slightly below and stays at 1.
    struct Case { double x; int out; } cases[] = {
        {3, 3}, {3.5, 4}, {0.21, 1}, {0.2, 0}, {2.15, 2}, {-0.5, 0}, {2.2, 3}, {1.2, 1},
        {std::nan(""), 0}, {1e300, std::numeric_limits<int>::max()}};
    for (auto c : cases) EXPECT_EQ(GAMEENGINEHELPER::Algorithms_Rounded(c.x), c.out) << c.x;
}

TEST(GameEngineHelper, CountUpSteps) {
    // The expected result is the new value, not the step: 0 towards 100 gives 10, and 100 towards
    // 50 gives 101, so a target already passed still counts up by 1.
    struct Case { double cur, target, out; } cases[] = {
        {0, 30, 1}, {0, 100, 10}, {0, 1000, 100}, {0, 10000, 1000}, {0, 60000, 0}, {100, 50, 101}};
    for (auto c : cases) EXPECT_EQ(GAMEENGINEHELPER::Algorithms_ADD(c.cur, c.target), c.out) << c.cur << "->" << c.target;
}

TEST(GameEngineHelper, IntegerPartTowardsZeroWithinRange) {
    // Values outside the int range come back as its nearest end and NaN as 0, since converting
    // such a double straight to int is undefined in C++.
    struct Case { double x; int out; } cases[] = {
        {3.7, 3}, {-3.7, -3}, {0, 0}, {std::nan(""), 0}, {1e20, std::numeric_limits<int>::max()},
        {-1e20, std::numeric_limits<int>::min()}, {std::numeric_limits<double>::infinity(), std::numeric_limits<int>::max()}};
    for (auto c : cases) EXPECT_EQ(GAMEENGINEHELPER::Getint(c.x), c.out) << c.x;
}

class GameEngineHelperGame : public UiGameFixture {};

TEST_F(GameEngineHelperGame, ButtonTextShrinksToFit) {
    auto b = eng::ui::Button::create();
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize({100, 40});
    auto label = eng::ui::Text::create();
    label->setName("Label");
    b->addChild(label);
    GAMEENGINEHELPER::SetButtonString_Engine(b.get(), "Label", "x", 1);
    EXPECT_EQ(label->getString(), "x");
    EXPECT_FLOAT_EQ(label->getScaleX(), 1) << "fits: unchanged";
    // Fixes the label's size so the new text cannot change it. At 200 by 80 on a 100 by 40 button,
    // 0.35 brings the width to 70 and 0.5 the height to 40.
    label->ignoreContentAdaptWithSize(false);
    label->setContentSize({200, 80});
    GAMEENGINEHELPER::SetButtonString_Engine(b.get(), "Label", "y", 1);
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.35f);
    EXPECT_FLOAT_EQ(label->getScaleY(), 0.5f);
}

TEST_F(GameEngineHelperGame, DebugprintJoinsWithTabs) {
    GAMEENGINEHELPER::Debugprint("a", 1, 2.5, true, nullptr);
    EXPECT_TRUE(logs->contains("a\t1\t2.5\ttrue\tnil"));
}

TEST_F(GameEngineHelperGame, TheBattleSoundFollowsTheMusicSwitch) {
    UserManager::instance().setBgSongState(false);
    UserManager::instance().setSoundState(true);
    audio->calls.clear();
    GAMEENGINEHELPER::ButtleSound_Engine();
    EXPECT_TRUE(audio->calls.empty());
    UserManager::instance().setBgSongState(true);
    GAMEENGINEHELPER::ButtleSound_Engine();
    EXPECT_EQ(audio->calls, (std::vector<std::string>{"playEffect sounds/buttle.mp3"}));
}

TEST_F(GameEngineHelperGame, TheMouseLayerHearsEveryTouch) {
    std::vector<std::string> got;
    auto layer = GAMEENGINEHELPER::Mouse([&](eng::Touch&) { got.push_back("began"); return true; },
                                         [&](eng::Touch&) { got.push_back("moved"); },
                                         [&](eng::Touch&) { got.push_back("ended"); });
    EXPECT_EQ(layer->getPosition(), eng::Vec2(0, 640));
    EXPECT_EQ(layer->getContentSize(), eng::Size(1136, 320));
    uiLayer()->addChild(layer);
    // y = 10 is far outside the layer's 320-high box at y = 640, so the layer hears touches beyond
    // its own area. Began returns true, which is what keeps moved and ended coming.
    touchBegan(10, 10);
    touchMoved(20, 10);
    touchEnded(20, 10);
    EXPECT_EQ(got, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_TRUE(logs->contains("创建鼠标事件"));
}

TEST_F(GameEngineHelperGame, NamedActions) {
    auto a = effectAction_config::get_acction("jelly");
    auto b = effectAction_config::get_acction("jelly");
    ASSERT_TRUE(a.action);
    EXPECT_EQ(a.action, b.action) << "one template";
    EXPECT_FALSE(effectAction_config::get_acction("nothing"));
    EXPECT_TRUE(logs->contains("can't find action:nothing"));
    auto f = effectAction_config::get_acction("Scale1to1");
    ASSERT_TRUE(f.factory);
    EXPECT_EQ(f.factory(nullptr, 1, 1, 0.6, {}), nullptr);
    // The same template may run on two nodes at once.
    auto n1 = eng::Node::create(), n2 = eng::Node::create();
    uiLayer()->addChild(n1);
    uiLayer()->addChild(n2);
    n1->runAction(a.action);
    // The second node starts three frames later, so progress kept in the shared template instead
    // of per node would disturb one of them.
    frames(3);
    n2->runAction(a.action);
    seconds(0.25);
    EXPECT_FLOAT_EQ(n1->getScale(), 1);
    EXPECT_FLOAT_EQ(n2->getScale(), 1);
    // "Scale1to1" from 0 to 1 over 0.2 s grows a node.
    int done = 0;
    auto grow = f.factory(n1.get(), 0, 1, 0.2, [&] { ++done; });
    EXPECT_FLOAT_EQ(n1->getScale(), 0);
    n1->runAction(grow);
    frames(1);
    seconds(0.1);
    // Half of the 0.2 s gives half the scale; the tolerance covers the frame steps.
    EXPECT_NEAR(n1->getScale(), 0.5f, 0.05f);
    seconds(0.15);
    EXPECT_FLOAT_EQ(n1->getScale(), 1);
    EXPECT_EQ(done, 1);
}
