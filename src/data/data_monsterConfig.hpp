#pragma once
// The monster catalogue, from monster id to record.
// NOTE: a seam until the monster catalogue lands: the record holds the drop
// fields the item rules name, and the module registers no monster yet.
#include <vector>

#include "data/DataTable.hpp"

// A drop entry {threshold, item id, count}.
struct MonsterDrop {
    int threshold = 0;
    int item = 0;
    int count = 0;
};

struct MonsterConfig {
    int id = 0;
    std::vector<MonsterDrop> dropItemId;  // empty: no drop
    double dropItemProbability = 0;
};

const DataTable<MonsterConfig>& monsterConfigs();
void monsterConfig(MonsterConfig record);

namespace data_monsterConfig {
void load();
void unload();
}  // namespace data_monsterConfig
