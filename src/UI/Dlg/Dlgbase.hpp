#pragma once
// The base of every dialog. A dialog owns one root node, `view`, holding the
// window's layout: attached to the UI layer at z 10 while shown, detached and
// kept while hidden. The helpers below are the building habit every dialog
// class follows (colour layer, centred layout, its "Panel", wrapped buttons,
// the delayed hide).
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UI/WidgetFinder.hpp"
#include "UI/component/EnterHook.hpp"
#include "UI/component/GUIbutton.hpp"
#include "engine/input.hpp"
#include "engine/node.hpp"
#include "engine/ui/widget.hpp"

struct WindowSpec;

class Dlgbase : public std::enable_shared_from_this<Dlgbase> {
public:
    using Callback = std::function<void()>;
    using TouchFn = std::function<void(eng::Touch&)>;
    Dlgbase();
    virtual ~Dlgbase();

    // --- fields ---------------------------------------------------------------
    eng::NodePtr view;
    bool isShowing = false;
    std::any data;
    std::optional<double> z;

    // --- operations ---------------------------------------------------------------
    virtual void show();
    virtual void setshow(std::any d);
    // Detaches the view (with clean-up when asked), then runs the callback once.
    virtual void onhide(Callback callback = {}, bool cleanup = false);
    virtual void distroy();
    virtual void setPosition(float x, float y);
    std::optional<eng::Vec2> getPosition() const;
    void setAnchorPoint(eng::Vec2 p);
    void onshow(eng::Node* parent);
    void basesetZ(double v) { z = v; }
    bool isBeShowing() const { return isShowing; }
    eng::NodePtr Mouse(std::function<bool(eng::Touch&)> began, TouchFn moved, TouchFn ended);
    // A listener on the node for the keys "Began", "Moved" and "Ended"; it
    // never claims a touch. Null handlers: not a table.
    eng::TouchListenerPtr setNodeTouch(eng::Node* node, const std::map<std::string, TouchFn>* handlers);
    // The point against the node's box in its parent's space, edges inside.
    static bool PointCollision(const eng::Node* node, eng::Vec2 point);

    // The components whose enter hook runs at every show, in the order given.
    void addEnterHook(const std::shared_ptr<EnterHook>& h) { hooks_.push_back(h); }

    // The window this dialog was made for (set by the window manager).
    std::string windowName;
    eng::ui::WidgetPtr _widget;
    eng::ui::WidgetPtr Panel;

    // A widget of the layout by name; a missing one is logged once and
    // answered by a detached stand-in of the asked type, so a broken layout
    // never crashes a screen.
    template <class T = eng::ui::Widget>
    std::shared_ptr<T> widget(const std::string& name, eng::Node* under = nullptr) {
        return finder_.template get<T>(name, under);
    }
    // A widget by a path of names ("Image_02/Label_6/Button_05"; see WidgetFinder::getPath).
    template <class T = eng::ui::Widget>
    std::shared_ptr<T> widgetAt(const std::string& path, eng::Node* under = nullptr) {
        return finder_.template getPath<T>(path, under);
    }

protected:
    // Colour layer of the window size positioned by its centre, holding the
    // layout centred as `_widget`; `Panel` is the layout's child `panelName`.
    void buildView(const std::string& layoutFile, eng::Color4B colour, const std::string& panelName = "Panel");
    void buildView(const WindowSpec& row, const std::string& panelName = "Panel");
    // Wraps a layout button (a name, or a path of names) with createGUIbutton and registers its enter hook.
    GUIbuttonPtr wrapButton(const std::string& name, std::function<void()> click, eng::Node* under = nullptr);
    // Calls a member only while the dialog lives.
    Callback bound(std::function<void(Dlgbase&)> fn);
    // The closing wait: "Scale1to1" on `scaled` (1 to 1 over `seconds`) run on
    // `_widget`; its end calls the base onhide with the callback.
    void hideAfter(double seconds, Callback callback, eng::Node* scaled = nullptr);
    std::string layoutFile_;

private:
    std::vector<std::weak_ptr<EnterHook>> hooks_;
    WidgetFinder finder_;
};
using DlgPtr = std::shared_ptr<Dlgbase>;

