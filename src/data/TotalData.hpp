#pragma once
// Loads every design table once, in the game's fixed order: a table that
// reads another while it registers (the social rewards read the missions)
// comes after it, and the bridge wrappers come before the usage-event tables.
#include <string_view>
#include <vector>

namespace TotalData {

// Every module in order (each one once), then the language setting.
void load();
bool loaded();

// Loads one module by its name ("data/data_gunConfig") unless it is loaded
// already. False for a name that is not in the load order. A module that
// fails while it registers throws and stays unloaded.
bool require(std::string_view module);
bool isLoaded(std::string_view module);

// The module names in load order.
std::vector<std::string_view> loadOrder();

// The language setting read at the end of load(): on means Chinese.
bool boolChina();

// Forgets every table and loaded module, so the next load() starts afresh.
void unload();

}  // namespace TotalData
