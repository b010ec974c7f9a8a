#include "core/LayerManager.hpp"

#include "core/GameListener.hpp"
#include "engine/engine.hpp"

void LayerManager::init(eng::Node* root) {
    layer_world = eng::Layer::create();
    layer_terrain = eng::Layer::create();
    layer_model = eng::Layer::create();
    layer_effect = eng::Layer::create();
    layer_world->addChild(layer_terrain, 0);
    layer_world->addChild(layer_model, 0);
    layer_world->addChild(layer_effect, 0);
    layer_ui = eng::Layer::create();
    if (root) {
        root->addChild(layer_world);
        root->addChild(layer_ui);
    }
    init_handler();
}

void LayerManager::init_handler() {
    // Touches on the model layer go to the event bus. The layer claims each
    // touch but never swallows it, so the battle's own handlers still hear it.
    auto l = eng::EventListenerTouchOneByOne::create();
    auto forward = [](const char* type) {
        return [type](eng::Touch& t) {
            GameListener::instance().on_event("MODEL_LAYER", "TOUCH", type, t.location.x, t.location.y);
        };
    };
    l->onTouchBegan = [](eng::Touch& t) {
        GameListener::instance().on_event("MODEL_LAYER", "TOUCH", "began", t.location.x, t.location.y);
        return true;
    };
    l->onTouchMoved = forward("moved");
    l->onTouchEnded = forward("ended");
    l->onTouchCancelled = forward("cancelled");
    l->setSwallowTouches(false);
    modelTouch_ = l;
    eng::director().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, layer_model.get());
}
