#pragma once
// The endless stage (id 9001).
// NOTE: a seam until the level tables land: the module registers no level yet.
#include "data/DataTable.hpp"
#include "data/data_raidConfig.hpp"

const DataTable<RaidConfig>& data_raid_WConfigs();
void raid_WConfig(RaidConfig record);

namespace data_raid_WConfig {
void load();
void unload();
}  // namespace data_raid_WConfig
