#include "data/data_raid_WConfig.hpp"

namespace {
DataTable<RaidConfig>& table() {
    static DataTable<RaidConfig> t;
    return t;
}
}  // namespace

const DataTable<RaidConfig>& data_raid_WConfigs() { return table(); }
void raid_WConfig(RaidConfig record) { table().put(std::move(record)); }

void data_raid_WConfig::unload() { table().clear(); }
void data_raid_WConfig::load() {}
