#pragma once
// The bonus levels: one behind each campaign button of raidType 4, under the
// campaign id + 1000.
#include "data/DataTable.hpp"
#include "data/data_raidConfig.hpp"

const DataTable<RaidConfig>& data_raid_JConfigs();
void raid_JConfig(RaidConfig record);

namespace data_raid_JConfig {
void load();
void unload();
// The bonus table's own groups, bound by name.
const WaveGroupTable& waveGroups();
}  // namespace data_raid_JConfig
