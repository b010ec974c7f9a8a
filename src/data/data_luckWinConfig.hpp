#pragma once
// The three wheels the prize machine draws from after a won battle.
#include <string>
#include <vector>

#include "data/DataTable.hpp"
#include "data/data_luckConfig.hpp"

struct LuckWinConfig {
    int id = 0;  // wheel 1 to 3
    std::vector<WheelEntry> rewardProbability;
    std::vector<std::string> iconpng;
};

const DataTable<LuckWinConfig>& data_luckWinConfigs();
void luckWinConfig(LuckWinConfig record);

namespace data_luckWinConfig {
void load();
void unload();
}  // namespace data_luckWinConfig
