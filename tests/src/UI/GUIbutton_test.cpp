// The button wrapper on a real layout button: click sound gate, click,
// cancelled release, badge, halo, enabling.
#include "UI/component/GUIbutton.hpp"

#include "UI/ComponentUtil.hpp"
#include "UiGameFixture.hpp"
#include "core/AudioManager.hpp"
#include "engine/ui/layout_reader.hpp"
#include "manager/UserManager.hpp"

// Drives a layout button through its wrapper with simulated touches and checks what the player
// would hear and see. SetUp reads the layout, finds the button by name and wraps it; the click
// callback both raises a counter and writes "click" into the recorded audio calls, so one list
// shows sounds and clicks in the order they came. The music and effects switches live in the
// shared UserManager, so the tests about sound set both first.
class GUIbuttonTest : public UiGameFixture {
protected:
    void SetUp() override {
        UiGameFixture::SetUp();
        root = eng::ui::readLayout("CUI/game/PromptBox.json");
        root->setAnchorPoint({0, 0});
        uiLayer()->addChild(root);
        button = std::dynamic_pointer_cast<eng::ui::Button>(eng::ui::seekPtrByName(root.get(), "Button_20"));
        ASSERT_TRUE(button);
        wrapper = ComponentUtil::createGUIbutton(button, [this] {
            clicks++;
            audio->calls.push_back("click");
        });
        frames(1);
        audio->calls.clear();
    }
    // Half the content size is a point in the button's own space; it is converted at the time of
    // the call, so the touch follows the button's present place.
    eng::Vec2 centre() const { return button->convertToWorldSpace({button->getContentSize().width / 2, button->getContentSize().height / 2}); }
    eng::ui::WidgetPtr root;
    eng::ui::ButtonPtr button;
    GUIbuttonPtr wrapper;
    int clicks = 0;
};

TEST_F(GUIbuttonTest, TheClickSoundNeedsTheMusicAndTheEffectsSwitches) {
    struct Case { bool music, effects; bool plays; } cases[] = {
        {false, true, false}, {true, false, false}, {false, false, false}, {true, true, true}};
    for (auto& c : cases) {
        UserManager::instance().setBgSongState(c.music);
        UserManager::instance().setSoundState(c.effects);
        audio->calls.clear();
        eng::Vec2 p = centre();
        touchBegan(p.x, p.y);
        // Sampled between press and release: the sound belongs to the press, while the click is
        // recorded at the release.
        bool soundAtBegin = std::count(audio->calls.begin(), audio->calls.end(), "playEffect sounds/Button.mp3") == 1;
        touchEnded(p.x, p.y);
        EXPECT_EQ(soundAtBegin, c.plays) << c.music << c.effects;
        if (c.plays) EXPECT_EQ(audio->calls, (std::vector<std::string>{"playEffect sounds/Button.mp3", "click"}));
        else EXPECT_EQ(audio->calls, (std::vector<std::string>{"click"}));
    }
    EXPECT_EQ(clicks, 4);
}

TEST_F(GUIbuttonTest, AReleaseOffTheButtonIsNoClickAndBringsTheHaloBack) {
    wrapper->setFilter({255, 255, 0}, 20, false);
    eng::Vec2 p = centre();
    touchBegan(p.x, p.y);
    EXPECT_FALSE(wrapper->Filter->isVisible());
    touchMoved(p.x + 400, p.y);
    touchEnded(p.x + 400, p.y);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(wrapper->Filter->isVisible());
    tapNode(*button);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(wrapper->Filter->isVisible()) << "a click leaves the halo hidden";
}

TEST_F(GUIbuttonTest, WithoutASoundTheClickStillRuns) {
    UserManager::instance().setBgSongState(true);
    UserManager::instance().setSoundState(true);
    wrapper->setMusicPath(std::nullopt);
    tapNode(*button);
    EXPECT_EQ(audio->calls, (std::vector<std::string>{"click"}));
    wrapper->setMusicPath("sounds/WeaponButton.mp3");
    tapNode(*button);
    // The list is not cleared between the taps: entry 0 is the silent click, entry 1 the new sound
    // and entry 2 its click.
    EXPECT_EQ(audio->calls.back(), "click");
    EXPECT_EQ(audio->calls[1], "playEffect sounds/WeaponButton.mp3");
}

TEST_F(GUIbuttonTest, TheBadgeShowsUpToNinetyNine) {
    // Zero and negative numbers hide the badge but still write their text; 150 is cut to 99.
    struct Case { long long n; bool shown; const char* text; } cases[] = {
        {0, false, "0"}, {5, true, "5"}, {150, true, "99"}, {-3, false, "-3"}};
    for (auto& c : cases) {
        wrapper->setNUM(c.n);
        EXPECT_EQ(wrapper->isBadgeVisible(), c.shown) << c.n;
        EXPECT_EQ(wrapper->badgeText(), c.text) << c.n;
    }
    // The badge sits in the upper right corner.
    eng::Size s = button->getContentSize();
    EXPECT_EQ(wrapper->numBg->getPosition(), eng::Vec2(s.width - 10, s.height - 10));
    // A layout's own label and image can take its place.
    auto label = eng::ui::Text::create("", "", 20);
    auto image = eng::ui::ImageView::create();
    wrapper->setNUM_obj(label, image);
    wrapper->setNUM(7);
    EXPECT_EQ(label->getString(), "7");
    EXPECT_TRUE(image->isVisible());
    // Null arguments leave the earlier label and image in place, as numBg is still the image
    // afterwards.
    wrapper->setNUM_obj(nullptr, nullptr);
    wrapper->setNUM(0);
    EXPECT_EQ(wrapper->numBg, image);
    EXPECT_FALSE(image->isVisible());
}

TEST_F(GUIbuttonTest, APulsingHaloComesBackAtTheNextShow) {
    // Without this the button would take its size from its picture, and the 100 by 40 set next
    // would not hold.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize({100, 40});
    wrapper->setFilter({255, 255, 0}, 20, true);
    EXPECT_FLOAT_EQ(wrapper->Filter->getScale(), 1.2f);
    // One pulse takes 2 s: from 1.2 down to 1.0 in the first second and back up in the next, so
    // half a second later it is midway at 1.1.
    seconds(1);
    EXPECT_NEAR(wrapper->Filter->getScale(), 1.0f, 0.02f);
    seconds(1);
    EXPECT_NEAR(wrapper->Filter->getScale(), 1.2f, 0.02f);
    seconds(0.5);
    EXPECT_NEAR(wrapper->Filter->getScale(), 1.1f, 0.02f);
    wrapper->removeFilter();
    seconds(0.5);
    EXPECT_FLOAT_EQ(wrapper->Filter->getScale(), 0);
    // removeFilter leaves the halo node in place at scale 0; onEnter puts it back to 1.2 and the
    // pulse starts over.
    wrapper->onEnter();
    EXPECT_FLOAT_EQ(wrapper->Filter->getScale(), 1.2f);
    seconds(1);
    EXPECT_NEAR(wrapper->Filter->getScale(), 1.0f, 0.02f);
}

TEST_F(GUIbuttonTest, ADisabledButtonIgnoresTouchesAndIsTinted) {
    wrapper->setTouchEnabled(false);
    EXPECT_EQ(button->getColor(), eng::Color3B(80, 80, 70));
    tapNode(*button);
    EXPECT_EQ(clicks, 0);
    wrapper->setTouchEnabled(true);
    EXPECT_EQ(button->getColor(), eng::Color3B(255, 255, 255));
    tapNode(*button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GUIbuttonTest, PressAndShowActionsAndTheMissingWidget) {
    auto press = eng::ScaleTo::create(0.1, 0.9f);
    wrapper->setTouchClickEffectAction(press);
    eng::Vec2 p = centre();
    touchBegan(p.x, p.y);
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
    touchEnded(p.x, p.y);
    wrapper->setShowEffcectAction(nullptr);
    EXPECT_TRUE(logs->contains("GUIbutton:setShowEffcectAction >> Action=nil !"));
    EXPECT_EQ(ComponentUtil::createGUIbutton(nullptr, [] {}), nullptr);
    EXPECT_TRUE(logs->contains("guiObj is not null .............."));
    EXPECT_TRUE(button->isPressedActionEnabled());
}

TEST_F(GUIbuttonTest, TheWidgetOutlivingItsWrapperCallsNothing) {
    // The button stays in the scene after its wrapper is gone, so a tap on it must not reach the
    // wrapper or its click callback.
    wrapper.reset();
    tapNode(*button);
    EXPECT_EQ(clicks, 0);
}
