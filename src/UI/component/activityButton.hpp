#pragma once
// A light button wrapper: click on touch end, optional press, show and exit
// actions; no badge, no halo, no sound.
#include <functional>
#include <memory>

#include "UI/component/EnterHook.hpp"
#include "engine/action.hpp"
#include "engine/ui/widgets.hpp"

class ActivityButton : public EnterHook, public std::enable_shared_from_this<ActivityButton> {
public:
    static std::shared_ptr<ActivityButton> create(const eng::ui::ButtonPtr& button, std::function<void()> click,
                                                  eng::ActionPtr press = nullptr, eng::ActionPtr show = nullptr);
    ~ActivityButton() override;
    void setTouchClickFun(std::function<void()> click);
    void setTouchClickEffectAction(eng::ActionPtr a) { Action = std::move(a); }
    void setPosition(float x, float y) { button->setPosition(x, y); }
    void setShowEffcectAction(eng::ActionPtr a);
    void onEnter() override;
    void onExit();

    eng::ui::ButtonPtr button;
    eng::ActionPtr Action, onEnterAction, onExitAction;
};
