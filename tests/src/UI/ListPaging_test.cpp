// The drag paging of the menu screens' lists: a drag marks the list and counts
// the cells moved, the lift lets it settle, a slider mirrors the list and
// drives it, and a screen with tabs pages the list its getter answers.
#include "UI/component/ListPaging.hpp"

#include "UiGameFixture.hpp"

class ListPagingTest : public UiGameFixture {
protected:
    void SetUp() override {
        UiGameFixture::SetUp();
        frame = eng::ui::Layout::create();
        frame->setContentSize({300, 300});
        frame->setPosition(100, 100);
        uiLayer()->addChild(frame);
        for (auto* l : {&a, &b}) {
            auto view = eng::ui::ScrollView::create();
            view->setContentSize({300, 300});
            frame->addChild(view);
            auto cell = eng::ui::Layout::create();
            cell->setContentSize({300, 100});
            *l = MyScrollView::Createl();
            (*l)->IniterScroll(view, cell, 10, 2);
            (*l)->listViewEvent();
        }
        slider = eng::ui::Slider::create();
        slider->setContentSize({300, 20});
        slider->setPosition(250, 40);
        slider->setTouchEnabled(true);
        uiLayer()->addChild(slider);
        ListPaging::attach(frame.get(), [this] { return current; }, 300, slider);
        show(a);
    }
    // The list shown, as a tab shows its page.
    void show(const std::shared_ptr<MyScrollView>& l) {
        a->GetScrollView()->setVisible(l == a);
        b->GetScrollView()->setVisible(l == b);
        current = l.get();
    }
    eng::ui::WidgetPtr frame;
    std::shared_ptr<MyScrollView> a, b;
    MyScrollView* current = nullptr;
    eng::ui::SliderPtr slider;
};

TEST_F(ListPagingTest, ADragMarksTheListAndTheLiftLetsItSettleOnAWholeCell) {
    touchBegan(250, 250);
    EXPECT_TRUE(a->bMouse);
    for (int k = 1; k <= 21; ++k) {
        touchMoved(250, 250 + 10 * float(k));
        frames(1);
    }
    EXPECT_TRUE(a->bMouse);
    EXPECT_EQ(a->longs, 2) << "210 pixels of 100-pixel cells";
    touchEnded(250, 460);
    EXPECT_FALSE(a->bMouse);
    EXPECT_EQ(slider->getPercent(), int(a->getPercent()));
    seconds(1);
    EXPECT_NEAR(a->GetScrollView()->getScrolledPercentVertical(), a->starItemy * 2, 0.5);
    EXPECT_FALSE(b->bMouse) << "only the list the getter answers is paged";
}

TEST_F(ListPagingTest, TheSliderDrivesTheListItAnswers) {
    show(b);
    touchBegan(250, 40);  // the slider's middle
    touchEnded(250, 40);
    EXPECT_EQ(slider->getPercent(), 50);
    seconds(0.6);
    EXPECT_NEAR(b->GetScrollView()->getScrolledPercentVertical(), 50, 0.5);
    EXPECT_FLOAT_EQ(a->GetScrollView()->getScrolledPercentVertical(), 0);
    EXPECT_TRUE(b->bMouse) << "the slider keeps the list marked until a finger lifts from the list";
    touchBegan(250, 250);
    touchEnded(250, 250);
    EXPECT_FALSE(b->bMouse);
    // Without a list the gestures page nothing.
    current = nullptr;
    touchBegan(250, 250);
    touchMoved(250, 300);
    touchEnded(250, 300);
}
