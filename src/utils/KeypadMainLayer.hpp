#pragma once
// The one layer that hears the device's back and menu keys. Whoever should own
// the keys moves it under their own node and installs their handlers.
#include <functional>
#include <memory>

#include "core/Singleton.hpp"
#include "engine/input.hpp"
#include "engine/node.hpp"

class KeypadMainLayer : public Singleton<KeypadMainLayer> {
public:
    using Handler = std::function<void()>;
    void init();
    std::shared_ptr<eng::Layer> getKeypadLayer() const { return KeypadLayer; }
    void BackClickFun();
    void setBackClickFun(Handler h) { backClickFun = std::move(h); }
    void MenuClickFun();
    void setMenuClickFun(Handler h) { menuClickFun = std::move(h); }
    // Moves the key layer under `parent` and installs the handlers (missing ones log).
    void addKeypadMainLayer(eng::Node* parent, Handler back = nullptr, Handler menu = nullptr);

    std::shared_ptr<eng::Layer> KeypadLayer;
    eng::Node* Parents = nullptr;
    Handler backClickFun;
    Handler menuClickFun;

private:
    void onKeyReleased(int code);
    eng::KeyListenerPtr listener_;
};
