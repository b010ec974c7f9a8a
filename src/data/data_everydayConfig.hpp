#pragma once
// The seven rewards of the daily-login strip; the next one offered is record
// "day" + 1.
#include <string>

#include "data/DataTable.hpp"

struct EverydayConfig {
    int id = 0;         // the day, 1 to 7
    int item = 0;       // item id credited
    int itemValue = 0;  // count credited
    std::string itemName;
    std::string itemPng;  // under "CUI/game/ImageView/Stop/"
    int type = 0;         // cell background "CUI/game/ImageView/qita/ship_" + type + ".png"
};

const DataTable<EverydayConfig>& data_everydayConfigs();
void everydayConfig(EverydayConfig record);

namespace data_everydayConfig {
void load();
void unload();
}  // namespace data_everydayConfig
