#pragma once
// Armour points per armour level (1 to 20). The preparation screen sells
// upgrades and repairs at fixed prices; the two price fields are carried but
// charged by nothing.
#include "data/DataTable.hpp"

struct ArmorConfig {
    int armorRepairDollar = 0;
    int armorValue = 0;  // full armour points at this level
    int id = 0;          // armour level
    int levelUpGold = 0;
};

const DataTable<ArmorConfig>& data_armorConfigs();
void armorConfig(ArmorConfig record);

namespace data_armorConfig {
void load();
void unload();
}  // namespace data_armorConfig
