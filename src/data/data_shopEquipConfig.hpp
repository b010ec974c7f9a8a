#pragma once
// The eight grenade and medkit packs, priced in gold bricks.
#include <string>
#include <vector>

#include "data/DataTable.hpp"

// A price as the shop tables write it: {amount, currency kind, currency icon}.
struct ShopPrice {
    int amount = 0;
    int kind = 0;  // the currency's item id: 1 dollars, 2 gold bricks
    std::string icon;
};

struct ShopEquipConfig {
    int id = 0;
    ShopPrice buy;
    std::vector<int> itemType;    // the goods, by item id
    std::vector<int> itemValue1;  // count of each good
    std::vector<std::string> iconPng;
};

const DataTable<ShopEquipConfig>& data_shopEquipConfigs();
void shopEquipConfig(ShopEquipConfig record);

namespace data_shopEquipConfig {
void load();
void unload();
}  // namespace data_shopEquipConfig
