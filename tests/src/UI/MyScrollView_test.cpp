// The paging list over a real scroll view: the percent one item is worth, the
// items dragged, the snap after a release, edges, refills.
#include "UI/component/MyScrollView.hpp"

#include "UiGameFixture.hpp"

class PagingListTest : public UiGameFixture {
protected:
    // The default position matters to the drag tests: their world heights are worked out from a
    // view whose bottom edge is at y 100.
    eng::ui::ScrollViewPtr makeView(eng::Size size, eng::Vec2 pos = {100, 100}) {
        auto v = eng::ui::ScrollView::create();
        v->setContentSize(size);
        v->setPosition(pos);
        uiLayer()->addChild(v);
        return v;
    }
    eng::ui::WidgetPtr item(eng::Size s) {
        auto l = eng::ui::Layout::create();
        l->setContentSize(s);
        return l;
    }
};

TEST_F(PagingListTest, OneItemsWorthOfPercent) {
    // One item's percent is its length divided by the scrollable distance, times 100. Ten rows of
    // 100 in a view of 300 leave 1000 - 300 = 700 to scroll, so a row is worth about 14.29. Where
    // the content just fills the view, the distance is zero and the result must be 0, not a
    // division by zero.
    struct Case { int mode, count; eng::Size item, view; double starItemy; } cases[] = {
        {2, 10, {300, 100}, {300, 300}, 100.0 / 700 * 100},
        {2, 3, {300, 100}, {300, 300}, 0},
        {1, 10, {230, 100}, {690, 100}, 230.0 / 1610 * 100},
        {1, 1, {230, 100}, {230, 100}, 0},
    };
    for (auto& c : cases) {
        auto list = MyScrollView::Createl();
        list->IniterScroll(makeView(c.view), item(c.item), c.count, c.mode);
        EXPECT_NEAR(list->starItemy, c.starItemy, 1e-4) << c.mode << " x" << c.count;
        EXPECT_EQ(list->GetListScroll().size(), size_t(c.count));
    }
    auto list = MyScrollView::Createl();
    list->IniterScroll(makeView({230, 100}), item({230, 100}), 1, 1);
    EXPECT_DOUBLE_EQ(list->setPercent(230, 1), 0);
}

TEST_F(PagingListTest, ItemsArePlacedByMode) {
    auto v = MyScrollView::Createl();
    v->IniterScroll(makeView({300, 300}), item({300, 100}), 10, 2);
    // Mode 2 fills from the top down while y grows upward, so item i of n sits at (n - i) *
    // height: 900 for the first of ten, 0 for the last.
    EXPECT_EQ(v->ListScroll[0]->getPosition(), eng::Vec2(0, 900)) << "item 1 at the top";
    EXPECT_EQ(v->ListScroll[9]->getPosition(), eng::Vec2(0, 0));
    auto h = MyScrollView::Createl();
    h->IniterScroll(makeView({690, 100}), item({230, 100}), 3, 1);
    // Mode 1 runs left to right from x 0, so the third item starts at 2 * 230 = 460.
    EXPECT_EQ(h->ListScroll[2]->getPosition(), eng::Vec2(460, 0));
    auto both = MyScrollView::Createl();
    both->IniterScroll(makeView({100, 100}), item({50, 40}), 2, 3);
    EXPECT_EQ(both->ListScroll[1]->getPosition(), eng::Vec2(50, 40)) << "mode 3 puts every item at (w, h)";
    int filled = 0;
    auto f = MyScrollView::Createl();
    // The fill callback gets the item, its number counted from 1, and the total. The numbers add
    // up to 1 + 2 + 3 + 4 = 10, and the name set here must turn up on the stored item, so the
    // callback works on the list's own widget and not on a discarded copy.
    f->IniterScroll(makeView({300, 300}), item({300, 100}), 4, 2, [&](const eng::ui::WidgetPtr& w, int i, int n) {
        filled += i;
        w->setName("row" + std::to_string(i));
        EXPECT_EQ(n, 4);
    });
    EXPECT_EQ(filled, 10);
    EXPECT_EQ(f->ListScroll[3]->getName(), "row4");
}

TEST_F(PagingListTest, TheItemsDraggedRoundUpPastAFifth) {
    auto list = MyScrollView::Createl();
    auto view = makeView({300, 300});
    list->IniterScroll(view, item({300, 100}), 10, 2);
    // The first item's world y: view y 100 + container y + 900.
    struct Case { float worldY; int longs; } cases[] = {{620, 3}, {585, 2}, {370, 0}, {300, 1}};
    // The distance from the base 370 is counted in items of 100, and a remainder above a fifth
    // counts as one more. 620 is 2.5 items away and gives 3; 585 is 2.15 away and stays at 2. At
    // 300 the item lies 0.7 below the base, and that also gives 1.
    for (auto& c : cases) {
        view->setInnerContainerPosition({0, c.worldY - 100 - 900});
        EXPECT_EQ(list->GetBeginPositionY(370), c.longs) << c.worldY;
    }
    view->setInnerContainerPosition({0, 620 - 1000});
    list->GetBeginPositionY(370);
    EXPECT_NEAR(list->getPercent(), 3 * 100.0 / 7, 1e-4);
    // With START at 520 the same position is only 620 - 520 = 100 away, one item, where the base
    // 370 passed in gave 3.
    list->START = 520;
    EXPECT_EQ(list->GetBeginPositionY(370), 1) << "a recorded top replaces the base";
}

TEST_F(PagingListTest, ATemplateOfNoSizeOrAnEmptyListGivesNoItems) {
    auto list = MyScrollView::Createl();
    list->IniterScroll(makeView({300, 300}), item({0, 0}), 5, 2);
    EXPECT_EQ(list->GetBeginPositionY(370), 0);
    auto empty = MyScrollView::Createl();
    // Initer sets the list up without adding items, unlike IniterScroll. The 4 put into longs
    // below would be overwritten if the call got as far as counting.
    empty->Initer(makeView({300, 300}), item({300, 100}), 2);
    empty->longs = 4;
    EXPECT_EQ(empty->GetBeginPositionY(370), 0);
    EXPECT_EQ(empty->longs, 4) << "unchanged";
}

TEST_F(PagingListTest, ScrollAndJumpToAnItem) {
    auto list = MyScrollView::Createl();
    auto view = makeView({300, 300});
    list->IniterScroll(view, item({300, 100}), 10, 2);
    EXPECT_FALSE(list->setScrollVPosition(0));
    EXPECT_FALSE(list->setScrollVPosition(std::nullopt));
    EXPECT_EQ(list->longs, 0);
    EXPECT_FALSE(view->isAutoScrolling());
    // Items are numbered from 1 here while longs counts the items scrolled past, so item 4 gives
    // longs 3 and a target of 3 * 14.29 = 42.86 percent. Zero and no value are refused above
    // without starting a scroll.
    EXPECT_TRUE(list->setScrollVPosition(4));
    EXPECT_EQ(list->longs, 3);
    // The scroll is animated, so time has to pass before the percent can be compared.
    frames(1);
    seconds(0.5);
    EXPECT_NEAR(view->getScrolledPercentVertical(), 3 * 100.0 / 7, 1e-3);
    list->jumpToPercent(0);
    EXPECT_EQ(list->longs, 3) << "0 changes nothing";
    // Despite the name, the argument is an item number: 1 means the first item, hence longs 0 and
    // the top of the list.
    list->jumpToPercent(1);
    EXPECT_EQ(list->longs, 0);
    EXPECT_NEAR(view->getScrolledPercentVertical(), 0, 1e-4);
}

TEST_F(PagingListTest, AReleaseSnapsToTheItemReached) {
    auto list = MyScrollView::Createl();
    auto view = makeView({300, 300});
    list->IniterScroll(view, item({300, 100}), 10, 2);
    list->listViewEvent();
    EXPECT_TRUE(logs->contains("MyScrollView:listViewEvent()"));
    // The screen's pattern: a touch layer over the list.
    auto screen = eng::Node::create();
    uiLayer()->addChild(screen);
    // The three callbacks run on touch began, moved and ended. Holding bMouse true until the end
    // keeps the list from snapping under the finger, and each move refreshes longs, which the snap
    // uses as its target.
    MyScrollView::MouseGame(
        screen.get(), [&](float, float) { list->setbMouse(true); },
        [&](float, float) {
            list->setbMouse(true);
            list->GetBeginPositionY(370);
        },
        [&](float, float) { list->setbMouse(false); });
    // The touch layer hears each move before the list moves by it.
    touchBegan(200, 200);
    touchMoved(200, 300);
    frames(1);
    touchMoved(200, 430);
    frames(1);
    // This extra move of one unit lets the touch layer see the earlier ones applied. Item 1 starts
    // at world y 300 and has followed 100 + 130, so it is at 530, which is 1.6 items above 370 and
    // rounds up to 2.
    touchMoved(200, 431);
    EXPECT_TRUE(list->bMouse);
    EXPECT_EQ(list->longs, 2);
    frames(2);
    EXPECT_FALSE(view->isAutoScrolling()) << "no snap while the finger is down";
    touchEnded(200, 431);
    EXPECT_FALSE(list->bMouse);
    seconds(1.5);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_NEAR(view->getScrolledPercentVertical(), 2 * 100.0 / 7, 0.01) << "settled on item 3";
}

TEST_F(PagingListTest, EdgesOfAHorizontalListReachTheScreen) {
    auto list = MyScrollView::Createl();
    auto view = makeView({690, 100});
    list->IniterScroll(view, item({230, 100}), 10, 1);
    std::vector<std::string> seen;
    list->setCallFunc([&](const std::string& side, bool on) { seen.push_back(side + (on ? "+" : "-")); });
    list->listViewEvent();
    list->setbMouse(true);
    view->jumpToPercentHorizontal(100);
    // A scroll first reports both sides as off and then the edge it reached as on, so a screen can
    // clear both of its edge marks before setting one.
    EXPECT_EQ(seen, (std::vector<std::string>{"Left-", "Right-", "Right+"}));
    EXPECT_TRUE(list->End());
    EXPECT_FALSE(list->Begin());
    seen.clear();
    view->jumpToPercentHorizontal(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"Left-", "Right-", "Left+"}));
    EXPECT_TRUE(list->Begin());
    EXPECT_TRUE(logs->contains("scrollToLeft"));
    EXPECT_TRUE(logs->contains("scrollToRight"));
}

TEST_F(PagingListTest, TheTopRecordedOnlyOutsideARefill) {
    auto list = MyScrollView::Createl();
    auto view = makeView({300, 300});
    list->IniterScroll(view, item({300, 100}), 10, 2);
    list->listViewEvent();
    list->setbMouse(true);
    // Moving away first makes the next jump an actual arrival at the top, which is what records
    // START.
    view->jumpToPercentVertical(50);
    view->jumpToPercentVertical(0);
    EXPECT_FLOAT_EQ(list->START, 100 - 700 + 900) << "the first item's world y at the top";
    // A refill that brings the list to its top: START stays 0.
    view->jumpToPercentVertical(50);
    list->removeAllChildren();
    std::vector<eng::ui::WidgetPtr> rows;
    for (int i = 0; i < 6; ++i) rows.push_back(item({300, 100}));
    // Six rows of 100 give a container of 600 and 300 left to scroll, so an item is now worth
    // 33.33 percent and the first row sits at 500. START held 300 before the refill and must read
    // 0 after it, although the list reaches its top again on the way.
    list->AgainAllChildren(rows);
    EXPECT_TRUE(logs->contains("SCROLL_TO_START>>"));
    EXPECT_DOUBLE_EQ(list->START, 0);
    EXPECT_TRUE(list->bAgain);
    EXPECT_EQ(view->getInnerContainerSize(), eng::Size(300, 600));
    EXPECT_NEAR(list->starItemy, 100.0 / 300 * 100, 1e-4);
    EXPECT_EQ(rows[0]->getPosition(), eng::Vec2(0, 500));
}

TEST_F(PagingListTest, TwoListsKeepTheirOwnSettings) {
    auto a = MyScrollView::Createl();
    a->Initer(makeView({300, 300}), item({300, 100}), 2);
    auto b = MyScrollView::Createl();
    b->Initer(makeView({690, 100}), item({230, 50}), 1);
    EXPECT_EQ(a->mode, 2);
    // The second list was set up later with an item height of 50; a value shared between lists
    // would read 50 here.
    EXPECT_FLOAT_EQ(a->height, 100);
    EXPECT_NE(a->ScrollView, b->ScrollView);
}
