/*
 * Forms the scene tree: nodes own their children, and transforms, opacity, life cycle events and
 * drawing are worked out by walking it. Enter and exit pass down from a node to its children,
 * while actions, schedules and listeners are reached through the director. Child order follows z
 * order and then arrival, and is sorted lazily when read through getChildren. Event handlers may
 * change the tree during a walk, so the life cycle methods loop over copies of the child list.
 */
#include "engine/node.hpp"

#include <algorithm>

#include "engine/action.hpp"
#include "engine/engine.hpp"
#include "engine/render.hpp"

namespace eng {

namespace {
// Grows with each add or reorder and breaks ties between equal z orders: the latest comes last and
// is drawn on top.
uint64_t g_arrival = 0;
}

const char* nodeEventName(NodeEvent e) {
    switch (e) {
        case NodeEvent::Enter: return "enter";
        case NodeEvent::EnterTransitionFinish: return "enterTransitionFinish";
        case NodeEvent::ExitTransitionStart: return "exitTransitionStart";
        case NodeEvent::Exit: return "exit";
        case NodeEvent::Cleanup: return "cleanup";
    }
    return "";
}

std::shared_ptr<Node> Node::create() { return std::make_shared<Node>(); }

Node::Node() = default;

Node::~Node() {
    if (!Engine::hasCurrent()) return;
    auto& d = Engine::current().director();
    // The counts spare a plain node these lookups. Children held elsewhere outlive this node, so
    // their parent pointers are cleared.
    if (actionCount_) d.getActionManager().forgetTarget(this);
    if (scheduleCount_) d.getScheduler().unscheduleAllFor(this);
    if (listenerCount_) d.getEventDispatcher().removeEventListenersForTarget(this);
    for (auto& c : children_) c->parent_ = nullptr;
}

// --- tree ---------------------------------------------------------------------

void Node::addChild(const NodePtr& child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(const NodePtr& child, int localZ) {
    if (!child) return;
    if (child->parent_) {
        notice("Node::addChild: child already has a parent; it is moved");
        // The old parent is left without cleanup, so the child's actions and schedules survive the
        // move.
        child->removeFromParentAndCleanup(false);
    }
    child->localZ_ = localZ;
    child->arrival_ = ++g_arrival;
    child->parent_ = this;
    children_.push_back(child);
    childrenDirty_ = true;
    // Under a running parent the child enters at once, after it is linked, so its Enter handler
    // can already reach the parent.
    if (running_) child->onEnter();
}

void Node::addChild(const NodePtr& child, int localZ, int tag) {
    if (!child) return;
    child->tag_ = tag;
    addChild(child, localZ);
}

void Node::addChild(const NodePtr& child, int localZ, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    addChild(child, localZ);
}

void Node::detachChild(size_t index, bool cleanup) {
    NodePtr keep = children_[index];  // alive until we are done with it
    // Exit and cleanup come before the unlinking, so handlers still see the parent.
    if (keep->running_) keep->onExit();
    if (cleanup) keep->cleanup();
    // onExit may have changed the list; find the child again.
    auto it = std::find(children_.begin(), children_.end(), keep);
    if (it != children_.end()) children_.erase(it);
    keep->parent_ = nullptr;
}

void Node::removeChild(const NodePtr& child, bool cleanup) { removeChild(child.get(), cleanup); }

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

// This node may be destroyed by the call if the parent held the last reference.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    auto copy = children_;
    for (auto& c : copy) {
        if (c->running_) c->onExit();
        if (cleanup) c->cleanup();
        c->parent_ = nullptr;
    }
    children_.clear();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (auto c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (auto c = getChildByName(name)) removeChild(c, cleanup);
}

NodePtr Node::getParentPtr() const { return parent_ ? parent_->shared_from_this() : nullptr; }

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

const std::vector<NodePtr>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

NodePtr Node::getChildByTag(int tag) const {
    // Looks through the list as it stands, sorted or not; among duplicate tags the first one found
    // wins.
    for (auto& c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

NodePtr Node::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

NodePtr Node::findDescendantByName(const std::string& name) const {
    // Breadth first, so the shallowest match wins.
    std::vector<const Node*> level{this};
    while (!level.empty()) {
        std::vector<const Node*> next;
        for (const Node* n : level)
            for (auto& c : n->getChildren()) {
                if (c->name_ == name) return c;
                next.push_back(c.get());
            }
        level.swap(next);
    }
    return nullptr;
}

void Node::reorderChild(const NodePtr& child, int localZ) {
    if (!child || child->parent_ != this) return;
    child->localZ_ = localZ;
    // A fresh arrival number moves the child above its equals in z, even when localZ is unchanged;
    // setLocalZOrder keeps the old number.
    child->arrival_ = ++g_arrival;
    childrenDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    if (parent_) parent_->childrenDirty_ = true;
}

bool Node::isAncestorOf(const Node* n) const {
    for (const Node* p = n ? n->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

// Null when the topmost node is not a Scene, as in a detached subtree; a scene without a parent
// gives itself.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

bool Node::isGreyInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->grey_) return true;
    return false;
}

uint8_t Node::getDisplayedOpacity() const {
    float o = opacity_ / 255.0f;
    // Factors are collected upwards until an ancestor does not cascade; that one and those above
    // it are left out. Opacity 128 under a cascading parent of 128 gives 0.502 * 0.502 * 255,
    // rounded to 64.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) o *= p->opacity_ / 255.0f;
    return uint8_t(std::lround(o * 255));
}

Color3B Node::getDisplayedColor() const {
    float r = color_.r / 255.0f, g = color_.g / 255.0f, b = color_.b / 255.0f;
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        r *= p->color_.r / 255.0f;
        g *= p->color_.g / 255.0f;
        b *= p->color_.b / 255.0f;
    }
    return Color3B(uint8_t(std::lround(r * 255)), uint8_t(std::lround(g * 255)), uint8_t(std::lround(b * 255)));
}

// --- geometry -------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    // The rightmost factor acts first: anchor shift, scale, rotation, then position. With position
    // (100, 50), anchor (10, 10) in points and scale 2, the local origin goes to (-10, -10), then
    // (-20, -20), and ends at (80, 30), while the anchor point lands on the position.
    Vec2 anchorPts = getAnchorPointInPoints();
    Affine t = Affine::translate(position_.x, position_.y);
    if (rotation_ != 0) t = t * Affine::rotateCW(rotation_);
    if (scaleX_ != 1 || scaleY_ != 1) t = t * Affine::scale(scaleX_, scaleY_);
    if (!ignoreAnchor_) t = t * Affine::translate(-anchorPts.x, -anchorPts.y);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each parent goes on the left, so that it acts after everything below it.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
// The AR forms measure from the anchor point instead of the local origin.
Vec2 Node::convertToNodeSpaceAR(Vec2 world) const { return convertToNodeSpace(world) - getAnchorPointInPoints(); }
Vec2 Node::convertToWorldSpaceAR(Vec2 local) const { return convertToWorldSpace(local + getAnchorPointInPoints()); }

Rect Node::getBoundingBox() const {
    return rectApplyAffine(Rect(0, 0, size_.width, size_.height), nodeToParentTransform());
}

// --- life --------------------------------------------------------------------------

void Node::emit(NodeEvent e) {
    if (eventHandler_) {
        auto h = eventHandler_;  // the handler may replace itself
        h(e);
    }
}

void Node::onEnter() {
    // Handlers may drop the last outside reference to this node; keep holds it until the method
    // returns. The node must already belong to a shared_ptr, as shared_from_this throws otherwise.
    NodePtr keep = shared_from_this();
    running_ = true;
    emit(NodeEvent::Enter);
    // running_ is already true, so a child added by the Enter handler was entered by addChild; the
    // test skips it, as well as children that were taken away.
    auto copy = children_;
    for (auto& c : copy)
        if (c->parent_ == this && !c->running_) c->onEnter();
    emit(NodeEvent::EnterTransitionFinish);
}

void Node::onExit() {
    NodePtr keep = shared_from_this();
    emit(NodeEvent::ExitTransitionStart);
    // Cleared before the children exit, so a child added by a handler from here on is not entered.
    running_ = false;
    auto copy = children_;
    for (auto& c : copy)
        if (c->running_) c->onExit();
    emit(NodeEvent::Exit);
}

// Reaches the whole subtree, and stops a node's actions and schedules before its Cleanup event
// goes out.
void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    emit(NodeEvent::Cleanup);
    auto copy = children_;
    for (auto& c : copy) c->cleanup();
}

// --- actions ----------------------------------------------------------------------

ActionId Node::runAction(const ActionPtr& action) {
    if (!action) return 0;
    // A clone runs, so one action object can be started on several nodes; the tag is carried over
    // by hand.
    ActionPtr running = action->clone();
    running->setTag(action->getTag());
    return director().getActionManager().add(std::move(running), this);
}

void Node::stopAction(ActionId id) {
    if (actionCount_) director().getActionManager().remove(id);
}

void Node::stopActionByTag(int tag) {
    if (actionCount_) director().getActionManager().removeByTag(tag, this);
}

void Node::stopAllActions() {
    if (actionCount_) director().getActionManager().removeAllFromTarget(this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionCount_ ? director().getActionManager().countFor(this) : 0;
}

bool Node::isActionRunning(ActionId id) const {
    return actionCount_ && director().getActionManager().isRunning(id);
}

Action* Node::getActionByTag(int tag) const {
    return actionCount_ ? director().getActionManager().getByTag(tag, this) : nullptr;
}

// --- schedules ----------------------------------------------------------------------

ScheduleId Node::schedule(std::function<void(float)> fn, float interval) {
    return director().getScheduler().schedule(std::move(fn), interval, this);
}

void Node::unschedule(ScheduleId id) {
    director().getScheduler().unschedule(id);
    // Forgetting the id lets scheduleUpdate start again later.
    if (id == updateSchedule_) updateSchedule_ = 0;
}

void Node::scheduleUpdate() {
    // An id of 0 stands for no update schedule, so a repeated call adds no second one.
    if (updateSchedule_) return;
    updateSchedule_ = schedule([this](float dt) { update(dt); }, 0);
}

void Node::unscheduleUpdate() {
    if (updateSchedule_) unschedule(updateSchedule_);
}

void Node::unscheduleAll() {
    if (scheduleCount_) director().getScheduler().unscheduleAllFor(this);
    updateSchedule_ = 0;
}

// --- drawing ---------------------------------------------------------------------------

void Node::visit(Renderer& r, const Affine& parentToWorld) {
    if (!visible_) return;
    Affine toWorld = parentToWorld * nodeToParentTransform();
    // A reference to the live list: code called from draw or a child's visit must not add or
    // remove children here. Those with negative z are drawn beneath the node, the rest over it.
    const auto& kids = getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZ_ < 0; ++i) kids[i]->visit(r, toWorld);
    draw(r, toWorld);
    for (; i < kids.size(); ++i) kids[i]->visit(r, toWorld);
}

// --- scene and layers -----------------------------------------------------------------

std::shared_ptr<Scene> Scene::create() { return std::make_shared<Scene>(); }
Scene::Scene() {
    // With the anchor ignored, the position places the local origin and not the center.
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
    if (Engine::hasCurrent()) size_ = director().getWinSize();
}

std::shared_ptr<Layer> Layer::create() { return std::make_shared<Layer>(); }
Layer::Layer() {
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
    if (Engine::hasCurrent()) size_ = director().getWinSize();
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B c) {
    auto l = std::make_shared<LayerColor>();
    l->setColor(Color3B(c.r, c.g, c.b));
    l->setOpacity(c.a);
    return l;
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B c, float w, float h) {
    auto l = create(c);
    l->setContentSize(Size(w, h));
    return l;
}

LayerColor::LayerColor() = default;

void LayerColor::draw(Renderer& r, const Affine& toWorld) {
    uint8_t a = getDisplayedOpacity();
    if (a == 0) return;
    Color3B c = getDisplayedColor();
    // All four corners are transformed, so a rotated layer is drawn as a turned quad and not as
    // its bounding box.
    std::vector<Vec2> pts = {toWorld.apply({0, 0}), toWorld.apply({size_.width, 0}),
                             toWorld.apply({size_.width, size_.height}), toWorld.apply({0, size_.height})};
    r.drawPolygon(pts, Color4B(c.r, c.g, c.b, a), 0, Color4B(0, 0, 0, 0));
}

}  // namespace eng
