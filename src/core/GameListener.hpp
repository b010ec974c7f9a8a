#pragma once
// The world's event bus: listeners by a main and a sub event name, called in
// the order they were added. The model layer reports every touch on it.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.hpp"

class GameListener : public Singleton<GameListener> {
public:
    static constexpr const char* MAIN_EVENT_MODEL_LAYER = "MODEL_LAYER";
    static constexpr const char* SUB_EVENT_TOUCH = "TOUCH";

    // A listener gets the event's further arguments only (not the two names).
    using Args = std::vector<std::any>;
    using Fn = std::function<void(const Args&)>;
    // A listener is known by this handle: adding the same handle twice lists it
    // once, and removing takes the handle.
    using Listener = std::shared_ptr<const Fn>;
    static Listener make_listener(Fn fn) { return std::make_shared<const Fn>(std::move(fn)); }

    void init() { m_listener_list.clear(); }
    void add_listener(const std::string& main, const std::string& sub, const Listener& fn);
    // Makes a listener of the function, adds it and gives back its handle.
    Listener add_listener(const std::string& main, const std::string& sub, Fn fn);
    void remove_listener(const std::string& main, const std::string& sub, const Listener& fn);
    void on_event(const std::string& main, const std::string& sub, const Args& args);
    // A touch: its phase ("began", "moved", "ended", "cancelled") and position.
    void on_event(const std::string& main, const std::string& sub, const std::string& type, float x, float y);

    // The listeners of (main, sub), or null when none was ever added.
    const std::vector<Listener>* listeners(const std::string& main, const std::string& sub) const;

private:
    std::map<std::string, std::map<std::string, std::vector<Listener>>> m_listener_list;
};
