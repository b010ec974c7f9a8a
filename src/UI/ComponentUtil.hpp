#pragma once
// Factories of the UI components. Only createGUIbutton has callers in the game.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UI/component/GUIbutton.hpp"

namespace ComponentUtil {
// Nothing (and "guiObj is not null ..............") for a missing widget.
GUIbuttonPtr createGUIbutton(const eng::ui::ButtonPtr& button, std::function<void()> click,
                             eng::ActionPtr press = nullptr, eng::ActionPtr show = nullptr);
}  // namespace ComponentUtil
