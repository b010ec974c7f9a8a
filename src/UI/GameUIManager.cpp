/*
 * Keeps screens by name through three maps: registered factories, the classes enabled by __init,
 * and the dialogs already made. A show request makes the dialog when needed, marks its name in
 * shown_ and runs the tutorial check; a hide request takes the mark away and hands over to the
 * dialog's onhide. Because shown_ records requests, it can differ from what a dialog says of
 * itself. A class has to be registered and __init run, in either order, before create_window can
 * make its dialog.
 */
#include "UI/GameUIManager.hpp"

#include <algorithm>

#include "UI/Dlg/DialogClasses.hpp"
#include "UI/Dlg/DlgTask.hpp"
#include "UI/UiSeams.hpp"
#include "core/LayerManager.hpp"
#include "engine/engine.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/widget.hpp"

const std::vector<WindowSpec>& GameUIManager::registry() {
    // Built at the first call and constant afterwards, so the row pointers and references handed
    // out stay valid while the program runs.
    static const std::vector<WindowSpec> rows{
        {"CLandingUI", "DlgLandingUI", "CUI/game/LandingUI.json", {0, 0, 0, 100}},
        {"mainloading", "DlgMainLoading", "CUI/game/Loading.json", {0, 0, 0, 200}},
        {"Menu", "DlgMenu", "CUI/game/Menu.json", {255, 44, 44, 40}},
        {"CTask", "DlgTask", "CUI/game/Task.json", {255, 10, 10, 10}},
        {"CGetready", "DlgGetready", "CUI/game/Getready.json", {255, 44, 44, 40}},
        {"CNewMonster", "DlgNewMonster", "CUI/game/NewMonster.json", {255, 10, 10, 10}},
        {"CSceneLoading", "DlgSceneLoading", "CUI/game/SceneLoading.json", {0, 0, 0, 200}},
        {"CGame", "DlgGame", "CUI/game/PlayUI.json", {0, 0, 0, 0}},
        {"CPause", "DlgPause", "CUI/game/Pause.json", {0, 0, 0, 128}},
        {"CSettlement", "DlgSettlement", "CUI/game/Settlement.json", {0, 0, 0, 128}},
        {"CShare", "DlgShare", "CUI/game/Share.json", {0, 0, 0, 100}},
        {"CYBPrompt", "DlgYBPrompt", "CUI/game/Share.json", {0, 0, 0, 100}},
        {"Lottery", "DlgLottery", "CUI/game/CJ_Lottery.json", {0, 0, 0, 128}},
        {"Mercenary", "DlgMercenary", "CUI/game/YB_Mercenaries.json", {255, 10, 10, 10}},
        {"CWq", "DlgWq", "CUI/game/WQ_Weapons.json", {255, 10, 10, 10}},
        {"CShop", "DlgShop", "CUI/game/Stop.json", {0, 0, 0, 100}},
        {"CRW", "DlgRW", "CUI/game/RW_Assignment.json", {10, 10, 10, 10}},
        {"CJAchievement", "DlgCJAchievement", "CUI/game/CJ_Achievement.json", {0, 0, 0, 100}},
        {"CDLPrompt", "DlgDLPrompt", "CUI/game/DLPrompt.json", {0, 0, 0, 100}},
        {"guide", "DlgGuide", "CUI/game/Guide.json", {0, 0, 0, 150}},
        {"CSJPrompt", "DlgSJPrompt", "CUI/game/SJPrompt.json", {0, 0, 0, 100}},
        {"buyView", "DlgBuyPro", "CUI/game/BuyView.json", {0, 0, 0, 100}},
        {"CPromptBox", "DlgPromptBox", "CUI/game/PromptBox.json", {0, 0, 0, 100}},
        {"mbad", "Dlgbad", "CUI/bad.json", {0, 0, 0, 100}},
        {"Game", "DlgStarGame", "CUI/game/StarGame.json", {0, 0, 0, 0}},
        {"mainUI", "DlgMainUI", "CUI/game/MainUI.json", {0, 0, 0, 255}},
        // A settings dialog of its own that nothing in the game opens.
        {"CSetrer", "DlgSetter", "CUI/game/Setter.json", {255, 255, 255, 0}},
    };
    return rows;
}

const WindowSpec* GameUIManager::registryRow(const std::string& name) {
    for (auto& r : registry())
        if (r.name == name) return &r;
    return nullptr;
}

void GameUIManager::load() { registerDialogClasses(*this); }

void GameUIManager::registerClass(const std::string& name, Factory f) {
    // Copied here because the next line may move `f`. A name without a registry row stays in
    // factories_ alone, which keeps every entry of window_classes backed by a row.
    factories_[name] = f;
    if (initialised_ && registryRow(name)) window_classes[name] = std::move(f);
}

void GameUIManager::__init() {
    if (initialised_) {
        eng::log("UI manager has been initialized!");
        return;
    }
    initialised_ = true;
    mark_ = LayerManager::exists() ? LayerManager::instance().get_layer_ui() : nullptr;
    for (auto& row : registry()) {
        // A row whose class has not registered is passed over, so has_window_class answers false
        // for it until registerClass adds it.
        auto it = factories_.find(row.name);
        if (it != factories_.end()) window_classes[row.name] = it->second;
    }
}

DlgPtr GameUIManager::create_window(const std::string& name) {
    auto cls = window_classes.find(name);
    if (cls == window_classes.end()) {
        eng::log("没有初始化 CREATE：" + name);
        return nullptr;
    }
    // An existing dialog is not handed back: the answer is null, and find_window is the way to
    // reach it.
    if (window_instances.count(name)) return nullptr;
    // The dereference relies on window_classes holding only names that have a registry row.
    // windowName is set after the factory returns, so a dialog's constructor cannot read it yet.
    DlgPtr d = cls->second(*registryRow(name));
    if (!d) return nullptr;
    d->windowName = name;
    window_instances[name] = d;
    return d;
}

std::optional<bool> GameUIManager::destroy_window(const std::string& name) {
    auto it = window_instances.find(name);
    if (it == window_instances.end()) {
        eng::log("没有初始化 DESTROY：" + name);
        return std::nullopt;
    }
    // The copy keeps the dialog alive through distroy(), and erasing by name does not depend on
    // `it` still being valid after that call.
    DlgPtr d = it->second;
    d->distroy();
    window_instances.erase(name);
    return true;
}

void GameUIManager::mark(const std::string& name, const DlgPtr& d) {
    // A name already marked keeps its place, so showing A, B and A again leaves the order A, B.
    for (auto& e : shown_)
        if (e.first == name) return;
    shown_.emplace_back(name, d);
}

void GameUIManager::openEvent(const std::string& name) {
    if (auto ids = UiSeams::instance().logIds(name)) {
        eng::log("提交打开的窗口" + name);
        UiSeams::instance().addLog(ids->open, 1);
    }
}

void GameUIManager::show_window(const std::string& name) {
    auto it = window_instances.find(name);
    if (it == window_instances.end()) {
        eng::log("没有初始化 SHOW：" + name);
        DlgPtr d = create_window(name);
        if (!d) return;
        // When the dialog is made here the mark follows show(), while for one already made it
        // comes before; code run inside show() can therefore see a different get_win_status.
        d->show();
        mark(name, d);
        UiSeams::instance().panduan(name);
        openEvent(name);
        return;
    }
    DlgPtr d = it->second;
    mark(name, d);
    d->show();
    UiSeams::instance().panduan(name);
    openEvent(name);
}

void GameUIManager::setshow_window(const std::string& name, std::any data) {
    auto it = window_instances.find(name);
    if (it == window_instances.end()) {
        eng::log("没有初始化 SET_SHOW：" + name);
        DlgPtr d = create_window(name);
        if (!d) return;
        // The data goes in through setshow() in place of show(), and this method reports no
        // opening event.
        d->setshow(std::move(data));
        mark(name, d);
        UiSeams::instance().panduan(name);
        return;
    }
    DlgPtr d = it->second;
    mark(name, d);
    d->setshow(std::move(data));
    UiSeams::instance().panduan(name);
}

void GameUIManager::hide_window(const std::string& name, Dlgbase::Callback callback, bool cleanup) {
    auto it = window_instances.find(name);
    // Without a dialog the request ends here and the callback is not run.
    if (it == window_instances.end()) {
        eng::log("没有初始化 HIDE：" + name);
        return;
    }
    DlgPtr d = it->second;
    // The mark goes before onhide, so a callback run by it already finds the window gone from the
    // shown list. The close event is reported even if the name was not marked.
    std::erase_if(shown_, [&](auto& e) { return e.first == name; });
    if (auto ids = UiSeams::instance().logIds(name)) {
        eng::log("提交关闭的窗口" + name);
        UiSeams::instance().addLog(ids->close, 1);
    }
    d->onhide(std::move(callback), cleanup);
}

DlgPtr GameUIManager::find_window(const std::string& name) const {
    auto it = window_instances.find(name);
    return it == window_instances.end() ? nullptr : it->second;
}

std::vector<DlgPtr> GameUIManager::made_windows() const {
    std::vector<DlgPtr> all;
    for (auto& [name, d] : window_instances)
        if (d) all.push_back(d);
    return all;
}

DlgPtr GameUIManager::find_visible_window(const std::string& name) const {
    // Looks at the request list, so a dialog that was made but is not marked gives null.
    for (auto& e : shown_)
        if (e.first == name) return e.second;
    return nullptr;
}

bool GameUIManager::get_win_status(const std::string& name) const { return find_visible_window(name) != nullptr; }

bool GameUIManager::hide_show_window(std::function<void()> fn, bool cleanup) {
    // The loop walks a copy, since hide_window erases from shown_. fn runs once the hide calls
    // have returned and does not wait for a dialog that delays its closing.
    for (auto& [name, d] : get_all_inshow()) hide_window(name, {}, cleanup);
    if (fn) fn();
    return true;
}

std::vector<std::string> GameUIManager::shown_window_names() const {
    std::vector<std::string> out;
    for (auto& e : shown_) out.push_back(e.first);
    return out;
}

namespace {
// A child by name; a scroll view's children stand in its inner container.
eng::Node* childNamed(eng::Node* n, const std::string& name) {
    // The cast picks the scroll view's own lookup. The raw pointer returned is owned by the tree,
    // so it must not be kept past a change of the layout.
    if (auto* sv = dynamic_cast<eng::ui::ScrollView*>(n)) return sv->getChildByName(name).get();
    return n->getChildByName(name).get();
}
}  // namespace

eng::Node* GameUIManager::find_widget(const std::string& window, const std::string& widgetName) const {
    DlgPtr d = find_window(window);
    if (!d || !d->view) return nullptr;
    // A plain name is searched through the whole view, at whatever depth it stands; a path must
    // match child by child.
    if (widgetName.find('/') == std::string::npos) return eng::ui::seekByName(d->view.get(), widgetName);
    // A path of child names from the layout's root.
    eng::Node* at = d->_widget.get();
    size_t start = 0;
    // For "Panel/Button_01" the first round takes "Panel" and moves start to 6; the second finds
    // no slash, takes the rest and stops. A missing step makes `at` null and ends the walk with
    // null.
    while (at) {
        size_t slash = widgetName.find('/', start);
        at = childNamed(at, widgetName.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

bool GameUIManager::try_show_window(const std::string& name) {
    if (!has_window_class(name)) return false;
    show_window(name);
    return true;
}

bool GameUIManager::try_hide_window(const std::string& name) {
    // Succeeds for a dialog that is made, shown or not, so true does not mean that the window was
    // visible.
    if (!find_window(name)) return false;
    hide_window(name);
    return true;
}

std::optional<eng::Vec2> GameUIManager::widget_centre(const std::string& window, const std::string& widgetName) const {
    DlgPtr d = find_window(window);
    // A hidden dialog keeps its detached view, whose coordinates would say nothing about the
    // screen, so the view must be running.
    if (!d || !d->view || !d->view->isRunning()) return std::nullopt;
    eng::Node* w = find_widget(window, widgetName);
    if (!w || !w->isVisibleInTree()) return std::nullopt;
    eng::Size s = w->getContentSize();
    return w->convertToWorldSpace({s.width / 2, s.height / 2});
}

DebugConsole::Windows GameUIManager::consoleWindows() {
    DebugConsole::Windows w;
    // Each command asks for the instance when it runs, so nothing here holds on to the manager.
    w.show = [](const std::string& n) { return GameUIManager::instance().try_show_window(n); };
    w.hide = [](const std::string& n) { return GameUIManager::instance().try_hide_window(n); };
    w.shown = [] { return GameUIManager::instance().shown_window_names(); };
    w.widgetCentre = [](const std::string& window, const std::string& widget) {
        return GameUIManager::instance().widget_centre(window, widget);
    };
    w.play = [](int level) { return DlgTask::play(level); };
    return w;
}
