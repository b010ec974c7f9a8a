/*
 * Ties a button, its title, its badge and its actions to one shared object. The touch handler
 * holds only a weak reference to that object, so the owner must keep the shared_ptr for as long as
 * clicks should work. Setters may follow create, since the handler reads Action and sound at the
 * moment of the touch.
 */
#pragma once
// A layout button stretched in nine slices round a bitmap-font title, with a
// count badge, a press and a show action, and a title from the languages table.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "UI/component/EnterHook.hpp"
#include "engine/action.hpp"
#include "engine/ui/widgets.hpp"

class Scale9GUIbutton : public EnterHook, public std::enable_shared_from_this<Scale9GUIbutton> {
public:
    static std::shared_ptr<Scale9GUIbutton> create(const eng::ui::ButtonPtr& button, std::function<void()> click,
                                                   const std::string& fnt, const std::string& title,
                                                   std::optional<std::string> sound = std::nullopt,
                                                   eng::ActionPtr press = nullptr, eng::ActionPtr show = nullptr);
    ~Scale9GUIbutton() override;
    void setVisible(bool v) { button->setVisible(v); }
    void setTouchClickFun(std::function<void()> click);
    void setTouchClickEffectAction(eng::ActionPtr a) { Action = std::move(a); }
    void setShowEffcectAction(eng::ActionPtr a);
    void setNUM(long long n);
    void setTitileID(int id) { titileID = id; }
    void setButtonSize(eng::Size s);
    void setTouchEnabled(bool on);
    void setPosition(float x, float y) { button->setPosition(x, y); }
    bool resetlanguage();
    void onEnter() override;
    void onExit();

    eng::ui::ButtonPtr button;
    std::string fnt;
    std::shared_ptr<eng::ui::TextBMFont> title;
    std::optional<std::string> sound;
    // The button's size before create stretched it; its height is the starting height for later
    // titles.
    eng::Size ContentSize;
    // Empty until setButtonSize is called; once set, a language change no longer resizes the
    // button.
    std::optional<eng::Size> ButtonSize;
    int titileID = 0;
    // The language last used for the title, compared in onEnter to detect a change.
    int languageID = 0;
    eng::NodePtr numBg, num;
    eng::ActionPtr Action, onEnterAction, onExitAction;

private:
    void placeTitle();
};
