/*
 * Fills the table of battle props, one kind per record: load() puts eight records through prop()
 * into the static table behind the const accessor, and unload() empties it.
 */
#include "data/data_shopRaidConfig.hpp"

namespace {
DataTable<ShopRaidConfig>& table() {
    static DataTable<ShopRaidConfig> t;
    return t;
}

// Each list gets a single entry: record 4 asks 16 for 2 of item 8.
void prop(int id, int gold, int item, int count, const char* icon) {
    shopRaidConfig(
        {.id = id, .buy = {gold, 2, "gold.png"}, .itemType = {item}, .itemValue1 = {count}, .iconPng = {icon}});
}
}  // namespace

const DataTable<ShopRaidConfig>& data_shopRaidConfigs() { return table(); }
void shopRaidConfig(ShopRaidConfig record) { table().put(std::move(record)); }

void data_shopRaidConfig::unload() { table().clear(); }

void data_shopRaidConfig::load() {
    prop(1, 1000, 5, 1, "Arrow_7.png");
    prop(2, 300, 6, 1, "Arrow_4.png");
    prop(3, 500, 7, 1, "Arrow_5.png");
    prop(4, 16, 8, 2, "Arrow_6.png");
    prop(5, 12, 9, 2, "Arrow.png");
    prop(6, 20, 10, 2, "Arrow_1.png");
    prop(7, 20, 11, 2, "Arrow_2.png");
    prop(8, 20, 12, 2, "Arrow_3.png");
}
