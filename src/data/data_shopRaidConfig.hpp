#pragma once
// The eight battle props for sale: record i sells prop slot i, item i + 4.
#include <string>
#include <vector>

#include "data/DataTable.hpp"
#include "data/data_shopEquipConfig.hpp"

struct ShopRaidConfig {
    int id = 0;
    ShopPrice buy;
    std::vector<int> itemType;  // read by nothing: the item follows from the position
    std::vector<int> itemValue1;
    std::vector<std::string> iconPng;
};

const DataTable<ShopRaidConfig>& data_shopRaidConfigs();
void shopRaidConfig(ShopRaidConfig record);

namespace data_shopRaidConfig {
void load();
void unload();
}  // namespace data_shopRaidConfig
