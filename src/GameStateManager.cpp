/*
 * Starts the game through a table of named states, where "update", "loading", "login" and "scene"
 * each set off the next from their enter handler, so entering "update" runs through to the first
 * window. "loading" has ResourceManager load the modules and first layers, and "scene" builds the
 * second layer set and opens a window. The root scene must have been handed over through init
 * before "loading", as both layer sets are built on it. Separately, a timer counts seconds, sweeps
 * textures marked as dirty and watches for a lost connection.
 */
#include "GameStateManager.hpp"

#include "AppMessages.hpp"
#include "core/LayerManager.hpp"
#include "engine/engine.hpp"
#include "manager/UserManager.hpp"
#include "net/ClientMgr.hpp"
#include "UI/Dlg/DlgMainUI.hpp"
#include "UI/GameUIManager.hpp"
#include "config/Settings.hpp"
#include "UI/LogServerManager.hpp"
#include "utils/KeypadMainLayer.hpp"
#include "utils/RequireEx.hpp"

GameStateManager::GameStateManager() {
    ResourceManager::instance();  // loaded first
    states_["update"] = {[this] { set_state("loading"); }, [] {}};
    states_["loading"] = {[this] {
                              if (addSearchPath) addSearchPath(update_storage_path, true);
                              ResourceManager::instance().init_game();
                              set_state("login");
                          },
                          [] {}};
    states_["login"] = {[this] { set_state("scene"); }, [] {}};
    states_["choose"] = {[] {}, [] {}};
    states_["scene"] = {[this] {
                            // The second layer set lies above the first, which stays empty.
                            LayerManager::instance().init(root_.get());
                            // The layer set has to exist by now, because the keypad layer is
                            // attached to its UI layer.
                            LogServerManager::instance().init();
                            KeypadMainLayer::instance().addKeypadMainLayer(LayerManager::instance().get_layer_ui());
                            UserManager::instance().init();
                            // --board: the star board's screens instead of the campaign's.
                            if (Settings::current().getBool("board")) DlgMainUI::openBoard();
                            else GameUIManager::instance().show_window("CLandingUI");
                        },
                        [] {}};
    states_["combat"] = {[] {}, [] {}};
}

// Leaves the current state, then enters the named one; an unknown name changes nothing and returns
// false. Calls can nest: entering "update" reaches "scene" inside the first call, and each outer
// call then returns true with "scene" still current.
bool GameStateManager::set_state(const std::string& name) {
    auto it = states_.find(name);
    if (it == states_.end()) {
        eng::log("GameStateManager has not this state:" + name);
        return false;
    }
    if (current_) {
        // Name and handler are copied, so a leave handler that changes the state or its table
        // entry does not disturb this call.
        std::string cur = *current_;
        auto leave = states_[cur].leave;
        if (leave) leave();
        current_.reset();
    }
    // An enter handler may itself change the state; what it leaves current stays.
    current_ = name;
    eng::log("GameStateManager:set_state " + name);
    auto enter = it->second.enter;
    if (enter) enter();
    return true;
}

void GameStateManager::start_game_tick() {
    if (gameticktimer_) return;
    gameticktimer_ = std::make_unique<timer>();
    gameticktimer_->start(0, [this](float dt) {
        accumulated_ += dt;
        ResourceManager::instance().garbage_collection();
        // A tick adds at most one second, and a long one is caught up over the following ticks.
        // After a tick of 3.5 s the count reaches 3 on the third tick.
        if (accumulated_ - seconds_ >= 1) second_tick();
    });
}

void GameStateManager::stop_game_tick() {
    if (gameticktimer_) gameticktimer_->stop();
}

void GameStateManager::second_tick() {
    seconds_ += 1;
    connect_check();
}

void GameStateManager::connect_check() {
    connectChecks_ += 1;
    // Runs once per counted second, so the 71st check without a reset_connect_check_count reports
    // the loss. Stopping the timer keeps the message from repeating every second.
    if (connectChecks_ > 70) {
        eng::log("连接已经断开！！！！");
        AppMessages::close_connect_message();
        stop_game_tick();
    }
}

void GameStateManager::ConnSuccess(const std::string&) {
    // There is no login server to connect to.
    eng::log("ConnSuccess_Test.");
}
void GameStateManager::ConnFailure(const std::string&) { eng::log("ConnFailure_Test."); }
void GameStateManager::ConnClose(const std::string&) { eng::log("ConnClose_Test."); }

void reg_callback_by_http(int status, const std::string& text) {
    if (status == 0) eng::log("ClientMgr:reg_callback_by_http:" + text);
    else if (status == 1) eng::log("ClientData:reg_callback_by_http:名字中含有非法字符");
    else eng::log(eng::strfmt("返回错误码ClientMgr:reg_callback_by_http:net_status:%d\n", status));
}

void ResourceManager::init_game() {
    // 1. The world core, the server settings and the game-server client.
    RequireEx::require("scripts/core/GameWorld");
    RequireEx::require("data/config");
    // The client is set up before the "role_name" callback is registered with it.
    ClientMgr::instance().init();
    ClientMgr::instance().reg("role_name", reg_callback_by_http);
    // 2. The first layer set and the UI modules with the design data.
    LayerManager::instance().init(GameStateManager::instance().get_game_root());
    // When "loading" is entered again the modules are already loaded, so they are reloaded to run
    // afresh.
    if (RequireEx::isLoaded("scripts/UI/__init")) RequireEx::reload("scripts/UI/__init");
    else RequireEx::require("scripts/UI/__init");
    GameUIManager::instance().__init();
    // 3. Nothing more.
}

void ResourceManager::garbage_collection() {
    // This is called on every tick, so the sweep waits until set_resource_dirty has been called
    // and then runs once.
    if (!dirty_) return;
    eng::log("引擎检查资源回收");
    eng::director().getTextureCache().removeUnusedTextures();
    dirty_ = false;
}
