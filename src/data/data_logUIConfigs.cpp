/*
 * Keeps the open and close events of windows in two maps, one by window name and one by number.
 * logUIConfig() picks the map, and find() and findById() each search just their own.
 */
#include "data/data_logUIConfigs.hpp"

void logUIConfig(const LogUIConfig& r) {
    auto& t = data_logUIConfigs::instance();
    // A record goes into one map and never both, which lets size() add the two counts.
    if (!r.nameid.empty()) t.byName[r.nameid] = r;
    else t.byId[r.id] = r;
}

void data_logUIConfigs::load() {
    auto& t = instance();
    if (t.isLoaded) return;
    logUIConfig({1, "id_1", "id_2", "加载界面", "mainloading"});
    logUIConfig({2, "id_21", "id_22", "每日登录", "CDLPrompt"});
    logUIConfig({3, "id_31", "id_32", "主界面", "Menu"});
    logUIConfig({16, "id_161", "id_162", "转盘界面", "Lottery"});
    t.isLoaded = true;
}

bool data_logUIConfigs::loaded() { return exists() && instance().isLoaded; }

const LogUIConfig* data_logUIConfigs::find(const std::string& windowName) {
    if (!exists()) return nullptr;
    auto& m = instance().byName;
    auto it = m.find(windowName);
    return it == m.end() ? nullptr : &it->second;
}

// The rows of load() all have a window name, so with those alone findById(1) is null although a
// record with id 1 exists.
const LogUIConfig* data_logUIConfigs::findById(int id) {
    if (!exists()) return nullptr;
    auto& m = instance().byId;
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

size_t data_logUIConfigs::size() { return exists() ? instance().byName.size() + instance().byId.size() : 0; }

void data_logUIConfigs::unload() {
    if (!exists()) return;
    auto& t = instance();
    t.byName.clear();
    t.byId.clear();
    t.isLoaded = false;
}
