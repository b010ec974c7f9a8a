/*
 * Scrolls an inner layout behind a clipped window, by finger, by glide or by request. Touches come
 * directly or from a child widget through interceptTouchEvent, and both routes feed handlePress,
 * handleMove and handleRelease. Requested scrolls, glides and bounces share the one auto_ record,
 * which update advances frame by frame. These paths all move the container through
 * moveContainerTo, which raises the events. In bounds, the container offset runs from minX or
 * minY, zero or negative, up to 0, and y at minY shows the top of the content.
 */
#include "engine/ui/scroll_view.hpp"

#include <cmath>

#include "engine/director.hpp"

namespace eng::ui {

namespace {
constexpr float kEps = 0.01f;
// Distance a finger must travel before the view takes a touch over from a child.
constexpr float kDragThreshold = 7;
// The glide after a release: how far the last speed carries, and for how long.
constexpr float kGlideCarry = 0.25f;
constexpr float kGlideTime = 0.6f;
constexpr float kGlideMinSpeed = 80;
constexpr float kBounceBackTime = 0.3f;
// Fast start, slow finish: 0 gives 0, 1 gives 1, and 0.5 already gives about 0.97.
float quintOut(float t) {
    float u = t - 1;
    return u * u * u * u * u + 1;
}
}  // namespace

std::shared_ptr<ScrollView> ScrollView::create() { return makeNode<ScrollView>(); }

ScrollView::ScrollView() {
    clipping_ = true;
    inner_ = Layout::create();
    inner_->setAnchorPoint({0, 0});
    // The Node version is needed because this class's own addChild forwards to inner_, which would
    // make the container its own child.
    Node::addChild(inner_, 1);
    setTouchEnabled(true);
}

void ScrollView::onEnter() {
    Layout::onEnter();
    scheduleUpdate();
}

// A view 100 wide over content 300 wide gives -200. Content that fits gives 0 and leaves no room
// to scroll on that axis.
float ScrollView::minX() const { return std::min(0.0f, getContentSize().width - inner_->getContentSize().width); }
float ScrollView::minY() const { return std::min(0.0f, getContentSize().height - inner_->getContentSize().height); }

void ScrollView::onSizeChanged() {
    // Keep the inner container at least as large as the view.
    Size in = inner_->getContentSize();
    Size v = getContentSize();
    // Passing the current size back is enough, since setInnerContainerSize raises each side to
    // that of the view.
    if (in.width < v.width || in.height < v.height) setInnerContainerSize(in);
}

void ScrollView::setInnerContainerSize(Size s) {
    Size v = getContentSize();
    Size old = inner_->getContentSize();
    Size n(std::max(s.width, v.width), std::max(s.height, v.height));
    // Must precede the clamp below, because minX and minY read the new size.
    inner_->setContentSize(n);
    // The top of the content keeps its place: move by the change of height.
    Vec2 p = inner_->getPosition();
    // If the height grows from 200 to 300, y drops by 100 and the top edge, y plus height, stays
    // put.
    p.y += old.height - n.height;
    // A container without a size has no top to keep, so its top edge is laid on the view's: a view
    // 100 high with content 300 high starts at -200.
    if (old == Size()) p = {0, v.height - n.height};
    moveContainerTo(clampToBounds(p));
}

Size ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }
// The position is taken as given, without a clamp, and a running automatic scroll goes on from its
// own path at the next update.
void ScrollView::setInnerContainerPosition(Vec2 p) { moveContainerTo(p); }
Vec2 ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

// Child calls are forwarded to the container, so that the content moves with it and callers never
// meet the container among the children.
void ScrollView::addChild(const NodePtr& c) { inner_->addChild(c); }
void ScrollView::addChild(const NodePtr& c, int z) { inner_->addChild(c, z); }
void ScrollView::addChild(const NodePtr& c, int z, int tag) { inner_->addChild(c, z, tag); }
void ScrollView::addChild(const NodePtr& c, int z, const std::string& name) { inner_->addChild(c, z, name); }
void ScrollView::removeAllChildren() { inner_->removeAllChildren(); }
const std::vector<NodePtr>& ScrollView::getChildren() const { return inner_->getChildren(); }
size_t ScrollView::getChildrenCount() const { return inner_->getChildrenCount(); }
NodePtr ScrollView::getChildByName(const std::string& name) const { return inner_->getChildByName(name); }
NodePtr ScrollView::getChildByTag(int tag) const { return inner_->getChildByTag(tag); }

Vec2 ScrollView::clampToBounds(Vec2 p) const {
    return {std::clamp(p.x, minX(), 0.0f), std::clamp(p.y, minY(), 0.0f)};
}

// Percentages count from the left and from the top. The vertical one is inverted because y grows
// upwards: with minY at -200, 0 gives -200, 25 gives -150 and 100 gives 0. An axis that is not
// asked for keeps its position.
Vec2 ScrollView::targetForPercent(Vec2 pc, bool useX, bool useY) const {
    Vec2 cur = inner_->getPosition();
    Vec2 t = cur;
    if (useX) t.x = minX() * std::clamp(pc.x, 0.0f, 100.0f) / 100.0f;
    if (useY) t.y = minY() * (1 - std::clamp(pc.y, 0.0f, 100.0f) / 100.0f);
    return t;
}

void ScrollView::startAutoScroll(Vec2 target, float seconds, bool attenuated) {
    // Asking again for the target already being approached changes nothing, so repeated requests
    // do not restart the easing.
    if (auto_.active && std::abs(auto_.target.x - target.x) < kEps && std::abs(auto_.target.y - target.y) < kEps)
        return;
    Vec2 cur = inner_->getPosition();
    if (std::abs(cur.x - target.x) < kEps && std::abs(cur.y - target.y) < kEps) {
        // Already there: nothing to run (a request from the last step's event ends here).
        auto_.active = false;
        moveContainerTo(target);
        return;
    }
    if (seconds <= 0) {
        // Cleared before the move, so that a scroll started by a listener during the move's events
        // stays active.
        auto_.active = false;
        moveContainerTo(target);
        return;
    }
    auto_.active = true;
    auto_.start = cur;
    auto_.target = target;
    auto_.duration = seconds;
    auto_.elapsed = 0;
    auto_.attenuated = attenuated;
}

void ScrollView::stopAutoScroll() { auto_.active = false; }

void ScrollView::scrollToPercentVertical(float p, float s, bool a) { startAutoScroll(targetForPercent({0, p}, false, true), s, a); }
void ScrollView::scrollToPercentHorizontal(float p, float s, bool a) { startAutoScroll(targetForPercent({p, 0}, true, false), s, a); }
void ScrollView::scrollToPercentBothDirection(Vec2 p, float s, bool a) { startAutoScroll(targetForPercent(p, true, true), s, a); }
void ScrollView::scrollToTop(float s, bool a) { scrollToPercentVertical(0, s, a); }
void ScrollView::scrollToBottom(float s, bool a) { scrollToPercentVertical(100, s, a); }
void ScrollView::scrollToLeft(float s, bool a) { scrollToPercentHorizontal(0, s, a); }
void ScrollView::scrollToRight(float s, bool a) { scrollToPercentHorizontal(100, s, a); }

void ScrollView::jumpToPercentVertical(float p) {
    auto_.active = false;
    moveContainerTo(targetForPercent({0, p}, false, true));
}
void ScrollView::jumpToPercentHorizontal(float p) {
    auto_.active = false;
    moveContainerTo(targetForPercent({p, 0}, true, false));
}
void ScrollView::jumpToPercentBothDirection(Vec2 p) {
    auto_.active = false;
    moveContainerTo(targetForPercent(p, true, true));
}
void ScrollView::jumpToTop() { jumpToPercentVertical(0); }
void ScrollView::jumpToBottom() { jumpToPercentVertical(100); }
void ScrollView::jumpToLeft() { jumpToPercentHorizontal(0); }
void ScrollView::jumpToRight() { jumpToPercentHorizontal(100); }

float ScrollView::getScrolledPercentVertical() const {
    float m = minY();
    // The inverse of targetForPercent: with minY at -200, a y of -150 gives 25. The test also
    // avoids dividing by zero when the content fits. Positions beyond an edge give values outside
    // 0 to 100.
    return m < 0 ? (1 - inner_->getPositionY() / m) * 100 : 0;
}
float ScrollView::getScrolledPercentHorizontal() const {
    float m = minX();
    return m < 0 ? inner_->getPositionX() / m * 100 : 0;
}

void ScrollView::emit(EventType e) {
    auto l = listener_cb_;
    if (l) l(this, e);
}

void ScrollView::moveContainerTo(Vec2 p) {
    Vec2 old = inner_->getPosition();
    if (old == p) return;
    inner_->setPosition(p);
    // A listener may drop the last outside reference to the view, so it is held until the
    // remaining events are sent.
    auto keep = weak_from_this().lock();
    emit(EventType::SCROLLING);
    // The edges the container stands at (or beyond) after this move.
    Vec2 q = inner_->getPosition();
    bool v = dir_ == Direction::VERTICAL || dir_ == Direction::BOTH;
    bool h = dir_ == Direction::HORIZONTAL || dir_ == Direction::BOTH;
    // When the content just fits, minY is 0, and arriving at 0 reports both top and bottom.
    if (v && q.y <= minY() + kEps) emit(EventType::SCROLL_TO_TOP);
    if (v && q.y >= -kEps) emit(EventType::SCROLL_TO_BOTTOM);
    if (h && q.x >= -kEps) emit(EventType::SCROLL_TO_LEFT);
    if (h && q.x <= minX() + kEps) emit(EventType::SCROLL_TO_RIGHT);
}

void ScrollView::update(float dt) {
    // The clock also runs without an automatic scroll, because handleMove stamps its samples with
    // it.
    clock_ += dt;
    if (!auto_.active) return;
    auto_.elapsed += dt;
    // A hair of slack: frame times do not add up to the duration exactly.
    float f = auto_.elapsed + 1e-4f >= auto_.duration ? 1 : auto_.elapsed / auto_.duration;
    float e = auto_.attenuated ? quintOut(f) : f;
    Vec2 p = auto_.start + (auto_.target - auto_.start) * e;
    if (f >= 1) {
        // The last step lands on the target exactly, and the scroll is marked finished before the
        // move so that a listener can start the next one.
        p = auto_.target;
        auto_.active = false;
    }
    moveContainerTo(p);
}

void ScrollView::handlePress(Vec2 world) {
    pressed_ = true;
    dragging_ = false;
    dragDistance_ = 0;
    lastTouch_ = world;
    samples_.clear();
    auto_.active = false;
}

void ScrollView::handleMove(Vec2 world) {
    if (!pressed_) return;
    Vec2 d = world - lastTouch_;
    lastTouch_ = world;
    // Travel across the scroll direction is dropped before it is counted, so a sideways swipe on a
    // vertical view never becomes a drag.
    if (dir_ == Direction::VERTICAL) d.x = 0;
    else if (dir_ == Direction::HORIZONTAL) d.y = 0;
    else if (dir_ == Direction::NONE) d = {};
    // This adds up the path, not the displacement: 4 up and 4 down make 8, which passes the
    // threshold of 7.
    dragDistance_ += d.length();
    if (dragDistance_ > kDragThreshold) dragging_ = true;
    if (!dragging_) return;
    samples_.push_back({d, clock_});
    Vec2 p = inner_->getPosition() + d;
    if (bounce_) {
        // Beyond an edge the content follows the finger at half speed.
        Vec2 c = clampToBounds(inner_->getPosition());
        // A nonzero component means the container is past that edge, and its product with d is
        // positive only when the finger pulls further out. At y 10, a step of 6 moves it by 3,
        // while a step of -6 counts in full.
        Vec2 out = inner_->getPosition() - c;
        if ((out.x != 0 && d.x * out.x > 0)) p.x = inner_->getPositionX() + d.x * 0.5f;
        if ((out.y != 0 && d.y * out.y > 0)) p.y = inner_->getPositionY() + d.y * 0.5f;
    } else {
        p = clampToBounds(p);
    }
    moveContainerTo(p);
}

void ScrollView::handleRelease() {
    if (!pressed_) return;
    pressed_ = false;
    bool wasDragging = dragging_;
    dragging_ = false;
    Vec2 pos = inner_->getPosition();
    Vec2 c = clampToBounds(pos);
    // Returning from beyond an edge takes precedence over a glide, and happens even with inertia
    // off.
    if (c.x != pos.x || c.y != pos.y) {
        auto keep = weak_from_this().lock();
        if (pos.y < c.y) emit(EventType::BOUNCE_TOP);
        if (pos.y > c.y) emit(EventType::BOUNCE_BOTTOM);
        if (pos.x > c.x) emit(EventType::BOUNCE_LEFT);
        if (pos.x < c.x) emit(EventType::BOUNCE_RIGHT);
        startAutoScroll(c, kBounceBackTime, true);
        return;
    }
    if (!wasDragging || !inertia_) return;
    // Speed over the moves of the last 0.1 s.
    Vec2 sum;
    float first = clock_;
    for (auto& s : samples_)
        if (clock_ - s.time <= 0.1f) {
            sum += s.delta;
            first = std::min(first, s.time);
        }
    // The floor of one sixtieth of a second prevents a division by zero when the samples carry the
    // current time. A path of 30 over 0.05 s gives a speed of 600, and so a glide of 150 before
    // the clamp.
    float span = std::max(clock_ - first, 1.0f / 60.0f);
    Vec2 v = sum * (1.0f / span);
    // A finger that rests for more than 0.1 s before lifting leaves no recent samples, so the
    // speed is 0 and no glide starts.
    if (v.length() < kGlideMinSpeed) return;
    startAutoScroll(clampToBounds(pos + v * kGlideCarry), kGlideTime, true);
}

bool ScrollView::onTouchBegan(Touch& t) {
    if (!Widget::onTouchBegan(t)) return false;
    handlePress(t.getLocation());
    return true;
}
void ScrollView::onTouchMoved(Touch& t) {
    if (!touching_) return;
    Widget::onTouchMoved(t);
    handleMove(t.getLocation());
}
void ScrollView::onTouchEnded(Touch& t) {
    // Tested before the base call, which clears touching_.
    if (!touching_) return;
    Widget::onTouchEnded(t);
    handleRelease();
}
void ScrollView::onTouchCancelled(Touch& t) {
    if (!touching_) return;
    Widget::onTouchCancelled(t);
    handleRelease();
}

// Follows a touch that a descendant widget has taken. Once the travel counts as a drag, the sender
// is asked to give the touch up. The event then goes on to outer widgets with the same sender.
void ScrollView::interceptTouchEvent(TouchEventType e, Widget* sender, Touch& t) {
    if (sender == this) return;
    switch (e) {
        case TouchEventType::BEGAN: handlePress(t.getLocation()); break;
        case TouchEventType::MOVED:
            handleMove(t.getLocation());
            if (dragging_) sender->releaseTouchToScroll();
            break;
        default: handleRelease(); break;
    }
    Widget::interceptTouchEvent(e, sender, t);
}

WidgetPtr ScrollView::createCloneInstance() const { return makeNode<ScrollView>(); }

void ScrollView::copySpecialProperties(const Widget& w) {
    Layout::copySpecialProperties(w);
    auto& s = static_cast<const ScrollView&>(w);
    dir_ = s.dir_;
    bounce_ = s.bounce_;
    inertia_ = s.inertia_;
    listener_cb_ = s.listener_cb_;
    // Set on the container directly, so that cloning raises no scroll events although the listener
    // is already copied.
    inner_->setContentSize(s.inner_->getContentSize());
    inner_->setPosition(s.inner_->getPosition());
}

void ScrollView::copyClonedChildren(const Widget& src) {
    auto& s = static_cast<const ScrollView&>(src);
    // The content lives in the container, whereas the base version walks the direct children and
    // would clone the container as well. Nodes that are not widgets are left out.
    for (auto& c : s.inner_->getChildren())
        if (auto* w = dynamic_cast<Widget*>(c.get())) inner_->addChild(w->clone(), w->getLocalZOrder());
}

}  // namespace eng::ui
