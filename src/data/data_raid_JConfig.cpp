#include "data/data_raid_JConfig.hpp"

namespace {
DataTable<RaidConfig>& table() {
    static DataTable<RaidConfig> t;
    return t;
}
}  // namespace

const DataTable<RaidConfig>& data_raid_JConfigs() { return table(); }
void raid_JConfig(RaidConfig record) { table().put(std::move(record)); }

void data_raid_JConfig::unload() { table().clear(); }
void data_raid_JConfig::load() {}
