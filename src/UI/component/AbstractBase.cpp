/*
 * Passes touches on a view to the function slots of its wrapper. Registering attaches a listener
 * whose four callbacks go through one relay to baseScriptTouchHandler, which picks the slot by the
 * phase's name and answers with that phase's stored return value. The view must be set before
 * registering, as nothing is installed without one.
 */
#include "UI/component/AbstractBase.hpp"

#include "GameEngineHelper.hpp"
#include "engine/engine.hpp"

std::shared_ptr<AbstractNode> AbstractNode::create() { return std::make_shared<AbstractNode>(); }

AbstractNode::~AbstractNode() {
    // The listener is shared, so its callbacks are emptied first and do nothing even if it
    // outlives this object. It can be removed from the dispatcher only while an engine exists.
    if (tapListener_) {
        tapListener_->onTouchBegan = nullptr;
        tapListener_->onTouchMoved = nullptr;
        tapListener_->onTouchEnded = nullptr;
        tapListener_->onTouchCancelled = nullptr;
        if (eng::Engine::hasCurrent()) eng::director().getEventDispatcher().removeEventListener(tapListener_);
    }
}

void AbstractNode::setPosition(float x, float y) {
    if (view) view->setPosition(x, y);
}
std::optional<eng::Vec2> AbstractNode::getPosition() const {
    if (!view) return std::nullopt;
    return view->getPosition();
}
void AbstractNode::setAnchorPoint(eng::Vec2 p) {
    if (view) view->setAnchorPoint(p);
}

std::optional<bool> AbstractNode::baseScriptTouchHandler(const std::string* eventType, float x, float y) {
    eng::log(eng::strfmt("baseScriptTouchHandler：%s\t%g\t%g", eventType ? eventType->c_str() : "nil", x, y));
    if (!eventType) {
        eng::log("eventType == nil");
        return std::nullopt;
    }
    eng::Vec2 p{x, y};
    // The answer doesn't depend on the slot: with no begin function set and touch_begin_return
    // true, a began touch still answers true.
    auto run = [&](TouchFun& f, bool ret) {
        if (f) f(this, p);
        return ret;
    };
    if (*eventType == TouchSetting::EVENT_TOUCH_BEGAN) return run(touch_begin_fun, touch_begin_return);
    if (*eventType == TouchSetting::EVENT_TOUCH_MOVED) return run(touch_move_fun, touch_move_return);
    if (*eventType == TouchSetting::EVENT_TOUCH_ENDED) return run(touch_end_fun, touch_end_return);
    if (*eventType == TouchSetting::EVENT_TOUCH_CANCELLED) return run(touch_cancel_fun, touch_cancel_return);
    return std::nullopt;
}

void AbstractNode::registerScriptTapHandler() {
    if (!view) return;
    eng::log("self.view:registerScriptTapHandler++++++++++++++++");
    // Drops the earlier listener, so registering twice doesn't make each touch run its slot twice.
    unregisterScriptTapHandler();
    tapListener_ = eng::EventListenerTouchOneByOne::create();
    // This object owns the listener, so a strong pointer in its callbacks would form a cycle and
    // keep both alive. The lock in the relay also holds the object while a slot runs.
    std::weak_ptr<AbstractNode> self = weak_from_this();
    auto relay = [self](const std::string& type, eng::Touch& t) {
        auto s = self.lock();
        if (!s) return false;
        auto r = s->baseScriptTouchHandler(&type, t.getLocation().x, t.getLocation().y);
        // An unrecognised phase gives no answer, which counts as false here.
        return r.value_or(false);
    };
    tapListener_->onTouchBegan = [relay](eng::Touch& t) { return relay(TouchSetting::EVENT_TOUCH_BEGAN, t); };
    tapListener_->onTouchMoved = [relay](eng::Touch& t) { relay(TouchSetting::EVENT_TOUCH_MOVED, t); };
    tapListener_->onTouchEnded = [relay](eng::Touch& t) { relay(TouchSetting::EVENT_TOUCH_ENDED, t); };
    tapListener_->onTouchCancelled = [relay](eng::Touch& t) { relay(TouchSetting::EVENT_TOUCH_CANCELLED, t); };
    eng::director().getEventDispatcher().addEventListenerWithSceneGraphPriority(tapListener_, view.get());
}

void AbstractNode::unregisterScriptTapHandler() {
    if (!tapListener_) return;
    eng::director().getEventDispatcher().removeEventListener(tapListener_);
    tapListener_.reset();
}
