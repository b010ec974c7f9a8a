#include "data/data_monsterConfig.hpp"

namespace {
DataTable<MonsterConfig>& table() {
    static DataTable<MonsterConfig> t;
    return t;
}
}  // namespace

const DataTable<MonsterConfig>& monsterConfigs() { return table(); }
void monsterConfig(MonsterConfig record) { table().put(std::move(record)); }

void data_monsterConfig::unload() { table().clear(); }
void data_monsterConfig::load() {}
