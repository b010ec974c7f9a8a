// Touches on widgets: which events a button reports, pressed zoom, enabling,
// swallowing, check boxes, sliders, menus.
#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "engine/ui/menu.hpp"
#include "engine/ui/widgets.hpp"

using namespace eng;
using namespace eng::ui;
using T = Widget::TouchEventType;

namespace {
// Joins the events into one string such as "began,moved,ended", so a whole touch is compared at
// once and a failure prints it readably. No events give an empty string, which the tests use to
// show that a touch did not arrive. A value other than the first three is written as "cancelled".
std::string names(const std::vector<T>& ev) {
    std::string s;
    for (auto e : ev) {
        if (!s.empty()) s += ",";
        s += e == T::BEGAN ? "began" : e == T::MOVED ? "moved" : e == T::ENDED ? "ended" : "cancelled";
    }
    return s;
}

// The listener keeps a reference to the events, so the list must outlive every touch the button
// can still get. The button reaches 50 units to either side of the centre and 20 up and down.
ButtonPtr makeButton(Node& parent, Vec2 centre, std::vector<T>& events) {
    auto b = Button::create();
    // Turned off so that the size set next holds and is not replaced by that of the content.
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize({100, 40});
    b->setPosition(centre);
    b->addTouchEventListener([&events](Widget*, T e) { events.push_back(e); });
    parent.addChild(b);
    return b;
}
}  // namespace

class ButtonTouch : public UiEngineTest {};

TEST_F(ButtonTouch, ReportsEndedOnlyForAReleaseOnTheButton) {
    struct Case {
        const char* what;
        std::vector<Vec2> path;  // began, moves..., ended
        const char* expect;
    } cases[] = {
        {"tap inside", {{200, 200}, {200, 200}}, "began,ended"},
        {"edge counts as inside", {{150, 180}, {250, 220}}, "began,ended"},
        {"released outside", {{200, 200}, {400, 200}, {400, 200}}, "began,moved,cancelled"},
        {"out and back in", {{200, 200}, {400, 200}, {210, 205}, {210, 205}}, "began,moved,moved,ended"},
        {"began outside", {{300, 300}, {200, 200}}, ""},
    };
    for (auto& c : cases) {
        std::vector<T> ev;
        auto b = makeButton(*scene, {200, 200}, ev);
        began(c.path.front().x, c.path.front().y);
        // The first and last points are the press and the release; only those between are moves.
        // Writing i + 1 < size keeps the last one out, and a path of two points sends no move.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) moved(c.path[i].x, c.path[i].y);
        ended(c.path.back().x, c.path.back().y);
        EXPECT_EQ(names(ev), c.expect) << c.what;
        // Otherwise the old button would stay under the next case's one, with a listener that
        // refers to a list already gone.
        b->removeFromParent();
    }
}

TEST_F(ButtonTouch, ZoomsWhilePressedWhenAskedTo) {
    std::vector<T> ev;
    auto b = makeButton(*scene, {200, 200}, ev);
    began(200, 200);
    // Zooming is off by default, so the first press leaves the scale alone.
    EXPECT_FLOAT_EQ(b->getRendererScale(), 1.0f);
    ended(200, 200);
    b->setPressedActionEnabled(true);
    began(200, 200);
    EXPECT_FLOAT_EQ(b->getRendererScale(), 1.1f);
    moved(400, 400);
    // The zoom ends as soon as the finger leaves the button, not only at the release.
    EXPECT_FLOAT_EQ(b->getRendererScale(), 1.0f);
    ended(400, 400);
    EXPECT_FLOAT_EQ(b->getRendererScale(), 1.0f);
}

TEST_F(ButtonTouch, DisabledHiddenOrDetachedButtonsTakeNoTouch) {
    std::vector<T> ev;
    auto b = makeButton(*scene, {200, 200}, ev);
    // One condition at a time is switched off, tapped and restored, so no tap can be refused for
    // the reason of the step before.
    b->setTouchEnabled(false);
    tap(200, 200);
    b->setTouchEnabled(true);
    b->setEnabled(false);
    tap(200, 200);
    b->setEnabled(true);
    b->setVisible(false);
    tap(200, 200);
    b->setVisible(true);
    // The local pointer keeps the button alive while it has no parent. Added again below, it still
    // has its listener and reports as before.
    b->removeFromParentAndCleanup(false);
    tap(200, 200);
    EXPECT_EQ(names(ev), "");
    scene->addChild(b);
    tap(200, 200);
    EXPECT_EQ(names(ev), "began,ended");
}

TEST_F(ButtonTouch, TheTopButtonSwallowsTheTouch) {
    std::vector<T> below, above;
    auto b1 = makeButton(*scene, {200, 200}, below);
    auto b2 = makeButton(*scene, {220, 200}, above);
    // The buttons cover x 150..250 and 170..270, so 210 lies on both. The one added later is on
    // top and gets the touch first.
    tap(210, 200);
    EXPECT_EQ(names(above), "began,ended");
    EXPECT_EQ(names(below), "");
    b2->setSwallowTouches(false);
    tap(210, 200);
    // Once the upper button no longer swallows, the same tap goes on to the lower one.
    EXPECT_EQ(names(below), "began,ended");
}

TEST_F(ButtonTouch, ClippingAncestorsHideTheirOutside) {
    auto panel = Layout::create();
    panel->setContentSize({100, 100});
    panel->setClippingEnabled(true);
    scene->addChild(panel);
    std::vector<T> ev;
    makeButton(*panel, {100, 50}, ev);  // half of it outside the panel
    // The button covers x 50..150 but the panel ends at 100: 140 is on the button and cut off, 60
    // is on both.
    tap(140, 50);
    EXPECT_EQ(names(ev), "");
    tap(60, 50);
    EXPECT_EQ(names(ev), "began,ended");
}

TEST_F(ButtonTouch, ACallbackMayDestroyTheButton) {
    std::vector<T> ev;
    auto b = makeButton(*scene, {200, 200}, ev);
    Widget* raw = b.get();
    // This takes the place of the listener set by makeButton; were both called, each event would
    // be listed twice.
    b->addTouchEventListener([&](Widget* w, T e) {
        ev.push_back(e);
        if (e == T::ENDED) w->removeFromParent();
    });
    // Without the test's own pointer nothing here keeps the button alive once the callback removes
    // it, so the touch handling has to get through its own removal.
    b.reset();
    tap(200, 200);
    EXPECT_EQ(names(ev), "began,ended");
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    (void)raw;
}

class CheckBoxTouch : public UiEngineTest {};

TEST_F(CheckBoxTouch, TapsCallTheListenerButCodeDoesNot) {
    auto c = CheckBox::create();
    c->ignoreContentAdaptWithSize(false);
    c->setContentSize({40, 40});
    c->setPosition({100, 100});
    scene->addChild(c);
    std::vector<CheckBox::EventType> ev;
    c->addEventListener([&](CheckBox*, CheckBox::EventType e) { ev.push_back(e); });
    c->setSelected(true);
    c->setSelected(false);
    // Setting the state from code stays silent, so a listener may call setSelected without calling
    // itself again.
    EXPECT_TRUE(ev.empty());
    tap(100, 100);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0], CheckBox::EventType::SELECTED);
    EXPECT_TRUE(c->isSelected());
    began(100, 100);
    moved(300, 300);
    ended(300, 300);
    // A press released elsewhere does not switch the box: no new event, and it remains selected
    // for the next tap.
    EXPECT_EQ(ev.size(), 1u);
    tap(100, 100);
    EXPECT_EQ(ev.back(), CheckBox::EventType::UNSELECTED);
    EXPECT_FALSE(c->isSelected());
}

TEST_F(CheckBoxTouch, SliderFollowsTheFinger) {
    auto s = Slider::create();
    s->setContentSize({200, 20});
    s->setPosition({300, 100});  // spans x 200..400
    scene->addChild(s);
    std::vector<int> seen;
    s->addEventListener([&](Slider* sl, Slider::EventType e) {
        if (e == Slider::EventType::ON_PERCENTAGE_CHANGED) seen.push_back(sl->getPercent());
    });
    began(250, 100);
    moved(350, 100);
    moved(500, 100);
    ended(500, 100);
    // The percentage is (x - 200) / 200: 250 gives 25 and 350 gives 75, while 500 lies past the
    // end and is clamped to 100. The press already sets a value, and the release at the same place
    // adds none.
    EXPECT_EQ(seen, (std::vector<int>{25, 75, 100}));
    s->setPercent(140);
    EXPECT_EQ(s->getPercent(), 100);
}

class MenuTouch : public UiEngineTest {};

TEST_F(MenuTouch, ReleasingOnAnItemActivatesIt) {
    int hits = 0;
    auto item = MenuItemSprite::create(Sprite::create("no/such.png"), Sprite::create("no/such2.png"), nullptr,
                                       [&](MenuItem*) { ++hits; });
    item->setPosition(100, 100);  // 64 x 64 placeholder: 68..132
    auto menu = Menu::createWithItems({item});
    scene->addChild(menu);
    began(100, 100);
    // While pressed, the item shows its selected image in place of the normal one; the callback
    // waits for the release.
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    ended(100, 100);
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(item->isSelected());
    began(100, 100);
    moved(300, 300);
    ended(300, 300);
    // Released away from the item, the touch does not activate it and the count stays at 1.
    EXPECT_EQ(hits, 1);
    item->setEnabled(false);
    tap(100, 100);
    EXPECT_EQ(hits, 1);
    // This point lies off the item, so the tap finds nothing to activate.
    tap(500, 500);
    EXPECT_EQ(hits, 1);
}
