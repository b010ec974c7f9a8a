#pragma once
// The game's module loader: each module (a named load step) runs once, with
// the loader hooks around its first load; `reload` runs it again.
#include <functional>
#include <set>
#include <string>

namespace RequireEx {
using Loader = std::function<void()>;
// Registers what loading a module does (done once, at static set-up).
void define(const std::string& name, Loader loader);
bool isDefined(const std::string& name);
// Loads the module unless it is loaded. Unknown names throw std::runtime_error.
void require(const std::string& name);
bool isLoaded(const std::string& name);
// Forgets the module and loads it again; with an empty name throws the loader's error.
void reload(const std::string& name);
// Forgets every loaded module (a new run of the game).
void forgetAll();
}  // namespace RequireEx
