#include "data/data_raidConfig.hpp"

namespace {
DataTable<RaidConfig>& table() {
    static DataTable<RaidConfig> t;
    return t;
}
}  // namespace

const DataTable<RaidConfig>& data_raidConfigs() { return table(); }
void raidConfig(RaidConfig record) { table().put(std::move(record)); }

void data_raidConfig::unload() { table().clear(); }
void data_raidConfig::load() {}
