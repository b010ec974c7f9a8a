#include "utils/RequireEx.hpp"

#include <map>
#include <stdexcept>

#include "AppMessages.hpp"
#include "engine/log.hpp"

namespace {
std::map<std::string, RequireEx::Loader>& loaders() {
    static std::map<std::string, RequireEx::Loader> l;
    return l;
}
std::set<std::string>& loaded() {
    static std::set<std::string> s;
    return s;
}
}  // namespace

void RequireEx::define(const std::string& name, Loader loader) { loaders()[name] = std::move(loader); }
bool RequireEx::isDefined(const std::string& name) { return loaders().count(name) != 0; }
bool RequireEx::isLoaded(const std::string& name) { return loaded().count(name) != 0; }

void RequireEx::require(const std::string& name) {
    if (isLoaded(name)) return;
    AppMessages::before_require(name);
    auto it = loaders().find(name);
    if (it == loaders().end()) throw std::runtime_error("module '" + name + "' not found");
    // Marked first, so a module that (indirectly) asks for itself does not loop.
    loaded().insert(name);
    eng::log("require " + name);
    try {
        it->second();
    } catch (...) {
        loaded().erase(name);
        throw;
    }
    AppMessages::after_require(name);
}

void RequireEx::reload(const std::string& name) {
    if (name.empty()) throw std::runtime_error("expected arg #1 string or table got nil");
    if (!isLoaded(name)) return;
    loaded().erase(name);
    require(name);
    AppMessages::reload_module(name);
}

void RequireEx::forgetAll() { loaded().clear(); }
