/*
 * Stores the single record of global rules through globalConfig(); readers get the table as a
 * const reference.
 */
#include "data/data_globalConfig.hpp"

namespace {
DataTable<GlobalConfig>& table() {
    static DataTable<GlobalConfig> t;
    return t;
}
}  // namespace

const DataTable<GlobalConfig>& data_globalConfigs() { return table(); }
void globalConfig(GlobalConfig record) { table().put(std::move(record)); }

void data_globalConfig::unload() { table().clear(); }

void data_globalConfig::load() {
    // Examples: a loss with 1000 battle dollars pays 700, the third paid endless run of a day
    // costs 8 gold bricks, and endless opens at player level 4.
    globalConfig({
        .id = 1,
        .armorUnlockLevel = 6,
        .endlessUnlockLevel = 3,
        .endlessBuyGold = {2, 4, 8, 10, 12},
        .endlessRewardDollar = 1000,
        .endlessRewardGold = 1,
        .lostReward = 0.7,
        .endlessFreeTimes = 1,
        .language = 1,
        .partnerUnlockLevel = 5,
        .superheatValueA = 130,
        .combo = {10, 20, 40, 60, 80, 100},
        .comboHurt = {1.2, 1.25, 1.3, 1.35, 1.4, 1.6},
    });
}
