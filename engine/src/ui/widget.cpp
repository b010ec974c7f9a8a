/*
 * Turns touches into press state, notices to parents and callbacks, and provides cloning and tree
 * search. The touch listener forwards to four onTouch methods: the first decides whether the
 * widget takes the touch and sets touching_, and the other three return at once without that flag.
 * At each stage the nearest parent widget hears of the touch before the widget's own callback
 * runs, which lets a scrolling ancestor react first. Cloning makes an empty instance, copies its
 * properties and then its children, with hooks for subclasses.
 */
#include "engine/ui/widget.hpp"

#include <deque>

#include "engine/engine.hpp"
#include "engine/render.hpp"
#include "engine/ui/draw_util.hpp"
#include "engine/ui/widgets.hpp"

namespace eng::ui {

std::shared_ptr<Widget> Widget::create() { return makeNode<Widget>(); }

Widget::Widget() { setAnchorPoint({0.5f, 0.5f}); }

Widget::~Widget() {
    // The callbacks capture a raw this, so they are cleared in case the listener outlives the
    // widget. The dispatcher is reached only while an engine exists, as a widget may be destroyed
    // after it.
    if (listener_) {
        listener_->onTouchBegan = nullptr;
        listener_->onTouchMoved = nullptr;
        listener_->onTouchEnded = nullptr;
        listener_->onTouchCancelled = nullptr;
        listener_->setEnabled(false);
        if (Engine::hasCurrent()) director().getEventDispatcher().removeEventListener(listener_);
    }
}

void Widget::setTouchEnabled(bool on) {
    // Without this return, a second call with true would register another listener and lose track
    // of the first.
    if (on == touchEnabled_) return;
    touchEnabled_ = on;
    auto& d = director().getEventDispatcher();
    if (on) {
        listener_ = EventListenerTouchOneByOne::create();
        // setSwallowTouches may have been called while there was no listener, so the stored value
        // is applied here.
        listener_->setSwallowTouches(swallow_);
        listener_->onTouchBegan = [this](Touch& t) { return onTouchBegan(t); };
        listener_->onTouchMoved = [this](Touch& t) { onTouchMoved(t); };
        listener_->onTouchEnded = [this](Touch& t) { onTouchEnded(t); };
        listener_->onTouchCancelled = [this](Touch& t) { onTouchCancelled(t); };
        d.addEventListenerWithSceneGraphPriority(listener_, this);
    } else if (listener_) {
        d.removeEventListener(listener_);
        listener_.reset();
        // With touching_ cleared, later events of a touch in progress are ignored.
        touching_ = false;
        highlighted_ = false;
    }
}

void Widget::setSwallowTouches(bool s) {
    swallow_ = s;
    if (listener_) listener_->setSwallowTouches(s);
}

void Widget::setEnabled(bool e) {
    enabled_ = e;
    onPressStateChanged();
}

void Widget::setBright(bool b) {
    bright_ = b;
    onPressStateChanged();
}

void Widget::setHighlighted(bool h) {
    if (h == highlighted_) return;
    highlighted_ = h;
    onPressStateChanged();
}

bool Widget::hitTest(Vec2 world) const {
    Vec2 p = convertToNodeSpace(world);
    Size s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(p);
}

// A child scrolled out of a clipping layout is not seen but still has its box, so the point must
// lie inside each clipping ancestor as well.
bool Widget::isClippingParentContainsPoint(Vec2 world) const {
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* l = dynamic_cast<Layout*>(n);
        if (l && l->isClippingEnabled()) {
            Vec2 p = l->convertToNodeSpace(world);
            Size s = l->getContentSize();
            if (!Rect(0, 0, s.width, s.height).containsPoint(p)) return false;
        }
    }
    return true;
}

Widget* Widget::parentWidget() const {
    // Plain nodes in between are skipped, so a widget may sit several levels below its parent
    // widget.
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* w = dynamic_cast<Widget*>(n)) return w;
    return nullptr;
}

bool Widget::onTouchBegan(Touch& t) {
    if (!isRunning() || !isVisibleInTree() || !enabled_ || !touchEnabled_) return false;
    Vec2 p = t.getLocation();
    if (!hitTest(p) || !isClippingParentContainsPoint(p)) return false;
    // The parent or a callback may drop the last outside reference to this widget, so it is held
    // until the method returns.
    auto keep = weak_from_this().lock();
    beganPos_ = movePos_ = p;
    stolen_ = false;
    touching_ = true;
    setHighlighted(true);
    if (propagate_)
        if (auto* pw = parentWidget()) pw->interceptTouchEvent(TouchEventType::BEGAN, this, t);
    dispatchTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch& t) {
    if (!touching_) return;
    auto keep = weak_from_this().lock();
    movePos_ = t.getLocation();
    // Sliding off the widget drops the highlight and sliding back restores it. Once stolen_ is
    // set, the highlight is no longer recomputed.
    if (!stolen_) setHighlighted(hitTest(movePos_) && isClippingParentContainsPoint(movePos_));
    if (propagate_)
        if (auto* pw = parentWidget()) pw->interceptTouchEvent(TouchEventType::MOVED, this, t);
    dispatchTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch& t) {
    if (!touching_) return;
    auto keep = weak_from_this().lock();
    endPos_ = t.getLocation();
    // Cleared first, so that a nested end or cancel caused by the calls below returns at once.
    touching_ = false;
    if (propagate_)
        if (auto* pw = parentWidget()) pw->interceptTouchEvent(TouchEventType::ENDED, this, t);
    // Read after the parent's turn, so that a touch it takes over ends as CANCELED, and before
    // setHighlighted clears the flag. A finger lifted outside the widget also gives CANCELED.
    bool released = highlighted_ && !stolen_;
    setHighlighted(false);
    dispatchTouchEvent(released ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch& t) {
    if (!touching_) return;
    auto keep = weak_from_this().lock();
    touching_ = false;
    if (propagate_)
        if (auto* pw = parentWidget()) pw->interceptTouchEvent(TouchEventType::CANCELED, this, t);
    setHighlighted(false);
    dispatchTouchEvent(TouchEventType::CANCELED);
}

// Hands the event up the chain with the original sender, until a widget with propagate_ off stops
// it.
void Widget::interceptTouchEvent(TouchEventType e, Widget* sender, Touch& t) {
    if (!propagate_) return;
    if (auto* pw = parentWidget()) pw->interceptTouchEvent(e, sender, t);
}

void Widget::dispatchTouchEvent(TouchEventType e) {
    // Copies: a callback may replace the listeners or destroy the widget's owner.
    auto cb = touchCb_;
    auto click = clickCb_;
    if (cb) cb(this, e);
    if (e == TouchEventType::ENDED && click) click(this);
}

void Widget::setContentSize(Size s) {
    // Code that must not trigger onSizeChanged calls this Node version directly.
    Node::setContentSize(s);
    onSizeChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) { ignoreSize_ = ignore; }

void Widget::visit(Renderer& r, const Affine& parentToWorld) {
    if (!isVisible()) return;
    Node::visit(r, parentToWorld);
}

WidgetPtr Widget::createCloneInstance() const { return Widget::create(); }

void Widget::copyProperties(const Widget& src) {
    setName(src.getName());
    setTag(src.getTag());
    setLocalZOrder(src.getLocalZOrder());
    setAnchorPoint(src.getAnchorPoint());
    setIgnoreAnchorPointForPosition(src.isIgnoreAnchorPointForPosition());
    ignoreSize_ = src.ignoreSize_;
    // The Node version skips onSizeChanged, because the special properties are not copied until
    // later.
    Node::setContentSize(src.getContentSize());
    setPosition(src.getPosition());
    setScale(src.getScaleX(), src.getScaleY());
    setRotation(src.getRotation());
    setVisible(src.isVisible());
    setOpacity(src.getOpacity());
    setColor(src.getColor());
    setCascadeOpacityEnabled(src.isCascadeOpacityEnabled());
    setCascadeColorEnabled(src.isCascadeColorEnabled());
    setGrey(src.isGrey());
    enabled_ = src.enabled_;
    bright_ = src.bright_;
    swallow_ = src.swallow_;
    propagate_ = src.propagate_;
    touchCb_ = src.touchCb_;
    clickCb_ = src.clickCb_;
    anims_ = src.anims_;
    copySpecialProperties(src);
    // Some widgets switch touch on in their constructor, so a source with touch off makes the
    // clone drop its listener here.
    setTouchEnabled(src.touchEnabled_);
}

void Widget::copyClonedChildren(const Widget& src) {
    // The Node calls bypass subclasses that redirect child access. Cloning recurses through the
    // widgets, while other nodes are left out together with what is below them.
    for (auto& c : src.Node::getChildren()) {
        if (auto* w = dynamic_cast<Widget*>(c.get())) {
            auto copy = w->clone();
            Node::addChild(copy, w->getLocalZOrder());
        }
    }
}

WidgetPtr Widget::clone() const {
    auto w = createCloneInstance();
    w->copyProperties(*this);
    w->copyClonedChildren(*this);
    return w;
}

// Searches level by level, so among equal names the one nearest the root wins. The root itself
// counts.
Node* seekByName(Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    std::deque<Node*> q{root};
    while (!q.empty()) {
        Node* n = q.front();
        q.pop_front();
        for (auto& c : n->getChildren()) {
            if (c->getName() == name) return c.get();
            q.push_back(c.get());
        }
    }
    return nullptr;
}

// Searches depth first, unlike seekByName: a match deep inside the first child is found before the
// second child is looked at.
Node* seekByTag(Node* root, int tag) {
    if (!root) return nullptr;
    if (root->getTag() == tag) return root;
    for (auto& c : root->getChildren())
        if (Node* f = seekByTag(c.get(), tag)) return f;
    return nullptr;
}

// Gives the caller shared ownership of the match, which requires the node to be held by a shared
// pointer already.
NodePtr seekPtrByName(Node* root, const std::string& name) {
    Node* n = seekByName(root, name);
    if (!n) return nullptr;
    if (n == root) return root->shared_from_this();
    return n->shared_from_this();
}

}  // namespace eng::ui
