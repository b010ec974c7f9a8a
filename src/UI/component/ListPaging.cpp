/*
 * Connects finger gestures and an optional slider to a scrolling list. Each handler asks current()
 * for the list when it runs, so a change of tab needs no new attach, and a null answer does
 * nothing.
 */
#include "UI/component/ListPaging.hpp"

#include "engine/log.hpp"

namespace ListPaging {

void attach(eng::Node* over, CurrentList current, double reference, const eng::ui::SliderPtr& slider) {
    if (!over) return;
    // Held weakly so that the touch handlers do not keep the slider alive; once it is gone, the
    // percent is simply not shown.
    std::weak_ptr<eng::ui::Slider> weakSlider = slider;
    auto showPercent = [weakSlider](MyScrollView& list) {
        // The fraction is cut off, not rounded: 49.9 shows as 49.
        if (auto s = weakSlider.lock()) s->setPercent(int(list.getPercent()));
    };
    MyScrollView::MouseGame(
        over,
        [current](float, float) {
            eng::log("funBegan");
            if (MyScrollView* list = current()) list->setbMouse(true);
        },
        [current, reference, showPercent](float, float) {
            eng::log("funMoved");
            MyScrollView* list = current();
            if (!list) return;
            list->GetBeginPositionY(reference);
            list->setbMouse(true);
            showPercent(*list);
        },
        [current, showPercent](float, float) {
            eng::log("funEnded");
            MyScrollView* list = current();
            if (!list) return;
            list->setbMouse(false);
            showPercent(*list);
        });
    if (!slider) return;
    slider->addEventListener([current](eng::ui::Slider* s, eng::ui::Slider::EventType e) {
        if (e != eng::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) return;
        MyScrollView* list = current();
        if (!list) return;
        // Marked before scrolling, as a finger drag would mark it.
        list->setbMouse(true);
        list->scrollToPercentVertical(s->getPercent());
    });
}

}  // namespace ListPaging
