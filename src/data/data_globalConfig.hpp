#pragma once
// The global rules: one record under key 1.
#include <vector>

#include "data/DataTable.hpp"

struct GlobalConfig {
    int id = 0;
    int armorUnlockLevel = 0;      // armour is sold and shown from this player level
    int endlessUnlockLevel = 0;    // the endless stage opens above this player level
    std::vector<int> endlessBuyGold;  // gold bricks for the day's paid endless runs, in order
    int endlessRewardDollar = 0;   // per full minute survived
    int endlessRewardGold = 0;     // per full minute survived
    double lostReward = 0;         // share of the battle's dollars a loss pays
    int endlessFreeTimes = 0;      // not read
    int language = 0;              // not read
    int partnerUnlockLevel = 0;    // not read
    int superheatValueA = 0;       // not read
    std::vector<int> combo;        // not read
    std::vector<double> comboHurt; // not read
};

const DataTable<GlobalConfig>& data_globalConfigs();
void globalConfig(GlobalConfig record);

namespace data_globalConfig {
void load();
void unload();
}  // namespace data_globalConfig
