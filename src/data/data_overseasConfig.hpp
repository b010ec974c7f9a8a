#pragma once
// The six social rewards. Only the number of records is used: it sizes the
// saved list "Freebag" at the first run.
#include <string>

#include "data/DataTable.hpp"

struct OverseasConfig {
    int id = 0;
    int Repeat = 0;
    int type = 0;
    int value = 0;
    std::string name;  // the social action; read by nothing
    std::string info2;
    int longs = 0;  // stages of the mission with the same id
};

const DataTable<OverseasConfig>& data_overseasConfigs();
// Reads the mission of the same id, so the mission table must be loaded
// first; throws std::logic_error (and stores nothing) when it is missing.
void overseasConfig(OverseasConfig record);

namespace data_overseasConfig {
void load();
void unload();
}  // namespace data_overseasConfig
