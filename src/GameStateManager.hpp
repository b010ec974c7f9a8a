#pragma once
// The machine of named states that starts the game, and the resource step of
// its "loading" state.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/Singleton.hpp"
#include "engine/node.hpp"
#include "utils/timer.hpp"

class ResourceManager : public Singleton<ResourceManager> {
public:
    void init_game();
    void set_resource_dirty() { dirty_ = true; }
    void garbage_collection();
    void purge() { loaded_scene_cfg_.clear(); }
    bool isDirty() const { return dirty_; }

private:
    bool dirty_ = false;
    std::map<std::string, std::string> loaded_scene_cfg_;
};

class GameStateManager : public Singleton<GameStateManager> {
public:
    struct State {
        std::function<void()> enter;
        std::function<void()> leave;
    };
    GameStateManager();

    void init(std::shared_ptr<eng::Scene> root) { root_ = std::move(root); }
    eng::Scene* get_game_root() const { return root_.get(); }
    bool set_state(const std::string& name);
    const std::optional<std::string>& get_state() const { return current_; }
    // For tests: replace a state's handlers.
    State& state(const std::string& name) { return states_[name]; }

    void start_game_tick();
    void stop_game_tick();
    void second_tick();
    void connect_check();
    void reset_connect_check_count() { connectChecks_ = 0; }
    int get_total_seconds() const { return seconds_; }
    double get_total_milliseconds() const { return accumulated_ * 1000; }
    void ConnSuccess(const std::string& x);
    void ConnFailure(const std::string& x);
    void ConnClose(const std::string& x);

    // The host's optional search-path hook, called by the "loading" state.
    static inline std::function<void(const std::string&, bool)> addSearchPath;
    std::string update_storage_path;

private:
    std::map<std::string, State> states_;
    std::optional<std::string> current_;
    std::shared_ptr<eng::Scene> root_;
    std::unique_ptr<timer> gameticktimer_;
    int seconds_ = 0;
    double accumulated_ = 0;
    int connectChecks_ = 0;
};

// The answer callback of the game server's registration request (never sent).
void reg_callback_by_http(int status, const std::string& text);
