// The scroll view: percents, self-scrolling, events, dragging and taking a
// touch over from a child.
#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "engine/ui/scroll_view.hpp"

using namespace eng;
using namespace eng::ui;
using E = ScrollView::EventType;

// The shared view is 300 high over an inner container of 1000, so the container's y runs from -700
// (top shown, 0 %) to 0 (bottom shown, 100 %). Most checks below follow from y = -700 + 7 x
// percent. The view's events are collected in order, and tests clear the list where only later
// ones count.
class ScrollViewTest : public UiEngineTest {
protected:
    void SetUp() override {
        // The base class has to run first, because the view is added to its scene below.
        UiEngineTest::SetUp();
        view = ScrollView::create();
        view->setContentSize({300, 300});
        view->setPosition({100, 100});  // covers 100..400 on both axes
        view->setInnerContainerSize({300, 1000});
        view->addEventListener([this](ScrollView*, E e) { events.push_back(e); });
        scene->addChild(view);
        frames(1);
    }
    size_t count(E e) const { return size_t(std::count(events.begin(), events.end(), e)); }
    ScrollViewPtr view;
    std::vector<E> events;
};

TEST_F(ScrollViewTest, InnerContainerStartsAtTheTopAndIsNeverSmallerThanTheView) {
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -700);
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 0);
    view->setInnerContainerSize({100, 100});
    // Each axis is raised to the view's own size. With nothing left to scroll the range is 0, and
    // so is the position.
    EXPECT_EQ(view->getInnerContainerSize(), Size(300, 300));
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, 0);
}

TEST_F(ScrollViewTest, JumpsAndPercentsFollowTheRange) {
    // Percents outside 0 to 100 are clamped: 150 ends at 0 like 100, and -10 at -700 like 0.
    struct Case { float percent, y; } cases[] = {{0, -700}, {50, -350}, {100, 0}, {150, 0}, {-10, -700}};
    for (auto c : cases) {
        view->jumpToPercentVertical(c.percent);
        EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, c.y) << c.percent;
    }
    auto h = ScrollView::create();
    h->setDirection(ScrollView::Direction::HORIZONTAL);
    h->setContentSize({690, 100});
    h->setInnerContainerSize({2300, 0});
    // The height of 0 is raised to the view's 100, while the width stays as asked.
    EXPECT_EQ(h->getInnerContainerSize(), Size(2300, 100));
    h->jumpToPercentHorizontal(100);
    // The horizontal range runs the other way: 100 % shows the right end, at 690 - 2300 = -1610.
    EXPECT_FLOAT_EQ(h->getInnerContainerPosition().x, -1610);
}

TEST_F(ScrollViewTest, ScrollsByItselfRaisingScrollingEveryFrame) {
    events.clear();
    view->scrollToPercentVertical(100, 0.5f, true);
    // Half a second is 30 frames, so 15 frames stop halfway, with one scrolling event for each.
    frames(15);
    EXPECT_TRUE(view->isAutoScrolling());
    EXPECT_EQ(count(E::SCROLLING), 15u);
    EXPECT_EQ(count(E::SCROLL_TO_BOTTOM), 0u);
    frames(15);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, 0);
    EXPECT_GE(count(E::SCROLL_TO_BOTTOM), 1u);
    // The edge event comes after the last scrolling event, so a handler sees the final position
    // first.
    EXPECT_EQ(events.back(), E::SCROLL_TO_BOTTOM);
    frames(5);
    EXPECT_EQ(count(E::SCROLLING), 30u);  // no movement, no event
}

TEST_F(ScrollViewTest, ASecondRequestForTheSameTargetKeepsTheRunningScroll) {
    view->scrollToPercentVertical(50, 0.5f, false);
    frames(15);
    float y = view->getInnerContainerPosition().y;
    view->scrollToPercentVertical(50, 0.5f, false);
    // 15 + 15 frames complete the first scroll. Had the second request started it afresh, it would
    // still be running here.
    frames(15);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -350);
    EXPECT_GT(y, -700);
    // A new target starts a new scroll from where the view stands.
    view->scrollToPercentVertical(0, 0.5f, false);
    frames(15);
    view->scrollToPercentVertical(100, 0.5f, false);
    // The new scroll takes its full 30 frames, although the one before was broken off halfway: it
    // still runs after 29 and ends with the next.
    frames(29);
    EXPECT_TRUE(view->isAutoScrolling());
    frames(1);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, 0);
}

TEST_F(ScrollViewTest, AHandlerRequestingTheSameTargetOnEveryEventEnds) {
    // The paging list asks for its snap target at each scrolling event.
    view->addEventListener([this](ScrollView* v, E e) {
        events.push_back(e);
        if (e == E::SCROLLING) v->scrollToPercentVertical(40, 0.5f, true);
    });
    // The jump's own scrolling event makes the handler ask for 40 %, and each step of that scroll
    // asks again. If a repeated request restarted the scroll, it would not be over within 40
    // frames.
    view->jumpToPercentVertical(10);
    frames(40);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_NEAR(view->getScrolledPercentVertical(), 40, 0.01);
}

TEST_F(ScrollViewTest, DraggingMovesTheContentAndRaisesEdgeEvents) {
    began(200, 200);
    moved(200, 260);
    moved(200, 300);
    EXPECT_TRUE(view->isDragging());
    // The content follows the finger one to one: 100 up from -700 gives -600.
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -600);
    ended(200, 300);
    events.clear();
    // Without bounce the drag stops at the top.
    began(200, 300);
    moved(200, 150);
    moved(200, 100);
    // Going down 200 from -600 would reach -800; the range stops it at -700.
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -700);
    EXPECT_GE(count(E::SCROLL_TO_TOP), 1u);
    ended(200, 100);
}

TEST_F(ScrollViewTest, BouncingBackFromBeyondAnEdge) {
    view->setBounceEnabled(true);
    began(200, 300);
    moved(200, 250);
    moved(200, 200);
    // With bounce the content may be pulled past its edge while the finger holds it. Letting go
    // reports the bounce once and brings it back.
    EXPECT_LT(view->getInnerContainerPosition().y, -700);
    events.clear();
    ended(200, 200);
    EXPECT_EQ(count(E::BOUNCE_TOP), 1u);
    frames(30);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -700);
}

TEST_F(ScrollViewTest, ADragOverAChildButtonTakesTheTouchOver) {
    auto b = Button::create();
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize({200, 100});
    b->setPosition({150, 850});  // inner space: 50..250, 800..900; on screen y 200..300
    std::vector<Widget::TouchEventType> ev;
    b->addTouchEventListener([&](Widget*, Widget::TouchEventType e) { ev.push_back(e); });
    view->addChild(b);
    // addChild puts the button into the inner container, yet the view counts it as its own child;
    // the container itself does not show up in the count.
    EXPECT_EQ(view->getChildrenCount(), 1u);
    EXPECT_EQ(b->getParent(), view->getInnerContainer().get());
    began(200, 250);
    moved(200, 253);  // below the drag threshold: still the button's
    EXPECT_TRUE(b->isHighlighted());
    moved(200, 290);
    EXPECT_TRUE(view->isDragging());
    EXPECT_FALSE(b->isHighlighted());
    ended(200, 290);
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev.back(), Widget::TouchEventType::CANCELED);
    // The button kept the first 3 units, and the content moves only by the step that passed the
    // threshold: 290 - 253 = 37.
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -700 + 37);
    // A tap without a drag still reaches it.
    ev.clear();
    // The button has moved up with the content and now covers y 237..337, so the same point still
    // hits it.
    tap(200, 250);
    EXPECT_EQ(ev.back(), Widget::TouchEventType::ENDED);
}

TEST_F(ScrollViewTest, CloneCopiesTheItemsInside) {
    auto item = Layout::create();
    item->setName("item");
    item->setContentSize({10, 10});
    view->addChild(item);
    auto copy = std::dynamic_pointer_cast<ScrollView>(view->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getInnerContainerSize(), Size(300, 1000));
    // Exactly one child: the copy has an inner container of its own, and the original's is not
    // added as an item.
    ASSERT_EQ(copy->getChildrenCount(), 1u);
    EXPECT_EQ(copy->getChildren()[0]->getName(), "item");
}
