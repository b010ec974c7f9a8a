/*
 * Delivers events to the functions listed under a pair of names. Handles are compared by identity,
 * so a caller that wants to remove a listener later has to keep its handle. Dispatch finds the
 * list, copies it and calls the entries one after another, so on_event returns only when the last
 * of them has.
 */
#include "core/GameListener.hpp"

#include <algorithm>

#include "engine/log.hpp"

void GameListener::add_listener(const std::string& main, const std::string& sub, const Listener& fn) {
    if (!fn) return;
    auto& list = m_listener_list[main][sub];
    // This compares pointers, not functions: two handles made from the same lambda are both
    // listed.
    if (std::find(list.begin(), list.end(), fn) != list.end()) return;
    list.push_back(fn);
    eng::log(eng::strfmt("addListener %p", static_cast<const void*>(fn.get())));
}

GameListener::Listener GameListener::add_listener(const std::string& main, const std::string& sub, Fn fn) {
    Listener l = make_listener(std::move(fn));
    add_listener(main, sub, l);
    return l;
}

void GameListener::remove_listener(const std::string& main, const std::string& sub, const Listener& fn) {
    auto m = m_listener_list.find(main);
    if (m == m_listener_list.end()) return;
    auto s = m->second.find(sub);
    if (s == m->second.end()) return;
    auto& list = s->second;
    auto it = std::find(list.begin(), list.end(), fn);
    // An emptied list stays in the map, so listeners() then gives an empty vector and not null.
    if (it != list.end()) list.erase(it);
    eng::log(eng::strfmt("removeListener %p", static_cast<const void*>(fn.get())));
}

const std::vector<GameListener::Listener>* GameListener::listeners(const std::string& main,
                                                                   const std::string& sub) const {
    // Looked up with find because operator[] would create an entry for a name that was merely
    // asked about.
    auto m = m_listener_list.find(main);
    if (m == m_listener_list.end()) return nullptr;
    auto s = m->second.find(sub);
    return s == m->second.end() ? nullptr : &s->second;
}

void GameListener::on_event(const std::string& main, const std::string& sub, const Args& args) {
    const auto* list = listeners(main, sub);
    if (!list) return;
    // A listener may add or remove listeners while it runs: call the ones
    // listed when the event came, each kept alive for its call.
    std::vector<Listener> snapshot = *list;
    for (const auto& fn : snapshot) (*fn)(args);
}

void GameListener::on_event(const std::string& main, const std::string& sub, const std::string& type, float x,
                            float y) {
    if (!listeners(main, sub)) return;
    // The listener receives a std::string and two floats, and any_cast must name exactly these
    // types.
    on_event(main, sub, Args{type, x, y});
}
