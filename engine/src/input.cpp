/*
 * Keeps touch and key listeners and hands input to them in order of priority and of what is drawn
 * on top. A touch that begins is offered to the listeners in turn; those whose onTouchBegan
 * returns true are stored as a claim under the touch id, and later phases go to that claim alone.
 * The dispatcher shares listenerCount_ with Node: it tells the scene walk which nodes to collect
 * and a dying node whether it has listeners to drop.
 */
#include "engine/input.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/node.hpp"

namespace eng {

std::shared_ptr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return std::make_shared<EventListenerTouchOneByOne>();
}

std::shared_ptr<EventListenerKeyboard> EventListenerKeyboard::create() {
    return std::make_shared<EventListenerKeyboard>();
}

EventDispatcher::~EventDispatcher() {
    for (auto& l : touch_)
        if (l->node) --l->node->listenerCount_;
    for (auto& l : keys_)
        if (l->node) --l->node->listenerCount_;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(const TouchListenerPtr& l, Node* node) {
    if (!l || !node) return;
    l->node = node;
    l->removed = false;
    ++node->listenerCount_;
    touch_.push_back(l);
}

void EventDispatcher::addEventListenerWithFixedPriority(const TouchListenerPtr& l, int priority) {
    if (!l) return;
    l->node = nullptr;
    l->fixedPriority = priority;
    l->removed = false;
    touch_.push_back(l);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(const KeyListenerPtr& l, Node* node) {
    if (!l || !node) return;
    l->node = node;
    l->removed = false;
    ++node->listenerCount_;
    keys_.push_back(l);
}

void EventDispatcher::removeEventListener(const TouchListenerPtr& l) {
    auto it = std::find(touch_.begin(), touch_.end(), l);
    if (it == touch_.end()) return;
    // Set as well as erased: a dispatch in progress works on a copy of the list and skips the
    // listener by this flag.
    l->removed = true;
    if (l->node) --l->node->listenerCount_;
    l->node = nullptr;
    touch_.erase(it);
}

void EventDispatcher::removeEventListener(const KeyListenerPtr& l) {
    auto it = std::find(keys_.begin(), keys_.end(), l);
    if (it == keys_.end()) return;
    l->removed = true;
    if (l->node) --l->node->listenerCount_;
    l->node = nullptr;
    keys_.erase(it);
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node) return;
    // Clears node too, since the caller may be the node's destructor and listeners held elsewhere
    // must not point at it.
    for (auto& l : touch_)
        if (l->node == node) {
            l->removed = true;
            l->node = nullptr;
        }
    for (auto& l : keys_)
        if (l->node == node) {
            l->removed = true;
            l->node = nullptr;
        }
    std::erase_if(touch_, [](auto& l) { return l->removed; });
    std::erase_if(keys_, [](auto& l) { return l->removed; });
    node->listenerCount_ = 0;
}

size_t EventDispatcher::touchListenerCount() const { return touch_.size(); }

namespace {

// Nodes of the running scene in drawing order (the last drawn lies on top).
void collectDrawOrder(Node* n, std::vector<Node*>& out, bool wantAll) {
    // getChildren sorts by z order, so the first loop can stop at 0. Children at -1, 0 and 2 give
    // the order -1, the node itself, 0, 2, as in Node::visit.
    const auto& kids = n->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectDrawOrder(kids[i].get(), out, wantAll);
    if (wantAll || n->listenerCount_) out.push_back(n);
    for (; i < kids.size(); ++i) collectDrawOrder(kids[i].get(), out, wantAll);
}

// Listeners whose nodes are not in the running scene drop out here, and without an engine or scene
// the result is empty.
template <class L>
std::vector<std::shared_ptr<L>> sceneOrdered(const std::vector<std::shared_ptr<L>>& listeners) {
    std::vector<std::shared_ptr<L>> out;
    Scene* scene = Engine::hasCurrent() ? director().getRunningScene() : nullptr;
    if (!scene) return out;
    std::vector<Node*> order;
    collectDrawOrder(scene, order, false);
    // Topmost first; several listeners on one node: the newest first.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        for (auto lt = listeners.rbegin(); lt != listeners.rend(); ++lt)
            if ((*lt)->node == *it && !(*lt)->removed) out.push_back(*lt);
    return out;
}

}  // namespace

// Fixed priorities of 0 and below come before the scene's listeners, those above 0 after them: -5,
// 0, scene, 3. Equal priorities keep the order in which they were added.
std::vector<TouchListenerPtr> EventDispatcher::orderedTouchListeners() const {
    std::vector<TouchListenerPtr> fixedLow, fixedHigh;
    for (auto& l : touch_) {
        if (l->node || l->removed) continue;
        (l->fixedPriority <= 0 ? fixedLow : fixedHigh).push_back(l);
    }
    auto byPrio = [](auto& a, auto& b) { return a->fixedPriority < b->fixedPriority; };
    std::stable_sort(fixedLow.begin(), fixedLow.end(), byPrio);
    std::stable_sort(fixedHigh.begin(), fixedHigh.end(), byPrio);
    std::vector<TouchListenerPtr> out = fixedLow;
    auto scene = sceneOrdered(touch_);
    out.insert(out.end(), scene.begin(), scene.end());
    out.insert(out.end(), fixedHigh.begin(), fixedHigh.end());
    return out;
}

bool EventDispatcher::hasClaim(int touchId) const { return claims_.count(touchId) != 0; }

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 location) {
    // A listener is live while it is not removed, enabled and its node (if any) runs.
    auto live = [](const TouchListenerPtr& l) {
        return !l->removed && l->enabled && (!l->node || l->node->isRunning());
    };
    if (phase == TouchPhase::Began) {
        if (claims_.count(id)) {
            // A began without an end for the same touch: cancel the old one first.
            dispatchTouch(TouchPhase::Cancelled, id, claims_[id].touch.location);
        }
        Claim claim;
        claim.touch.id = id;
        claim.touch.location = claim.touch.startLocation = claim.touch.previousLocation = location;
        // Keep the nodes alive while we ask them.
        auto order = orderedTouchListeners();
        std::vector<NodePtr> keep;
        for (auto& l : order)
            if (l->node) keep.push_back(l->node->shared_from_this());
        // live is checked again before each call because an earlier handler may have removed or
        // disabled a later listener.
        for (auto& l : order) {
            if (!live(l) || !l->onTouchBegan) continue;
            if (l->onTouchBegan(claim.touch)) {
                claim.listeners.push_back(l);
                if (l->swallow) break;
            }
        }
        // Stored after the handlers ran, so hasClaim is still false for this id inside
        // onTouchBegan.
        if (!claim.listeners.empty()) claims_[id] = std::move(claim);
        return;
    }
    auto it = claims_.find(id);
    if (it == claims_.end()) return;
    Claim& c = it->second;
    c.touch.previousLocation = c.touch.location;
    c.touch.location = location;
    // Copies, because the claim may be erased below and handlers may dispatch touches that change
    // claims_.
    Touch touch = c.touch;
    auto listeners = c.listeners;
    if (phase != TouchPhase::Moved) claims_.erase(it);
    std::vector<NodePtr> keep;
    for (auto& l : listeners)
        if (l->node) keep.push_back(l->node->shared_from_this());
    for (auto& l : listeners) {
        // Only removal counts now: a listener that was disabled after claiming still hears how its
        // touch ends.
        if (l->removed) continue;
        switch (phase) {
            case TouchPhase::Moved:
                if (l->onTouchMoved) l->onTouchMoved(touch);
                break;
            case TouchPhase::Ended:
                if (l->onTouchEnded) l->onTouchEnded(touch);
                break;
            case TouchPhase::Cancelled:
                if (l->onTouchCancelled) l->onTouchCancelled(touch);
                break;
            default: break;
        }
        // The swallowing listener was the last to join the claim, so this cuts something off only
        // if swallow was switched on later.
        if (l->swallow) break;
    }
}

// Keys go to scene listeners from the topmost down, and none of them can stop the others by
// swallowing.
void EventDispatcher::dispatchKey(int keyCode, bool pressed) {
    auto order = sceneOrdered(keys_);
    std::vector<NodePtr> keep;
    for (auto& l : order)
        if (l->node) keep.push_back(l->node->shared_from_this());
    for (auto& l : order) {
        // A handler may take a later listener's node off the running scene: then
        // that listener no longer hears this key.
        if (l->removed || !l->enabled || !l->node || !l->node->isRunning()) continue;
        auto& fn = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (fn) {
            // A copy, so the handler may replace its own callback while it runs.
            auto f = fn;
            f(keyCode);
        }
    }
}

}  // namespace eng
