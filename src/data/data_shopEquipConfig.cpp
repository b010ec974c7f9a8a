/*
 * Fills and hands out the table of goods packs sold for gold: load() puts eight records through
 * pack() into the one static table, which readers get as const, and unload() empties it.
 */
#include "data/data_shopEquipConfig.hpp"

namespace {
DataTable<ShopEquipConfig>& table() {
    static DataTable<ShopEquipConfig> t;
    return t;
}

// The three lists run in step: pack 1 costs 70 and gives 10 of item 4 and 10 of item 3.
void pack(int id, int gold, std::vector<int> items, std::vector<int> counts, std::vector<std::string> icons) {
    shopEquipConfig({.id = id, .buy = {gold, 2, "gold.png"}, .itemType = std::move(items),
                     .itemValue1 = std::move(counts), .iconPng = std::move(icons)});
}
}  // namespace

const DataTable<ShopEquipConfig>& data_shopEquipConfigs() { return table(); }
void shopEquipConfig(ShopEquipConfig record) { table().put(std::move(record)); }

void data_shopEquipConfig::unload() { table().clear(); }

void data_shopEquipConfig::load() {
    pack(1, 70, {4, 3}, {10, 10}, {"grenade_1.png", "box.png"});
    pack(2, 30, {4, 3}, {5, 5}, {"grenade_1.png", "box.png"});
    pack(3, 42, {4}, {10}, {"grenade_1.png"});
    pack(4, 34, {3}, {10}, {"box.png"});
    pack(5, 23, {4}, {5}, {"grenade_1.png"});
    pack(6, 18, {3}, {5}, {"box.png"});
    pack(7, 5, {4}, {1}, {"grenade_1.png"});
    pack(8, 4, {3}, {1}, {"box.png"});
}
