/*
 * Drives the registration of the design tables from one ordered list of rows, each a name with a
 * load and an unload function. load() passes every row through require(), which skips a name
 * already in a shared set and adds it once its module has registered. isLoaded() answers from that
 * set, while loaded() and boolChina() read two flags that load() sets at its end. unload() calls
 * every row's unload function and puts the set and both flags back to their starting values.
 */
#include "data/TotalData.hpp"

#include <array>
#include <set>
#include <string>

#include "data/Countries.hpp"
#include "data/data_achievementConfig.hpp"
#include "data/data_armorConfig.hpp"
#include "data/data_everydayConfig.hpp"
#include "data/data_globalConfig.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_itemConfig.hpp"
#include "data/data_levelConfig.hpp"
#include "data/data_logConfigs.hpp"
#include "data/data_logPlayerConfigs.hpp"
#include "data/data_logUIConfigs.hpp"
#include "data/data_luckConfig.hpp"
#include "data/data_luckWinConfig.hpp"
#include "data/data_mapConfig.hpp"
#include "data/data_missionConfig.hpp"
#include "data/data_monsterConfig.hpp"
#include "data/data_newHandConfig.hpp"
#include "data/data_newHandStepConfig.hpp"
#include "data/data_overseasConfig.hpp"
#include "data/data_partnerConfig.hpp"
#include "data/data_raidConfig.hpp"
#include "data/data_raid_JConfig.hpp"
#include "data/data_raid_WConfig.hpp"
#include "data/data_shopEquipConfig.hpp"
#include "data/data_shopRaidConfig.hpp"
#include "data/data_tipsConfig.hpp"

namespace {

// The name is the key require() looks up, so it must be unique: findModule() returns the first
// match.
struct Module {
    std::string_view name;
    void (*load)();    // null: a step with nothing to register here
    void (*unload)();
};

// Fills both pointers of a step without work, because require() and unload() call them with no
// test for null.
void nothing() {}

// The fixed load order; a new table adds its row here and nowhere else in this file.
const auto kModules = std::to_array<Module>({
    // The text pairs are read by nothing, so none are built.
    {"data/Language", nothing, nothing},
    {"data/data_achievementConfig", data_achievementConfig::load, data_achievementConfig::unload},
    {"data/data_armorConfig", data_armorConfig::load, data_armorConfig::unload},
    {"data/data_globalConfig", data_globalConfig::load, data_globalConfig::unload},
    {"data/data_gunConfig", data_gunConfig::load, data_gunConfig::unload},
    {"data/data_itemConfig", data_itemConfig::load, data_itemConfig::unload},
    {"data/data_levelConfig", data_levelConfig::load, data_levelConfig::unload},
    {"data/data_luckConfig", data_luckConfig::load, data_luckConfig::unload},
    {"data/data_missionConfig", data_missionConfig::load, data_missionConfig::unload},
    {"data/data_monsterConfig", data_monsterConfig::load, data_monsterConfig::unload},
    {"data/data_partnerConfig", data_partnerConfig::load, data_partnerConfig::unload},
    {"data/data_raidConfig", data_raidConfig::load, data_raidConfig::unload},
    {"data/data_raid_WConfig", data_raid_WConfig::load, data_raid_WConfig::unload},
    {"data/data_raid_JConfig", data_raid_JConfig::load, data_raid_JConfig::unload},
    {"data/data_shopEquipConfig", data_shopEquipConfig::load, data_shopEquipConfig::unload},
    {"data/data_shopRaidConfig", data_shopRaidConfig::load, data_shopRaidConfig::unload},
    {"data/data_everydayConfig", data_everydayConfig::load, data_everydayConfig::unload},
    {"data/data_newHandConfig", data_newHandConfig::load, data_newHandConfig::unload},
    {"data/data_newHandStepConfig", data_newHandStepConfig::load, data_newHandStepConfig::unload},
    {"data/data_mapConfig", data_mapConfig::load, data_mapConfig::unload},
    {"data/data_tipsConfig", data_tipsConfig::load, data_tipsConfig::unload},
    {"data/data_luckWinConfig", data_luckWinConfig::load, data_luckWinConfig::unload},
    {"data/data_overseasConfig", data_overseasConfig::load, data_overseasConfig::unload},
    // The bridge wrappers keep no table: their module has nothing to register.
    {"sdk/SdkMgr", nothing, nothing},
    {"data/Countries", Countries::load, nothing},
    {"data/data_logConfigs", data_logConfigs::load, data_logConfigs::unload},
    {"data/data_logUIConfigs", data_logUIConfigs::load, data_logUIConfigs::unload},
    {"data/data_logPlayerConfigs", data_logPlayerConfigs::load, data_logPlayerConfigs::unload},
});

// Names of the modules whose load function has finished. std::less<> lets count() take a
// string_view without building a std::string first.
std::set<std::string, std::less<>>& loadedModules() {
    static std::set<std::string, std::less<>> s;
    return s;
}

// Set by load() alone; fetching modules one by one through require() leaves it false.
bool g_loaded = false;
// What boolChina() gives until load() has run to its end.
bool g_boolChina = true;

const Module* findModule(std::string_view name) {
    for (const Module& m : kModules)
        if (m.name == name) return &m;
    return nullptr;
}

}  // namespace

bool TotalData::require(std::string_view name) {
    const Module* m = findModule(name);
    if (!m) return false;
    // load() depends on this skip: a module fetched earlier through require() is not registered a
    // second time.
    if (loadedModules().count(name)) return true;
    try {
        m->load();
    } catch (...) {
        // A half-registered table is no table.
        m->unload();
        // The name is not in the set yet, so a later require() tries the module again.
        throw;
    }
    // The set keeps its own std::string, so the caller's view need not outlive the call.
    loadedModules().emplace(name);
    return true;
}

bool TotalData::isLoaded(std::string_view name) { return loadedModules().count(name) > 0; }

void TotalData::load() {
    // If a module throws, those before it stay in the set, and a second load() skips them and
    // resumes at the one that failed.
    for (const Module& m : kModules) require(m.name);
    // Has to follow the loop, since Countries::load is itself one of the rows.
    g_boolChina = Countries::boolChina();
    g_loaded = true;
}

bool TotalData::loaded() { return g_loaded; }
bool TotalData::boolChina() { return g_boolChina; }

// The views point at the string literals in kModules, so they stay valid after unload().
std::vector<std::string_view> TotalData::loadOrder() {
    std::vector<std::string_view> names;
    for (const Module& m : kModules) names.push_back(m.name);
    return names;
}

void TotalData::unload() {
    // Modules that were never loaded are called too, so an unload function must accept an empty
    // table.
    for (const Module& m : kModules) m.unload();
    // Without this, require() would skip the modules whose tables were just emptied.
    loadedModules().clear();
    g_loaded = false;
    g_boolChina = true;
}
