#pragma once
// The tips the loading screen shows at random.
#include <string>

#include "data/DataTable.hpp"

struct TipsConfig {
    int id = 0;
    std::string info;
    int time = 0;  // read by nothing: the loading screen changes its tip every 2 seconds
};

const DataTable<TipsConfig>& data_tipsConfigs();
void tipsConfig(TipsConfig record);

namespace data_tipsConfig {
void load();
void unload();
}  // namespace data_tipsConfig
