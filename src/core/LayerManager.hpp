#pragma once
// The scene's layer tree: a world layer holding the terrain, model and effect
// layers, and the UI layer above it.
#include <memory>

#include "core/Singleton.hpp"
#include "engine/input.hpp"
#include "engine/node.hpp"

class LayerManager : public Singleton<LayerManager> {
public:
    // Builds a new layer set on the root; the getters then give the new set.
    void init(eng::Node* root);
    void init_handler();
    eng::Layer* get_layer_terrain() const { return layer_terrain.get(); }
    eng::Layer* get_layer_model() const { return layer_model.get(); }
    eng::Layer* get_layer_effect() const { return layer_effect.get(); }
    eng::Layer* get_layer_ui() const { return layer_ui.get(); }
    eng::Layer* get_layer_world() const { return layer_world.get(); }

    std::shared_ptr<eng::Layer> layer_world, layer_terrain, layer_model, layer_effect, layer_ui;

private:
    eng::TouchListenerPtr modelTouch_;
};
