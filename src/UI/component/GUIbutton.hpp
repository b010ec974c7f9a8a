#pragma once
// The wrapper of every layout button: click on touch end, click sound at
// touch start (while the music switch is on), press and show actions, a
// pulsing halo behind it and a count badge in its upper right corner.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "UI/component/EnterHook.hpp"
#include "engine/action.hpp"
#include "engine/sprite.hpp"
#include "engine/ui/widgets.hpp"

// numeric_config: the blend constants and the degree conversion.
namespace numeric_config {
inline constexpr int GL_SRC_ALPHA = 770;
inline constexpr int GL_ONE = 1;
inline constexpr double degrees_to_radians(double degrees) { return degrees * 0.01745329252; }
}  // namespace numeric_config

class GUIbutton : public EnterHook, public std::enable_shared_from_this<GUIbutton> {
public:
    static std::shared_ptr<GUIbutton> create(const eng::ui::ButtonPtr& button, std::function<void()> click,
                                             eng::ActionPtr press = nullptr, eng::ActionPtr show = nullptr);
    ~GUIbutton() override;

    eng::ui::ButtonPtr button;
    eng::ActionPtr Action;
    eng::ActionPtr onEnterAction;
    eng::ActionPtr onExitAction;
    eng::NodePtr num;    // the badge's label
    eng::NodePtr numBg;  // the badge's image
    eng::SpritePtr Filter;
    eng::ActionPtr FilterAction;
    struct FilterSettings {
        eng::Color3B colour;
        float extra = 0;
        bool pulse = false;
    };
    std::optional<FilterSettings> FilterActionData;
    std::optional<std::string> pathMusic = std::string("sounds/Button.mp3");

    void setTouchClickFun(std::function<void()> click);
    void setTouchClickEffectAction(eng::ActionPtr a) { Action = std::move(a); }
    // Nothing: the click plays no sound.
    void setMusicPath(std::optional<std::string> p) { pathMusic = std::move(p); }
    const std::optional<std::string>& getMusicPath() const { return pathMusic; }
    void playerMusic();
    void setNUM(long long n);
    // A label and image of the caller's (a layout's) become the badge.
    void setNUM_obj(eng::NodePtr label, eng::NodePtr image);
    void setTouchEnabled(bool on);
    void setPosition(float x, float y);
    void setFilter(eng::Color3B colour, float extra, bool pulse);
    void removeFilter();
    void setShowEffcectAction(eng::ActionPtr a);
    void onEnter() override;
    void onExit();
    bool isBadgeVisible() const { return numBg && numBg->isVisible(); }
    std::string badgeText() const;
};
using GUIbuttonPtr = std::shared_ptr<GUIbutton>;
