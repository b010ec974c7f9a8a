#pragma once
// The three wheels of the menu's prize machine. Each entry is a prize by item
// id, credited through the wallet; the odds of a wheel add up to exactly 1 in
// steps of 1/10000.
#include <cmath>
#include <string>
#include <vector>

#include "data/DataTable.hpp"

struct WheelEntry {
    int item = 0;
    int amount = 0;
    double probability = 0;
    // The odds in whole ten-thousandths, as the draw works with them.
    int tenThousandths() const { return static_cast<int>(std::lround(probability * 10000)); }
};

struct LuckConfig {
    int id = 0;         // wheel 1 to 3
    int freeTimes = 0;  // free draws a day: first-run value and daily refill of "Luckmout"
    int buyGold = 0;    // gold bricks per draw once the free ones are spent
    std::vector<WheelEntry> rewardProbability;
    std::vector<std::string> iconpng;  // under "CUI/game/ImageView/Stop/"
};

const DataTable<LuckConfig>& data_luckConfigs();
void luckConfig(LuckConfig record);

namespace data_luckConfig {
void load();
void unload();
}  // namespace data_luckConfig
