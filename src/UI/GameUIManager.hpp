#pragma once
// The window manager: every screen is a window, a name registered to a dialog
// class. One dialog per name, made on first use and kept; windows are shown
// and hidden by name; the set of windows marked shown follows the requests;
// the tutorial check runs after every show; windows with a usage-event row
// report their opening (show_window) and closing (hide_window).
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "UI/Dlg/Dlgbase.hpp"
#include "core/DebugConsole.hpp"
#include "core/Singleton.hpp"
#include "engine/geometry.hpp"

// One row of the window registry.
struct WindowSpec {
    std::string name;
    std::string dialogClass;
    std::string layout;
    eng::Color4B colour;
};

class GameUIManager : public Singleton<GameUIManager> {
public:
    using Factory = std::function<DlgPtr(const WindowSpec&)>;
    using ShownList = std::vector<std::pair<std::string, DlgPtr>>;

    // The fixed registry: window name, dialog class, layout file, colour layer.
    static const std::vector<WindowSpec>& registry();
    static const WindowSpec* registryRow(const std::string& name);

    // Load-time work: the dialog classes register (the module list's last step).
    void load();
    // Fills the window classes from the registry rows whose class is registered.
    void __init();
    bool isInitialised() const { return initialised_; }
    // A dialog class for a registry row; once initialised it takes effect at once.
    void registerClass(const std::string& name, Factory f);

    DlgPtr create_window(const std::string& name);
    // True; nothing when the window has no dialog.
    std::optional<bool> destroy_window(const std::string& name);
    void show_window(const std::string& name);
    void setshow_window(const std::string& name, std::any data);
    void hide_window(const std::string& name, Dlgbase::Callback callback = {}, bool cleanup = false);
    DlgPtr find_window(const std::string& name) const;
    template <class T>
    std::shared_ptr<T> find_window_as(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(find_window(name));
    }
    DlgPtr find_visible_window(const std::string& name) const;
    // Every dialog made so far, shown or not, in name order.
    std::vector<DlgPtr> made_windows() const;
    bool get_win_status(const std::string& name) const;
    // The windows marked shown, in the order they were marked. A copy: hiding
    // entries while walking it visits each entry once.
    ShownList get_all_inshow() const { return shown_; }
    // Hides every window marked shown at the call, then calls fn; true.
    bool hide_show_window(std::function<void()> fn = {}, bool cleanup = false);

    // For the debug console: the names of the shown windows in order, and a
    // widget of a window's layout by name, or by a path of child names from
    // the layout's root ("Panel/ImageView_bg/Button_01"); null when absent.
    std::vector<std::string> shown_window_names() const;
    eng::Node* find_widget(const std::string& window, const std::string& widgetName) const;
    // Whether the name has a dialog class (a window that can be shown).
    bool has_window_class(const std::string& name) const { return window_classes.count(name) != 0; }
    // show_window / hide_window that answer false for a name they cannot serve.
    bool try_show_window(const std::string& name);
    bool try_hide_window(const std::string& name);
    // The centre of a widget of a window on screen (design coordinates); nothing
    // when the window is not on the screen or has no such visible widget.
    std::optional<eng::Vec2> widget_centre(const std::string& window, const std::string& widgetName) const;
    // The debug console's window commands over the window manager of the
    // running game: DebugConsole::setWindows(GameUIManager::consoleWindows()).
    static DebugConsole::Windows consoleWindows();

private:
    void mark(const std::string& name, const DlgPtr& d);
    void openEvent(const std::string& name);
    std::map<std::string, Factory> factories_;
    std::map<std::string, Factory> window_classes;
    std::map<std::string, DlgPtr> window_instances;
    ShownList shown_;
    bool initialised_ = false;
    const void* mark_ = nullptr;
};
