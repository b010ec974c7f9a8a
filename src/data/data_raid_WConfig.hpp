#pragma once
// The endless stage: records 9001 to 9006, of which only 9001 is played.
#include "data/DataTable.hpp"
#include "data/data_raidConfig.hpp"

const DataTable<RaidConfig>& data_raid_WConfigs();
void raid_WConfig(RaidConfig record);

namespace data_raid_WConfig {
void load();
void unload();
// The endless table's own groups, bound by name.
const WaveGroupTable& waveGroups();
}  // namespace data_raid_WConfig
