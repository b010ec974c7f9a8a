#pragma once
// A menu button whose three states show frames of a UI atlas.
#include <memory>
#include <string>

#include "UI/component/AbstractBase.hpp"
#include "engine/ui/menu.hpp"

class ExtSimpleButton : public AbstractNode {
public:
    static std::shared_ptr<ExtSimpleButton> create(const std::string& atlas, const std::string& normal,
                                                   const std::string& selected, const std::string& disabled);
    void registerScriptTapHandler() override;
    void unregisterScriptTapHandler() override;

    std::shared_ptr<eng::MenuItemSprite> image;
};

// A component base that nothing in the game builds on.
class BaseComponent {
public:
    virtual ~BaseComponent();
    void set_click_event(std::function<void()> f) { _click_event = std::move(f); }
    void set_double_click_event(std::function<void()> f) { _double_click_event = std::move(f); }
    void set_touch_enabled(bool on);
    // A release on the view is a click.
    void regist_touch_event();

    eng::NodePtr view;
    std::function<void()> _click_event, _double_click_event;

private:
    eng::TouchListenerPtr listener_;
};
