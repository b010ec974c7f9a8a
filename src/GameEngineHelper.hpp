#pragma once
// Small functions over the engine that the screens share: label texts, the
// debug line, the paging rounding rule, a transparent touch layer.
#include <cmath>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/sprite.hpp"

// The names of the touch phases a tap handler receives.
namespace TouchSetting {
inline const std::string EVENT_TOUCH_BEGAN = "began";
inline const std::string EVENT_TOUCH_MOVED = "moved";
inline const std::string EVENT_TOUCH_ENDED = "ended";
inline const std::string EVENT_TOUCH_CANCELLED = "cancelled";
}  // namespace TouchSetting

namespace GAMEENGINEHELPER {

// Sets the text of a label, text widget, bitmap text or button title.
void SetString_Engine(eng::Node* label, const std::string& text);
// The text of the button's child `name`; with fit 1 the child shrinks to the button.
void SetButtonString_Engine(eng::Node* button, const std::string& name, const std::string& text, int fit);
// Moves a node to another parent at a z order.
void SetZ_Engine(const eng::NodePtr& node, eng::Node* parent, int z);
// "sounds/buttle.mp3", while the music switch is on.
void ButtleSound_Engine();
void setTexture_Engine(eng::Sprite* sprite, const std::string& path);

// 0 below 0; else the whole part, plus 1 when the fraction is above 0.2
// (double precision: 2.2 gives 3). Not a number gives 0.
int Algorithms_Rounded(double x);
// One step of a count-up towards target.
double Algorithms_ADD(double current, double target);
// The integer part (towards zero), limited to the int range; not a number gives 0.
int Getint(double x);

// A layer over the window's top (it is W x H/2 at (0, H)) carrying a touch
// listener that tests no position: the handlers get every touch.
// A layer of the given size and place whose one-by-one touch listener calls
// the handlers (a missing began declines the touch).
eng::NodePtr touchLayer(eng::Size size, eng::Vec2 position, std::function<bool(eng::Touch&)> began,
                        std::function<void(eng::Touch&)> moved, std::function<void(eng::Touch&)> ended);
eng::NodePtr Mouse(std::function<bool(eng::Touch&)> began, std::function<void(eng::Touch&)> moved,
                   std::function<void(eng::Touch&)> ended);

// How Debugprint writes a value.
inline std::string debugValue(const std::string& s) { return s; }
inline std::string debugValue(const char* s) { return s ? s : "nil"; }
inline std::string debugValue(std::nullptr_t) { return "nil"; }
inline std::string debugValue(bool b) { return b ? "true" : "false"; }
template <class T>
    requires std::is_arithmetic_v<T>
std::string debugValue(T v) {
    if constexpr (std::is_integral_v<T>) return std::to_string(v);
    else return eng::strfmt("%.14g", double(v));
}

// Writes the values as one debug line, separated by tabs.
template <class... A>
void Debugprint(const A&... values) {
    std::string line;
    bool first = true;
    ((line += (first ? "" : "\t") + debugValue(values), first = false), ...);
    eng::log(line);
}

}  // namespace GAMEENGINEHELPER
