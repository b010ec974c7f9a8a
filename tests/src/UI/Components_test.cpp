// The component kit: radio group, spotlight, fly-in panels, finders, wrappers,
// nine-slice button, scroll bar, pool, node effects.
#include <filesystem>
#include <fstream>

#include "Effects.hpp"
#include "UI/ComponentUtil.hpp"
#include "UI/PoolMemory.hpp"
#include "UI/component/CheckBox.hpp"
#include "UI/component/FlyDispManager.hpp"
#include "UI/component/LayoutUIManage.hpp"
#include "UI/component/Mask.hpp"
#include "UI/component/UIRichText.hpp"
#include "UI/component/activityButton.hpp"
#include "UiGameFixture.hpp"
#include "engine/ui/label.hpp"

class ComponentsTest : public UiGameFixture {
protected:
    // Spends the first frame, in which a newly run action takes no time, so that the following
    // seconds count in full.
    void wait(double s) {
        frames(1);
        seconds(s);
    }
};

// --- radio group ---------------------------------------------------------------------------

TEST_F(ComponentsTest, TheRadioGroupChoosesTheWidgetThatIsNotSelected) {
    std::vector<eng::ui::CheckBoxPtr> boxes;
    for (int i = 0; i < 3; ++i) {
        auto c = eng::ui::CheckBox::create();
        // The boxes have no image to take a size from, so they get a fixed one; without it there
        // would be nothing for the taps to hit.
        c->ignoreContentAdaptWithSize(false);
        c->setContentSize({40, 40});
        c->setPosition(100 + 100 * i, 100);
        uiLayer()->addChild(c);
        boxes.push_back(c);
    }
    auto group = CheckBox::create(boxes);
    // One letter per box, S for selected, so "-SS" means that the first box is the chosen one.
    auto states = [&] {
        std::string s;
        for (auto& b : boxes) s += b->isSelected() ? "S" : "-";
        return s;
    };
    group->Initer();
    EXPECT_EQ(states(), "-SS");
    std::vector<int> calls;
    EXPECT_TRUE(group->RadioButtons([&](int i) { calls.push_back(i); }));
    tapNode(*boxes[2]);
    EXPECT_EQ(states(), "SS-");
    // The tap alone would turn the box to selected, which means not chosen in this group, so the
    // group has to set it back.
    tapNode(*boxes[2]);
    EXPECT_EQ(states(), "SS-") << "a tap on the chosen one keeps it chosen";
    group->setMode(2, [&](int i) { calls.push_back(i); });
    EXPECT_EQ(states(), "S-S");
    // Indexes count from 1. The repeated tap on the third box is reported as well, and setMode
    // reports its choice through the callback it is given.
    EXPECT_EQ(calls, (std::vector<int>{3, 3, 2}));
    EXPECT_EQ(group->GetLongs(), 3u);
    // A group of one box has nothing to choose between and is refused.
    EXPECT_FALSE(CheckBox::create({boxes[0]})->RadioButtons());
}

// --- spotlight -----------------------------------------------------------------------------

TEST(MaskInside, EvenOddCrossings) {
    std::vector<eng::Vec2> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // Points on the right and top edges count as inside, those on the left and bottom edges do
    // not. Two squares side by side therefore never both claim a point on their common edge.
    struct Case { eng::Vec2 p; bool in; } cases[] = {
        {{50, 50}, true}, {{100, 50}, true}, {{50, 100}, true},
        {{0, 50}, false}, {{50, 0}, false}, {{150, 50}, false}};
    for (auto& c : cases) EXPECT_EQ(Mask::inside(square, c.p), c.in) << c.p.x << "," << c.p.y;
    // A polygon without points contains nothing, and so lets no touch through when it serves as a
    // hole.
    EXPECT_FALSE(Mask::inside({}, {1, 1}));
}

TEST_F(ComponentsTest, TheDefaultSpotlightPassesTouchesInItsHoleAndSwallowsTheRest) {
    // The button covers the whole screen, so a touch that gets past the mask anywhere becomes a
    // click.
    auto below = eng::ui::Button::create();
    below->ignoreContentAdaptWithSize(false);
    below->setContentSize({1136, 640});
    below->setPosition(568, 320);
    int clicks = 0;
    below->addClickEventListener([&](eng::ui::Widget*) { ++clicks; });
    uiLayer()->addChild(below);
    std::vector<std::string> got;
    Mask::Handlers h{[&](eng::Touch&) { got.push_back("began"); }, [&](eng::Touch&) { got.push_back("moved"); },
                     [&](eng::Touch&) { got.push_back("ended"); }};
    auto mask = Mask::create(nullptr, nullptr, h);
    // The higher order puts the mask above the button, so it decides about a touch first.
    uiLayer()->addChild(mask->clip, 5);
    EXPECT_EQ(mask->points.size(), 200u);
    // The default hole reaches 100 to the right of (1000, 100): x = 1099 is still inside and 1101
    // is not.
    struct Case { eng::Vec2 p; bool through; } cases[] = {
        {{1000, 100}, true}, {{1099, 100}, true}, {{1101, 100}, false}, {{500, 500}, false}};
    for (auto& c : cases) {
        got.clear();
        int before = clicks;
        touchBegan(c.p.x, c.p.y);
        touchMoved(c.p.x, c.p.y);
        touchEnded(c.p.x, c.p.y);
        if (c.through) {
            // In the hole the mask declines the touch after reporting its start, and a listener
            // that declines gets no moved or ended; the button takes the touch instead. Outside
            // the hole the mask claims the touch, reports only the later events and leaves nothing
            // for the button.
            EXPECT_EQ(got, (std::vector<std::string>{"began"})) << c.p.x;
            EXPECT_EQ(clicks, before + 1) << c.p.x;
        } else {
            EXPECT_EQ(got, (std::vector<std::string>{"moved", "ended"})) << c.p.x;
            EXPECT_EQ(clicks, before) << c.p.x;
        }
    }
    // A new hole: the tutorial draws one per step.
    mask->drawPolygon(std::vector<eng::Vec2>{{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // The new polygon replaces the old hole and does not add to it: (50, 50) now passes and (1000,
    // 100), open before, is closed. That makes one more click, 3 in all.
    tap(50, 50);
    tap(1000, 100);
    EXPECT_EQ(clicks, 3);
    // Destroying the mask also ends its hold on touches: (500, 500), swallowed above, reaches the
    // button again.
    mask->destroy();
    EXPECT_FALSE(mask->clip);
    tap(500, 500);
    EXPECT_EQ(clicks, 4);
}

TEST_F(ComponentsTest, AGivenStencilWithoutADrawSwallowsEveryTouch) {
    auto mask = Mask::create(nullptr, eng::DrawNode::create());
    uiLayer()->addChild(mask->clip);
    // A stencil passed in is used as it is, without the default outline. With no points no place
    // counts as the hole, so nothing gets through.
    EXPECT_TRUE(mask->points.empty());
    int reached = 0;
    // This probe has fixed priority 1 and comes after the listeners bound to the scene, so it sees
    // only touches that the mask has not swallowed.
    auto l = eng::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](eng::Touch&) { ++reached; return true; };
    director().getEventDispatcher().addEventListenerWithFixedPriority(l, 1);
    tap(1000, 100);
    EXPECT_EQ(reached, 0);
    // The listener refers to a local counter and must not stay with the dispatcher after the test.
    director().getEventDispatcher().removeEventListener(l);
}

// --- fly-in panels -------------------------------------------------------------------------

TEST_F(ComponentsTest, FlyInAndBackWithTheClassWideTime) {
    auto panel = eng::Node::create();
    uiLayer()->addChild(panel);
    int ends = 0;
    auto fly = FlyDispManager::createline(panel, {300, 1500}, {300, 320}, 0.4, std::nullopt, [&] { ++ends; });
    // Creating the controller already moves the panel to its starting point; start() only runs the
    // move.
    EXPECT_EQ(panel->getPosition(), eng::Vec2(300, 1500));
    fly->start();
    wait(0.2);
    EXPECT_LT(panel->getPositionY(), 1500);
    wait(0.2);
    EXPECT_NEAR(panel->getPositionY(), 320, 0.01);
    EXPECT_EQ(ends, 1);
    fly->reverse();
    wait(0.1);
    EXPECT_GT(panel->getPositionY(), 0) << "back-in draws back first";
    wait(0.3);
    EXPECT_NEAR(panel->getPositionY(), 1500, 0.01);
    // The same end callback serves both directions, so the way back makes it 2.
    EXPECT_EQ(ends, 2);
    // The second controller sets the class time; the first keeps its move until setpoint.
    auto other = FlyDispManager::createline(eng::Node::create(), {0, 0}, {1, 1}, 0.3);
    // Creating the other controller set the shared time to 0.3, but the move built earlier keeps
    // its 0.4. setpoint builds the move anew and takes the shared time as it is then.
    EXPECT_DOUBLE_EQ(fly->action->getDuration(), 0.4);
    fly->setpoint({300, 300});
    EXPECT_DOUBLE_EQ(fly->action->getDuration(), 0.3);
    // Without a node there is nothing to move, and the caller gets no controller.
    EXPECT_EQ(FlyDispManager::createline(nullptr, {}, {}, 1), nullptr);
    (void)other;
}

TEST_F(ComponentsTest, FlyInWaitsForItsDelay) {
    auto panel = eng::Node::create();
    uiLayer()->addChild(panel);
    auto fly = FlyDispManager::createline(panel, {0, -1500}, {0, 0}, 0.4, 0.5);
    fly->start();
    // The delay of 0.5 s is not over yet, so the panel still stands at its start. The next wait
    // brings the total to 0.95 s, past the 0.5 + 0.4 = 0.9 s that delay and move need together.
    wait(0.45);
    EXPECT_FLOAT_EQ(panel->getPositionY(), -1500);
    wait(0.5);
    EXPECT_NEAR(panel->getPositionY(), 0, 0.01);
}

// --- finders -------------------------------------------------------------------------------

TEST_F(ComponentsTest, FindersSearchInTheirOwnOrders) {
    auto root = eng::Node::create();
    auto first = eng::Node::create(), second = eng::Node::create(), grandchild = eng::Node::create();
    // The deeper match sits under the first child, so the two search orders give different
    // answers. By name, the root's direct children are compared before the search goes deeper,
    // which finds the second child. By tag, the first child's whole branch comes before the second
    // child.
    first->addChild(grandchild);
    root->addChild(first);
    root->addChild(second);
    grandchild->setName("Panel");
    second->setName("Panel");
    grandchild->setTag(9);
    second->setTag(9);
    auto& f = UIManage();
    EXPECT_EQ(f.seekNodeByName(root.get(), "Panel"), second.get()) << "a direct child beats a deeper match";
    EXPECT_EQ(f.seekNodeByTag(root.get(), 9), grandchild.get()) << "tags go depth first";
    root->setTag(9);
    // The tag search looks at the starting node too, before its children.
    EXPECT_EQ(f.seekNodeByTag(root.get(), 9), root.get());
    // A null root and a name that does not occur both give null, so callers have to check the
    // result.
    EXPECT_EQ(f.seekNodeByName(nullptr, "Panel"), nullptr);
    EXPECT_EQ(f.seekNodeByName(root.get(), "none"), nullptr);
}

// --- wrappers ------------------------------------------------------------------------------

TEST_F(ComponentsTest, AMenuImageStaysATapWithinTenPoints) {
    auto b = ComponentUtil::createMenuItemImage("CUI/game/common/btn_green.png", "CUI/game/common/btn_green_p.png", "");
    b->touch_began(0, 0);
    // (6, 8) is exactly 10 away from the start, since 36 + 64 = 100, and still counts as a tap;
    // (11, 0) is too far.
    b->touch_moved(6, 8);
    EXPECT_TRUE(b->getisdown());
    b->touch_moved(11, 0);
    EXPECT_FALSE(b->getisdown());
    b->touch_moved(0, 0);
    EXPECT_FALSE(b->getisdown()) << "only the next touch_began sets it again";
    b->touch_began(5, 5);
    EXPECT_TRUE(b->getisdown());
    // A tap of the item calls the click function with the wrapper; no sound as the game stands.
    int clicks = 0;
    // The counter rises only if the function is handed this very wrapper, so the check covers the
    // argument as well as the call.
    b->setTouchClickFun([&](AbstractNode* w) { clicks += w == b.get(); });
    uiLayer()->addChild(b->view);
    b->image->setPosition(300, 300);
    // Clears what earlier steps recorded, so that the list shows this tap alone.
    audio->calls.clear();
    tap(300, 300);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(audio->calls.empty());
}

TEST(UIRichTextSize, WidthByBytesHeightBySize) {
    // A Chinese character counts as wide as the font size and an ASCII one as half of it: 2 * 20 +
    // 2 * 10 = 60. The height is the font size.
    EXPECT_EQ(UIRichText::getStingSize("你好12", 20), eng::Size(60, 20));
}

TEST_F(ComponentsTest, RichTextWrapperCountsAndTags) {
    auto r = UIRichText::create({300, 40}, {0, 0});
    for (const char* t : {"a", "b", "c"}) r->addString(t, 20, {255, 255, 255}, "");
    EXPECT_EQ(r->getSize(), 3);
    // A reference to the live list, so the checks further down see each removal and addition.
    auto& els = r->_richText->getElements();
    ASSERT_EQ(els.size(), 3u);
    EXPECT_EQ((std::vector<int>{els[0]->tag, els[1]->tag, els[2]->tag}), (std::vector<int>{1, 2, 3}));
    r->removeLastElement();
    EXPECT_EQ(r->getSize(), 2);
    EXPECT_EQ(els.back()->tag, 2);
    // Indexes outside the list are ignored, on either side, and the count stays the same.
    r->removeElement(5);
    r->removeElement(-1);
    EXPECT_EQ(r->getSize(), 2);
    r->removeAllElement();
    EXPECT_EQ(r->getSize(), 0);
    // Removing from an empty list does nothing.
    r->removeFistElement();
    r->setString("d", 20, {255, 255, 255}, "");
    ASSERT_EQ(els.size(), 1u);
    // Tags come from a counter that removals do not turn back: three elements have used 1 to 3, so
    // the next one gets 4 although the list was empty. A tag is therefore not a position in the
    // list.
    EXPECT_EQ(els[0]->tag, 4);
    // A null element is not added and not counted.
    r->addRichElement(nullptr);
    EXPECT_EQ(r->getSize(), 1);
    r->updateRenderTexture(50, 30);
    r->updateRenderTexture(20, 10);
    // The widths add up, 50 + 20 = 70, while the height is the larger of the two, 30.
    EXPECT_EQ(r->_richText->getContentSize(), eng::Size(70, 30));
}

TEST_F(ComponentsTest, LabelWrappersReloadOnlyWhenTheLanguageChangesAndKeepTheirTextWithoutAnEntry) {
    auto font = ExtLabelFont::create(eng::ui::TextBMFont::create(), "原文", "CUI/game/font/button.fnt");
    auto text = LabelText::create(eng::ui::Text::create(), "原文");
    // Drops the lines written while the wrappers were made, so that what follows comes from
    // onEnter alone.
    logs->clear();
    font->onEnter();
    EXPECT_FALSE(logs->contains("languages:")) << "same language: no reload";
    text->onEnter();
    EXPECT_TRUE(logs->contains("languages: no text 0 in language 0")) << "the first enter always reloads";
    EXPECT_EQ(text->labelTTF->getString(), "原文") << "no entry: the text stays";
    prefs().setInteger("language", 2);
    // The saved language has changed by now, so the next enter has to reload. The wrapper takes
    // over language 2 even though it finds no entry for text 5, and it keeps the old text instead
    // of going blank.
    font->setContentID(5);
    font->onEnter();
    EXPECT_EQ(font->languageID, 2);
    EXPECT_TRUE(logs->contains("languages: no text 5 in language 2"));
    EXPECT_EQ(font->LabelFont->getString(), "原文");
}

TEST_F(ComponentsTest, TheOutlinedLabelDrawsItsTextTwentyFiveTimesBehind) {
    auto l = ComponentUtil::CreateLabelTTF("描边", "宋体", 20);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->stroke->commandCount(), 25u);
    EXPECT_EQ(l->labelTTF->getTextColor(), eng::Color4B(0, 0, 0, 255)) << "black when no colour is given";
    // The last child is drawn last, so the label has to come after the stroke or the copies would
    // cover it.
    EXPECT_EQ(l->view->getChildren().back(), l->labelTTF) << "the label draws on top";
    EXPECT_EQ(l->stroke->getPosition(), eng::Vec2(-1, -1));
}

TEST_F(ComponentsTest, TabStripPlacesTabsAndMovesItsMarker) {
    auto t = ComponentUtil::createTabBtn("CUI/game/common/btn_close.png", "CUI/game/common/btn_close.png",
                                         {"一", "二", "三"});
    ASSERT_EQ(t->BtnData.size(), 3u);
    float w = 48;
    // Tabs stand one image width plus a gap of 10 apart: 0, 58 and 116.
    EXPECT_FLOAT_EQ(t->BtnData[1]->image->getPositionX(), w + 10);
    EXPECT_FLOAT_EQ(t->BtnData[2]->image->getPositionX(), 2 * (w + 10));
    EXPECT_EQ(t->getMaker(), 1);
    t->setMaker(3);
    // The marker counts tabs from 1, so the third one is at 2 * 58 = 116.
    EXPECT_FLOAT_EQ(t->MakerBtn->getPositionX(), 2 * (w + 10));
    EXPECT_TRUE(logs->contains("tab btn test this tab is :3"));
}

// --- nine-slice button and the light button --------------------------------------------------

TEST_F(ComponentsTest, NineSliceButtonSizing) {
    // Title fonts whose line is 45 and 46 high, on a button 60 high.
    std::filesystem::path fonts = dataDir->path() / "fonts";
    std::filesystem::create_directories(fonts);
    // The line height is 1.2 times the font size, in whole numbers: 37.5 gives 45, and 38.3 gives
    // 45.96, which becomes 46. The two fonts thus lie on either side of the limit tested below.
    std::ofstream(fonts / "t45.fnt") << R"({"face": "", "size": 37.5})";
    std::ofstream(fonts / "t46.fnt") << R"({"face": "", "size": 38.3})";
    engine->files().addSearchPath(fonts, true);
    // A title 45 high leaves the button at its 60. At 46 the button grows to the title's height
    // plus 40, which is 86.
    struct Case { const char* fnt; float titleHeight; float height; } cases[] = {{"t45.fnt", 45, 60}, {"t46.fnt", 46, 86}};
    for (auto& c : cases) {
        auto button = eng::ui::Button::create("CUI/game/common/btn_green.png");
        // The expected heights hold only for an image of this size, so the test stops here if the
        // picture differs.
        ASSERT_EQ(button->getContentSize(), eng::Size(160, 60));
        auto b = Scale9GUIbutton::create(button, {}, c.fnt, "OK");
        EXPECT_FLOAT_EQ(b->title->getContentSize().height, c.titleHeight);
        EXPECT_FLOAT_EQ(button->getContentSize().height, c.height) << c.fnt;
        // The width follows the title, plus 100, in both cases; the 160 of the image does not
        // count.
        EXPECT_FLOAT_EQ(button->getContentSize().width, b->title->getContentSize().width + 100);
    }
    auto button = eng::ui::Button::create("CUI/game/common/btn_green.png");
    auto b = Scale9GUIbutton::create(button, {}, "", "OK");
    EXPECT_TRUE(button->isScale9Enabled());
    EXPECT_FLOAT_EQ(button->getContentSize().width, b->title->getContentSize().width + 100);
    // The title is centred across the button and sits 5 above the middle.
    EXPECT_EQ(b->title->getPosition(), eng::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2 + 5));
    b->setTouchEnabled(false);
    // Switching touch off also darkens the button, and switching it on restores plain white,
    // whatever tint it may have had before.
    EXPECT_EQ(button->getColor(), eng::Color3B(80, 80, 70));
    b->setTouchEnabled(true);
    EXPECT_EQ(button->getColor(), eng::Color3B(255, 255, 255));
    // The number's background shows for a positive count and hides at 0.
    b->setNUM(150);
    EXPECT_TRUE(b->numBg->isVisible());
    b->setNUM(0);
    EXPECT_FALSE(b->numBg->isVisible());
    // A missing action is logged and otherwise ignored; the call does not throw.
    b->setShowEffcectAction(nullptr);
    EXPECT_TRUE(logs->contains("Scale9GUIbutton:setShowEffcectAction >> Action=nil !"));
}

TEST_F(ComponentsTest, TheLightButtonClicksWithoutSound) {
    auto button = eng::ui::Button::create("CUI/game/common/btn_green.png");
    button->setPosition(300, 300);
    uiLayer()->addChild(button);
    int clicks = 0;
    auto b = ActivityButton::create(button, [&] { ++clicks; });
    audio->calls.clear();
    tapNode(*button);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(audio->calls.empty());
}

// --- scroll bar -------------------------------------------------------------------------------

TEST_F(ComponentsTest, TheScrollBarFollowsItsViewFromTheSecondEvent) {
    auto view = eng::ui::ScrollView::create();
    view->setContentSize({200, 200});
    view->setPosition(100, 100);
    // The content is five times as high as the view, so there is something to scroll and
    // jumpToPercentVertical can raise an event.
    view->setInnerContainerSize({200, 1000});
    uiLayer()->addChild(view);
    auto bar = ComponentUtil::createScrollBar(view);
    uiLayer()->addChild(bar->view);
    float bh = bar->ScrollBarbg->getContentSize().height, th = bar->ScrollBarpoint->getContentSize().height;
    eng::Vec2 start = bar->ScrollBarpoint->getPosition();
    // The event from this jump finds iscreate unset, sets it and leaves the point where it is.
    // Only later events move the point.
    view->jumpToPercentVertical(50);
    EXPECT_EQ(bar->ScrollBarpoint->getPosition(), start) << "the first event only marks the bar made";
    EXPECT_TRUE(bar->iscreate);
    bar->setRange(0);
    // The point's own height serves as the margin at both ends of the bar: th at the bottom and bh
    // - th at the top.
    EXPECT_FLOAT_EQ(bar->ScrollBarpoint->getPositionY(), th);
    bar->setRange(50);
    EXPECT_FLOAT_EQ(bar->ScrollBarpoint->getPositionY(), bh - th);
    // The bar hides by itself once a frame has passed and shows again only for a touch that begins
    // inside the view.
    frames(1);
    EXPECT_FALSE(bar->ScrollBarbg->isVisible());
    touchBegan(50, 50);  // outside the view
    touchEnded(50, 50);
    EXPECT_FALSE(bar->ScrollBarbg->isVisible());
    touchBegan(200, 200);
    EXPECT_TRUE(bar->ScrollBarbg->isVisible());
    touchEnded(200, 200);
    // The limit of 2.1 s lies between the two waits: the bar is still there after 2.0 s and gone
    // after a further 0.15 s.
    wait(2.0);
    EXPECT_TRUE(bar->ScrollBarbg->isVisible());
    wait(0.15);
    EXPECT_FALSE(bar->ScrollBarbg->isVisible()) << "hidden 2.1 s after the touch ends";
}

// --- pool -------------------------------------------------------------------------------------

TEST(PoolMemoryTest, FirstInFirstOut) {
    mPoolMemory pool;
    // Both calls add to the end of the same queue, so the value made first comes out first and the
    // freed one after it.
    pool.CreateMemory(std::string("A"));
    pool.FreeMemory(std::string("B"));
    EXPECT_EQ(std::any_cast<std::string>(*pool.GetMemory()), "A");
    EXPECT_EQ(std::any_cast<std::string>(*pool.GetMemory()), "B");
    // The empty mark does not follow the queue's length. Nothing is left here, yet it stays false
    // until a GetMemory finds nothing to give; the next CreateMemory clears it.
    EXPECT_FALSE(pool.GetEmpty());
    EXPECT_FALSE(pool.GetMemory().has_value());
    EXPECT_TRUE(pool.GetEmpty());
    pool.CreateMemory(1);
    EXPECT_FALSE(pool.GetEmpty());
}

// --- node effects -----------------------------------------------------------------------------

TEST(EffectsBreak, LinesByBytesAndAmpersands) {
    std::string narrow(45, 'a');
    // At size 20 a narrow character is 10 wide, so 20 of them fit into 200, and 45 break into 20,
    // 20 and 5.
    auto lines = Effects::breakLines(narrow, 10 * 20, 20);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 20u);
    EXPECT_EQ(lines[2].size(), 5u);
    EXPECT_EQ(Effects::breakLines("ab&cd", 1000, 20), (std::vector<std::string>{"ab", "cd"}));
    // An ampersand at the very end starts no empty line.
    EXPECT_EQ(Effects::breakLines("ab&", 1000, 20), (std::vector<std::string>{"ab"}));
    // A Chinese character is 20 wide, so two fit into 40. The break falls between characters and
    // never inside the three bytes of one.
    EXPECT_EQ(Effects::breakLines("你好吗", 40, 20), (std::vector<std::string>{"你好", "吗"}));
    // Narrower than one character: one character a line, and it ends.
    EXPECT_EQ(Effects::breakLines("你好", 5, 20), (std::vector<std::string>{"你", "好"}));
    // A width of 0 still takes one character per line; a line that took none would keep the loop
    // from ending.
    EXPECT_EQ(Effects::breakLines("ab", 0, 20), (std::vector<std::string>{"a", "b"}));
}

TEST_F(ComponentsTest, TheShineSweepsBackAndForth) {
    auto stencil = eng::Sprite::create("CUI/game/common/btn_green.png");
    // The stencil's width sets the path of the sweep: from -100 to 100 in two seconds and back in
    // two more. That puts the mover at 0 after one second and at -100 again after four.
    stencil->setContentSize({100, 40});
    auto mover = eng::Node::create();
    auto clip = Effects::ClippingRepeat(stencil, mover);
    // The sweep is an action and advances only once the clip is part of the running scene.
    uiLayer()->addChild(clip);
    EXPECT_FLOAT_EQ(mover->getPositionX(), -100);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0);
    EXPECT_EQ(stencil->getLocalZOrder(), 1);
    EXPECT_EQ(mover->getLocalZOrder(), 2);
    wait(1);
    EXPECT_NEAR(mover->getPositionX(), 0, 1);
    seconds(1);
    EXPECT_NEAR(mover->getPositionX(), 100, 1);
    seconds(2);
    EXPECT_NEAR(mover->getPositionX(), -100, 1);
}

TEST_F(ComponentsTest, DarkNodeGreysForGoodAndTheGalaxyTakesItsSettings) {
    auto img = eng::ui::ImageView::create("CUI/game/common/btn_green.png");
    Effects::darkNode(img.get());
    EXPECT_TRUE(img->isGreyInTree());
    auto g = Effects::GetParticleGalaxy("Particles/win_zm.png", {10, 200, 30, 255}, 5, 6);
    EXPECT_FLOAT_EQ(g->def().emissionRate, 500);
    EXPECT_FLOAT_EQ(g->def().duration, 0.5f);
    EXPECT_FLOAT_EQ(g->def().speed, 100);
    EXPECT_FLOAT_EQ(g->def().speedVar, 30);
    EXPECT_FLOAT_EQ(g->def().life, 0.5f);
    EXPECT_FLOAT_EQ(g->def().startSize, 5);
    EXPECT_FLOAT_EQ(g->def().startSizeVar, 5);
    EXPECT_FLOAT_EQ(g->def().angle, 0);
    // The middle part of the colour passed in, 200, arrives on the scale of 0 to 255, not as a
    // fraction.
    EXPECT_FLOAT_EQ(g->def().endColor[1], 200);
    EXPECT_EQ(g->getPosition(), eng::Vec2(5, 6));
    // The particle node comes back without a parent, so the caller has to add it to the scene.
    EXPECT_EQ(g->getParent(), nullptr);
    auto block = Effects::drawStringCoLor("一二三&四", 10, 20, 40, 100, 20);
    // The second and third arguments are the position of the finished block.
    EXPECT_EQ(block->getPosition(), eng::Vec2(10, 20));
}
