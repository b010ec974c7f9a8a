#pragma once
// Player levels 1 to 20: the experience each level takes, the rewards of
// reaching it and the gun and item it shows as unlocked.
#include <vector>

#include "data/DataTable.hpp"

struct ItemCount {
    int item = 0;
    int count = 0;
    bool operator==(const ItemCount&) const = default;
};

struct LevelConfig {
    int id = 0;        // player level
    int levelExp = 0;  // experience to collect at this level
    std::vector<ItemCount> levelReward;  // [1] dollars, [2] gold bricks, [3] a consumable or prop
    std::vector<int> unlockGun;   // gun id + 1; 0 none
    std::vector<int> unlockItem;  // item id; 0 none
};

const DataTable<LevelConfig>& data_levelConfigs();
void levelConfig(LevelConfig record);

namespace data_levelConfig {
void load();
void unload();
}  // namespace data_levelConfig
