/*
 * Builds a three-state menu button from atlas frames and passes its taps to a click function;
 * separately, gives a component with a plain view node its own touch listener. The button's create
 * makes the image item, wraps it in a menu as the view, and installs the tap callback last. The
 * component's listener is made at most once, on registration, and is let go in the destructor.
 */
#include "UI/component/Button.hpp"

#include "UI/UiSeams.hpp"
#include "engine/engine.hpp"

std::shared_ptr<ExtSimpleButton> ExtSimpleButton::create(const std::string& atlas, const std::string& normal,
                                                         const std::string& selected, const std::string& disabled) {
    auto b = std::make_shared<ExtSimpleButton>();
    auto frame = [&](const std::string& key) -> eng::NodePtr {
        auto f = UiSeams::instance().uiFrame(atlas, key);
        return f ? eng::NodePtr(eng::Sprite::createWithSpriteFrame(f)) : eng::NodePtr(eng::Sprite::create());
    };
    b->image = eng::MenuItemSprite::create(frame(normal), frame(selected), frame(disabled));
    b->view = eng::Menu::createWithItems({b->image});
    // Needs image set and the object already owned by a shared_ptr, or weak_from_this would yield
    // an empty pointer.
    b->registerScriptTapHandler();
    return b;
}

void ExtSimpleButton::registerScriptTapHandler() {
    if (!image) return;
    // Held weakly: a strong pointer in the callback would form a cycle, wrapper to image to
    // callback to wrapper.
    std::weak_ptr<AbstractNode> self = weak_from_this();
    image->setCallback([self](eng::MenuItem*) {
        eng::log("baseScriptTouchHandler：ExtSimpleButton");
        auto s = self.lock();
        if (s && s->touch_click_fun) s->touch_click_fun(s.get());
    });
}

void ExtSimpleButton::unregisterScriptTapHandler() {
    if (image) image->setCallback({});
}

BaseComponent::~BaseComponent() {
    if (!listener_) return;
    // The callbacks capture raw pointers, so they are emptied in case the listener outlives this
    // object.
    listener_->onTouchBegan = nullptr;
    listener_->onTouchEnded = nullptr;
    if (eng::Engine::hasCurrent()) eng::director().getEventDispatcher().removeEventListener(listener_);
}

void BaseComponent::set_touch_enabled(bool on) {
    if (!view) return;
    if (listener_) listener_->setEnabled(on);
}

void BaseComponent::regist_touch_event() {
    if (!view || listener_) return;
    listener_ = eng::EventListenerTouchOneByOne::create();
    eng::Node* v = view.get();
    listener_->onTouchBegan = [v](eng::Touch& t) {
        eng::Vec2 p = v->convertToNodeSpace(t.getLocation());
        eng::Size s = v->getContentSize();
        return eng::Rect(0, 0, s.width, s.height).containsPoint(p);
    };
    listener_->onTouchEnded = [this](eng::Touch&) {
        if (_click_event) _click_event();
    };
    eng::director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, v);
}
