/*
 * Shows a scroll position as a thumb moving along a bar. The view's scroll events go to setRange,
 * which places the thumb, while a separate touch listener calls showin when a touch begins inside
 * the view and showout when it ends. Both kinds of callback hold a weak reference, so the caller
 * has to keep the returned bar alive.
 */
#include "UI/component/ScrollBar.hpp"

#include <algorithm>

#include "engine/engine.hpp"

std::shared_ptr<ScrollBar> ScrollBar::create(const eng::ui::ScrollViewPtr& view) {
    auto b = std::make_shared<ScrollBar>();
    const std::string base = "CUI/brackenvale/UIbase/";
    b->ScrollBarbg = eng::Sprite::create(base + "ScrollBarbg.png");
    b->ScrollBarbg->setAnchorPoint({0.5f, 0});
    b->view = b->ScrollBarbg;
    b->ScrollBarpoint = eng::Sprite::create(base + "ScrollBarpoint.png");
    b->ScrollBarpoint->setAnchorPoint({0.5f, 0.5f});
    eng::Size bar = b->ScrollBarbg->getContentSize(), thumb = b->ScrollBarpoint->getContentSize();
    b->ScrollBarpoint->setPosition(bar.width / 2, bar.height - thumb.height);
    b->ScrollBarbg->addChild(b->ScrollBarpoint);
    b->scrollview = view;
    b->iscreate = false;
    if (view) b->setSize(view->getContentSize());
    std::weak_ptr<AbstractNode> self = b;
    if (view) {
        view->addEventListener([self](eng::ui::ScrollView* v, eng::ui::ScrollView::EventType) {
            auto s = self.lock();
            if (!s) return;
            float h = v->getInnerContainerSize().height;
            // The inner container moves to negative y, so the sign is turned: a position of -300
            // in a height of 1000 gives 0.3.
            if (h > 0) static_cast<ScrollBar&>(*s).setRange((0 - v->getInnerContainerPosition().y) / h);
        });
    }
    b->listener_ = eng::EventListenerTouchOneByOne::create();
    // The touch must still reach the scroll view underneath, or the list could not be dragged.
    b->listener_->setSwallowTouches(false);
    b->listener_->onTouchBegan = [self](eng::Touch& t) {
        auto s = self.lock();
        if (!s) return false;
        auto& bar = static_cast<ScrollBar&>(*s);
        if (!bar.scrollview) return false;
        eng::Vec2 p = bar.scrollview->convertToNodeSpace(t.getLocation());
        eng::Size vs = bar.scrollview->getContentSize();
        if (!eng::Rect(0, 0, vs.width, vs.height).containsPoint(p)) return false;
        bar.showin();
        return true;
    };
    b->listener_->onTouchEnded = [self](eng::Touch&) {
        if (auto s = self.lock()) static_cast<ScrollBar&>(*s).showout();
    };
    b->listener_->onTouchCancelled = [self](eng::Touch&) {
        if (auto s = self.lock()) static_cast<ScrollBar&>(*s).ScrollBarbg->setVisible(false);
    };
    eng::director().getEventDispatcher().addEventListenerWithSceneGraphPriority(b->listener_, b->ScrollBarbg.get());
    b->ScrollBarbg->setVisible(false);
    return b;
}

// The callbacks are cleared first, so they are gone even when no engine is left to remove the
// listener from.
ScrollBar::~ScrollBar() {
    if (listener_) {
        listener_->onTouchBegan = nullptr;
        listener_->onTouchEnded = nullptr;
        listener_->onTouchCancelled = nullptr;
        if (eng::Engine::hasCurrent()) eng::director().getEventDispatcher().removeEventListener(listener_);
    }
}

// The sprite is scaled, not resized: a bar 200 high beside a view of 600 gets scale 3, and the
// thumb, being its child, stretches with it.
void ScrollBar::setSize(eng::Size s) {
    float h = ScrollBarbg->getContentSize().height;
    if (h > 0) ScrollBarbg->setScaleY(s.height / h);
}

// For p 0.25, a bar of 200 and a thumb of 20, the scale is 2.5, so the thumb covers 50, a quarter
// of the bar.
void ScrollBar::setProportion(float p) {
    float th = ScrollBarpoint->getContentSize().height, bh = ScrollBarbg->getContentSize().height;
    if (th > 0) ScrollBarpoint->setScaleY(p * bh / th);
}

void ScrollBar::setRange(float r) {
    if (!iscreate) {
        iscreate = true;
        return;
    }
    float bh = ScrollBarbg->getContentSize().height, th = ScrollBarpoint->getContentSize().height;
    float y = r * bh + th;
    // Works in the bar's unscaled units. With a bar of 200 and a thumb of 20, 0.5 gives 120, while
    // 0.9 gives 200 and is held at 180.
    y = std::min(std::max(y, th), bh - th);
    ScrollBarpoint->setPosition(ScrollBarbg->getContentSize().width / 2, y);
}

void ScrollBar::showin() {
    // Cancels a fade-out still under way; otherwise its Hide would make the bar vanish during the
    // new touch.
    ScrollBarbg->stopAllActions();
    ScrollBarpoint->stopAllActions();
    ScrollBarpoint->runAction(eng::FadeIn::create(0.5));
    ScrollBarbg->runAction(eng::FadeIn::create(0.51));
    ScrollBarbg->setVisible(true);
}

void ScrollBar::showout() {
    ScrollBarpoint->runAction(eng::Sequence::make(eng::DelayTime::create(1), eng::FadeOut::create(1)));
    // Plain pointers are used because the bar owns the action that holds them, and shared ones
    // would form a cycle. The thumb's fade ends after 2 seconds and the bar's after 2.1, so the
    // thumb is done before the bar hides.
    eng::Sprite* bg = ScrollBarbg.get();
    eng::Sprite* thumb = ScrollBarpoint.get();
    ScrollBarbg->runAction(eng::Sequence::make(eng::DelayTime::create(1), eng::FadeOut::create(1.1), eng::Hide::create(),
                                               eng::CallFunc::create([bg, thumb] {
                                                   bg->stopAllActions();
                                                   thumb->stopAllActions();
                                               })));
}
