#pragma once
// The base of the touchable UI wrappers: touch-function slots, their answers,
// and the legacy tap handler that dispatches by the phase's name.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/node.hpp"

class AbstractNode : public std::enable_shared_from_this<AbstractNode> {
public:
    using TouchFun = std::function<void(AbstractNode*, eng::Vec2)>;
    using ClickFun = std::function<void(AbstractNode*)>;
    virtual ~AbstractNode();

    static std::shared_ptr<AbstractNode> create();

    eng::NodePtr view;
    TouchFun touch_begin_fun, touch_move_fun, touch_end_fun, touch_cancel_fun, touch_double_click_fun;
    bool touch_begin_return = true, touch_move_return = true, touch_end_return = true, touch_cancel_return = true,
         touch_double_click_return = true;
    ClickFun touch_click_fun;
    bool touch_click_return = true;

    void setTouchBeganFun(TouchFun f) { touch_begin_fun = std::move(f); }
    void setTouchBeganReturnValue(bool v) { touch_begin_return = v; }
    void setTouchMovedFun(TouchFun f) { touch_move_fun = std::move(f); }
    void setTouchMovedReturnValue(bool v) { touch_move_return = v; }
    void setTouchEndedFun(TouchFun f) { touch_end_fun = std::move(f); }
    void setTouchEndedReturnValue(bool v) { touch_end_return = v; }
    void setTouchCancelFun(TouchFun f) { touch_cancel_fun = std::move(f); }
    void setTouchCancelReturnValue(bool v) { touch_cancel_return = v; }
    void setTouchClickFun(ClickFun f) { touch_click_fun = std::move(f); }
    void setTouchClickReturnValue(bool v) { touch_click_return = v; }
    void setTouchDoubleClickFun(TouchFun f) { touch_double_click_fun = std::move(f); }
    void setTouchDoubleClickReturnValue(bool v) { touch_double_click_return = v; }

    void setPosition(float x, float y);
    std::optional<eng::Vec2> getPosition() const;
    void setAnchorPoint(eng::Vec2 p);

    // Installs on `view` a tap handler taking (event type, x, y).
    virtual void registerScriptTapHandler();
    virtual void unregisterScriptTapHandler();
    // The tap handler itself: answers for the phase, or nothing.
    std::optional<bool> baseScriptTouchHandler(const std::string* eventType, float x, float y);

protected:
    eng::TouchListenerPtr tapListener_;
};
