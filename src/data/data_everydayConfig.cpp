/*
 * Fills the daily-login reward table with one positional record per day, each stored through
 * everydayConfig().
 */
#include "data/data_everydayConfig.hpp"

namespace {
DataTable<EverydayConfig>& table() {
    static DataTable<EverydayConfig> t;
    return t;
}
}  // namespace

const DataTable<EverydayConfig>& data_everydayConfigs() { return table(); }
void everydayConfig(EverydayConfig record) { table().put(std::move(record)); }

void data_everydayConfig::unload() { table().clear(); }

void data_everydayConfig::load() {
    everydayConfig({1, 1, 2000, "美金x2000", "cash_2.png", 1});
    everydayConfig({2, 2, 5, "金砖x5", "gold_1.png", 2});
    // Day 3 credits 2 of item 4 on background ship_3.png. The count is also written into the name
    // text, so change both together.
    everydayConfig({3, 4, 2, "手雷x2", "grenade_1.png", 3});
    everydayConfig({4, 1, 10000, "美金x10000", "cash_2.png", 1});
    everydayConfig({5, 2, 10, "金砖x10", "gold_1.png", 2});
    everydayConfig({6, 3, 3, "医疗包x3", "box.png", 3});
    everydayConfig({7, 1, 30000, "美金x30000", "cash_2.png", 2});
}
