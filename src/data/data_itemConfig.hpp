#pragma once
// Every item id the player can own or earn: 1 dollars, 2 gold bricks,
// 3 medkit, 4 grenade, 5 to 12 the battle props (prop slot = id - 4),
// 13 to 18 login multipliers nothing grants, 51 to 65 ammunition clips of
// gun id - 50, 101 to 104 gift packs. Pictures lie under
// "CUI/game/ImageView/Stop/".
#include <string>
#include <vector>

#include "data/DataTable.hpp"

struct ItemConfig {
    std::string fightPng;
    std::string iconPng;  // empty: the item has no icon
    int id = 0;
    int itemEffect = 0;
    double itemEffectValue = 0;  // currency per pack for 101 to 104
    std::string itemInfo;
    std::string itemName;
    int openPackage = 1;  // 0: a dropped gift pack opens the claim popup first
    int unLockLevel = 1;
};

// One entry of a battle's rewards list: {item id, item id, count}.
struct RewardEntry {
    int id = 0;
    int id2 = 0;
    int count = 0;
    bool operator==(const RewardEntry&) const = default;
};
using RewardList = std::vector<RewardEntry>;

const DataTable<ItemConfig>& data_itemConfigs();
void itemConfig(ItemConfig record);
inline const ItemConfig* findItem(int id) { return data_itemConfigs().find(id); }

namespace data_itemConfig {
void load();
void unload();
}  // namespace data_itemConfig
