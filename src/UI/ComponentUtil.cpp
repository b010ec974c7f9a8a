#include "UI/ComponentUtil.hpp"

#include "engine/log.hpp"

namespace ComponentUtil {

GUIbuttonPtr createGUIbutton(const eng::ui::ButtonPtr& button, std::function<void()> click, eng::ActionPtr press,
                             eng::ActionPtr show) {
    if (!button) {
        eng::log("guiObj is not null ..............");
        return nullptr;
    }
    return GUIbutton::create(button, std::move(click), std::move(press), std::move(show));
}

}  // namespace ComponentUtil
