#pragma once
// The bonus levels (a campaign id + 1000).
// NOTE: a seam until the level tables land: the module registers no level yet.
#include "data/DataTable.hpp"
#include "data/data_raidConfig.hpp"

const DataTable<RaidConfig>& data_raid_JConfigs();
void raid_JConfig(RaidConfig record);

namespace data_raid_JConfig {
void load();
void unload();
}  // namespace data_raid_JConfig
