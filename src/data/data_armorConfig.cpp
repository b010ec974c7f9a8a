/*
 * Fills the armour table, one record per level, from rows that add() turns into named fields and
 * armorConfig() stores.
 */
#include "data/data_armorConfig.hpp"

namespace {
DataTable<ArmorConfig>& table() {
    static DataTable<ArmorConfig> t;
    return t;
}

void add(int level, int armorValue, int levelUpGold, int armorRepairDollar) {
    // Designated initializers must follow the order of the struct's fields, which is why the
    // arguments are rearranged here.
    armorConfig({.armorRepairDollar = armorRepairDollar, .armorValue = armorValue, .id = level,
                 .levelUpGold = levelUpGold});
}
}  // namespace

const DataTable<ArmorConfig>& data_armorConfigs() { return table(); }
void armorConfig(ArmorConfig record) { table().put(record); }

void data_armorConfig::unload() { table().clear(); }

void data_armorConfig::load() {
    add(1, 50, 1, 25);
    add(2, 60, 2, 25);
    add(3, 70, 3, 25);
    add(4, 80, 4, 25);
    add(5, 90, 5, 25);
    add(6, 100, 6, 25);
    add(7, 110, 7, 25);
    add(8, 120, 8, 25);
    // Full points rise by 10 a level except at the next step, from 130 to 150.
    add(9, 130, 10, 24);
    add(10, 150, 12, 21);
    add(11, 160, 14, 20);
    add(12, 170, 16, 19);
    add(13, 180, 18, 18);
    add(14, 190, 20, 19);
    add(15, 200, 22, 19);
    add(16, 210, 24, 19);
    add(17, 220, 26, 19);
    add(18, 230, 28, 19);
    add(19, 240, 30, 19);
    add(20, 250, 33, 19);
}
