/*
 * Moves a scroll view of equal-sized items by whole item steps. IniterScroll stores the view and
 * the template's size, fills the list and works out starItemy, the percentage of the scroll range
 * that one item takes. GetBeginPositionY turns the distance the first item has moved into longs,
 * the number of steps. The SCROLLING handler set by listViewEvent then scrolls to starItemy times
 * longs unless bMouse is set. listViewEvent needs a stored view, so it comes after IniterScroll.
 */
#include "UI/component/MyScrollView.hpp"

#include <cmath>

#include "GameEngineHelper.hpp"
#include "engine/engine.hpp"

using SV = eng::ui::ScrollView;

std::shared_ptr<MyScrollView> MyScrollView::Createl() { return std::make_shared<MyScrollView>(); }

eng::ui::ScrollViewPtr MyScrollView::SetMode(const eng::ui::ScrollViewPtr& view, int m, int count, bool setSize) {
    if (!view) return view;
    if (m == 1) view->setDirection(SV::Direction::HORIZONTAL);
    else if (m == 2) view->setDirection(SV::Direction::VERTICAL);
    else if (m == 3) view->setDirection(SV::Direction::BOTH);
    if (setSize) {
        if (m == 1) view->setInnerContainerSize({width * float(count), 0});
        else if (m == 2) view->setInnerContainerSize({0, height * float(count)});
        else if (m == 3) view->setInnerContainerSize({width, height});
    }
    return view;
}

// Positions are counted from 1, as in FillFn and setScrollVPosition. The widget is passed from
// inside ListScroll, so fn must not resize that vector.
void MyScrollView::setListScroll(const std::function<void(const eng::ui::WidgetPtr&, int)>& fn) {
    for (size_t i = 0; i < ListScroll.size(); ++i) fn(ListScroll[i], int(i) + 1);
}

void MyScrollView::scrollToPercentVertical(double p) {
    if (ScrollView) ScrollView->scrollToPercentVertical(float(p), 0.5f, true);
}
void MyScrollView::scrollToPercentHorizontal(double p) {
    if (ScrollView) ScrollView->scrollToPercentHorizontal(float(p), 0.5f, true);
}

// An item's own position is fixed inside the inner container; its world position shifts as the
// list scrolls, and GetBeginPositionY measures that shift.
eng::Vec2 MyScrollView::firstItemWorld() const {
    if (ListScroll.empty()) return {};
    auto& item = ListScroll.front();
    eng::Node* parent = item->getParent();
    return parent ? parent->convertToWorldSpace(item->getPosition()) : item->getPosition();
}

void MyScrollView::Percent(double coordinate) {
    if (ListScroll.empty() || height == 0) return;
    starItemy = std::ceil((firstItemWorld().y - coordinate) / height);
}

eng::NodePtr MyScrollView::MouseListener(eng::Node* node, std::function<bool(eng::Touch&)> began,
                                         std::function<void(eng::Touch&)> moved, std::function<void(eng::Touch&)> ended) {
    eng::Size size = node ? node->getContentSize() : eng::director().getWinSize();
    return GAMEENGINEHELPER::touchLayer(size, {0, 0}, std::move(began), std::move(moved), std::move(ended));
}

void MyScrollView::MouseGame(eng::Node* node, PointFn began, PointFn moved, PointFn ended) {
    if (!node) return;
    auto layer = MouseListener(
        node,
        [began](eng::Touch& t) {
            // The wrapper returns true whatever the callback does, so the moves and the end of the
            // same touch are delivered too.
            if (began) began(t.getLocation().x, t.getLocation().y);
            return true;
        },
        [moved](eng::Touch& t) { if (moved) moved(t.getLocation().x, t.getLocation().y); },
        [ended](eng::Touch& t) { if (ended) ended(t.getLocation().x, t.getLocation().y); });
    node->addChild(layer, 50);
}

// Mode 1 takes the visible width as itemSize times ratio: ten items of 100 with ratio 4 leave 1000
// - 400 = 600 to scroll, so one item is 16.67 percent. Mode 2 uses height and the view's own sizes
// and does not read the arguments. With nothing left to scroll the step is 0, which avoids a zero
// divisor.
double MyScrollView::setPercent(float itemSize, float ratio) {
    if (!ScrollView) return starItemy;
    if (mode == 1) {
        double d = double(ScrollView->getInnerContainerSize().width) - double(itemSize) * ratio;
        starItemy = d > 0 ? itemSize / d * 100 : 0;
    } else if (mode == 2) {
        double inner = ScrollView->getInnerContainerSize().height, view = ScrollView->getContentSize().height;
        starItemy = inner > view ? height / (inner - view) * 100 : 0;
    }
    return starItemy;
}

// Measures from START once one is recorded, otherwise from base. In mode 1 with width 100, base
// 400 and the first item at 170, the distance is 230, so 2.3 goes to the rounding and the result
// is kept in longs for the next snap.
int MyScrollView::GetBeginPositionY(double base) {
    if (ListScroll.empty()) return 0;
    double r = START > 0 ? START : base;
    eng::Vec2 w = firstItemWorld();
    double d = mode == 1 ? w.x - r : mode == 2 ? w.y - r : 0;
    double size = mode == 1 ? width : mode == 2 ? height : 0;
    // A template of no size moves by no item.
    double p = size > 0 ? std::abs(d) / size : 0;
    longs = GAMEENGINEHELPER::Algorithms_Rounded(p);
    GAMEENGINEHELPER::Debugprint("GetBeginPositionY", longs, mode, w.y, START);
    return longs;
}

// Items count from 1: item 3 stores longs 2 and scrolls to twice starItemy. A missing, zero or
// negative number resets longs and returns false without scrolling.
bool MyScrollView::setScrollVPosition(std::optional<int> n) {
    if (!n || *n <= 0) {
        longs = 0;
        return false;
    }
    longs = *n - 1;
    if (mode == 1) scrollToPercentHorizontal(starItemy * longs);
    else if (mode == 2) scrollToPercentVertical(starItemy * longs);
    return true;
}

void MyScrollView::jumpToPercent(int n) {
    if (n == 0 || !ScrollView) return;
    longs = n - 1;
    if (mode == 1) ScrollView->jumpToPercentHorizontal(float(starItemy * longs));
    else if (mode == 2) ScrollView->jumpToPercentVertical(float(starItemy * longs));
}

void MyScrollView::listViewEvent() {
    eng::log("MyScrollView:listViewEvent()");
    if (!ScrollView) return;
    snap_ = 0;
    // The view keeps the handler and this object keeps the view, so a strong capture would form a
    // cycle and neither would be freed.
    std::weak_ptr<MyScrollView> self = weak_from_this();
    ScrollView->addEventListener([self](SV*, SV::EventType e) {
        auto s = self.lock();
        if (!s) return;
        switch (e) {
            case SV::EventType::SCROLL_TO_TOP:
                eng::log("SCROLL_TO_START>>");
                // Records where the first item rests as the zero point for GetBeginPositionY.
                // During AgainAllChildren bAgain is false, and START returns to 0 so that base is
                // used.
                if (s->bAgain) {
                    if (!s->ListScroll.empty()) s->START = s->mode == 1 ? s->firstItemWorld().x : s->firstItemWorld().y;
                } else {
                    s->START = 0;
                }
                break;
            case SV::EventType::SCROLLING:
                s->bBegin = s->bend = false;
                if (s->funcVisi) {
                    s->funcVisi("Left", false);
                    s->funcVisi("Right", false);
                }
                // With bMouse off, a scrolling event aims the view at the boundary for longs, so
                // longs must be up to date before bMouse is cleared. With bMouse on, snap_ and the
                // slider keep their last value.
                if (!s->bMouse) {
                    s->snap_ = s->starItemy * s->longs;
                    if (s->mode == 1) s->scrollToPercentHorizontal(s->snap_);
                    else if (s->mode == 2) s->scrollToPercentVertical(s->snap_);
                }
                if (s->Slider) s->Slider->setPercent(int(s->snap_));
                break;
            case SV::EventType::SCROLL_TO_LEFT:
                eng::log("scrollToLeft");
                s->bBegin = true;
                if (s->funcVisi) s->funcVisi("Left", true);
                break;
            case SV::EventType::SCROLL_TO_RIGHT:
                eng::log("scrollToRight");
                s->bend = true;
                if (s->funcVisi) s->funcVisi("Right", true);
                break;
            case SV::EventType::SCROLL_TO_BOTTOM: eng::log("SCROLL_TO_BOTTOM"); break;
            case SV::EventType::BOUNCE_TOP: eng::log("bounceTop"); break;
            case SV::EventType::BOUNCE_BOTTOM: eng::log("bounceBottom"); break;
            case SV::EventType::BOUNCE_LEFT: eng::log("bounceLeft"); break;
            case SV::EventType::BOUNCE_RIGHT: eng::log("bounceRight"); break;
        }
    });
}

// Clears the slider and bMouse along with the list, so setSlider and setbMouse belong after this
// call. The old widgets are not taken out of the view here.
void MyScrollView::Initer(const eng::ui::ScrollViewPtr& view, const eng::ui::WidgetPtr& templ, int m) {
    ScrollView = view;
    ListScroll.clear();
    width = templ ? templ->getContentSize().width : 0;
    height = templ ? templ->getContentSize().height : 0;
    mode = m;
    bMouse = false;
    longs = 0;
    START = 0;
    bAgain = true;
    bBegin = bend = false;
    Slider.reset();
}

// Mode 2 counts down from the top because y grows upward: with height 50 and an inner height of
// 500, item 1 sits at 450 and item 10 at 0.
void MyScrollView::place(const eng::ui::WidgetPtr& item, int i) const {
    if (mode == 1) item->setPosition(width * float(i - 1), 0);
    else if (mode == 2) item->setPosition(0, ScrollView->getInnerContainerSize().height - height * float(i));
    else if (mode == 3) item->setPosition(width, height);
}

void MyScrollView::recomputePercent() {
    if (mode == 1 && width > 0) setPercent(width, ScrollView->getContentSize().width / width);
    else if (mode == 2 && height > 0) setPercent(height, ScrollView->getContentSize().height / height);
}

eng::ui::ScrollViewPtr MyScrollView::IniterScroll(const eng::ui::ScrollViewPtr& view, const eng::ui::WidgetPtr& templ,
                                                  int count, int m, FillFn fill) {
    Initer(view, templ, m);
    if (!view || !templ) return view;
    // Has to follow Initer, which stores the sizes multiplied here, and precede the loop, where
    // place reads the inner height.
    SetMode(view, m, count, true);
    for (int i = 1; i <= count; ++i) {
        auto item = templ->clone();
        if (fill) fill(item, i, count);
        ListScroll.push_back(item);
        view->addChild(item);
        place(item, i);
    }
    recomputePercent();
    GAMEENGINEHELPER::Debugprint("IniterScroll", count, width, height, starItemy);
    return view;
}

void MyScrollView::setInnerContainerSize(float size, int count) {
    if (ScrollView) ScrollView->setInnerContainerSize({size * float(count), 0});
}

void MyScrollView::setchangInnerContainerSize(float size, int count, float ratio) {
    setInnerContainerSize(size, count);
    setPercent(size, ratio);
}

void MyScrollView::setTouchEnabled(bool on) {
    if (ScrollView) ScrollView->setTouchEnabled(on);
}

// ListScroll is left alone and still holds the widgets, so they can be put back through
// AgainAllChildren.
void MyScrollView::removeAllChildren() {
    if (ScrollView) ScrollView->removeAllChildren();
}

void MyScrollView::AgainAllChildren(std::vector<eng::ui::WidgetPtr> items) {
    // Held false until the items are placed, so that a SCROLL_TO_TOP event raised by the resizing
    // cannot record START from a half-built list.
    bAgain = false;
    ListScroll = std::move(items);
    START = 0;
    if (ScrollView) {
        int n = int(ListScroll.size());
        if (mode == 1) ScrollView->setInnerContainerSize({width * float(n), 0});
        else if (mode == 2) ScrollView->setInnerContainerSize({0, height * float(n)});
        for (int i = 1; i <= n; ++i) {
            auto& item = ListScroll[size_t(i - 1)];
            if (!item->getParent()) ScrollView->addChild(item);
            place(item, i);
        }
        recomputePercent();
    }
    bAgain = true;
}
