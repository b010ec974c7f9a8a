#include "utils/KeypadMainLayer.hpp"

#include "engine/engine.hpp"

void KeypadMainLayer::init() {
    KeypadLayer = eng::Layer::create();
    Parents = nullptr;
    backClickFun = [] { eng::log("BACK clicked!"); };
    menuClickFun = [] { eng::log("MENU clicked!"); };
    KeypadLayer->setNodeEventHandler([this](eng::NodeEvent e) {
        eng::log(std::string("KeypadLayer···onNodeEvent:") + eng::nodeEventName(e));
        // One listener for the program's life, however often the layer moves.
        if (e == eng::NodeEvent::Enter && !listener_) {
            listener_ = eng::EventListenerKeyboard::create();
            listener_->onKeyReleased = [this](int code) { onKeyReleased(code); };
            eng::director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, KeypadLayer.get());
        }
    });
}

void KeypadMainLayer::onKeyReleased(int code) {
    eng::log("KeypadLayer···onKeyReleased:" + std::to_string(code));
    if (code == eng::KeyCode::Back) BackClickFun();
    else if (code == eng::KeyCode::Menu) MenuClickFun();
}

void KeypadMainLayer::BackClickFun() {
    if (backClickFun) {
        auto h = backClickFun;  // the handler may install another
        h();
    }
}

void KeypadMainLayer::MenuClickFun() {
    if (menuClickFun) {
        auto h = menuClickFun;
        h();
    }
}

void KeypadMainLayer::addKeypadMainLayer(eng::Node* parent, Handler back, Handler menu) {
    if (!KeypadLayer) init();
    if (Parents) KeypadLayer->removeFromParentAndCleanup(false);
    if (parent) parent->addChild(KeypadLayer);
    Parents = parent;
    backClickFun = back ? std::move(back) : Handler([] { eng::log("BACK clicked!+"); });
    menuClickFun = menu ? std::move(menu) : Handler([] { eng::log("MENU clicked!+"); });
}
