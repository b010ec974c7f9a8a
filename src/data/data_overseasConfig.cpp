/*
 * Stores the social rewards, each completed with the stage count of the mission that has the same
 * id.
 */
#include "data/data_overseasConfig.hpp"

#include <stdexcept>

#include "data/data_missionConfig.hpp"

namespace {
DataTable<OverseasConfig>& table() {
    static DataTable<OverseasConfig> t;
    return t;
}

constexpr const char* kOnce = "Only receive 1 times";
constexpr const char* kDaily = "Receive 1 times a day";
}  // namespace

const DataTable<OverseasConfig>& data_overseasConfigs() { return table(); }

void overseasConfig(OverseasConfig record) {
    const MissionConfig* m = data_missionConfigs().find(record.id);
    if (!m)
        throw std::logic_error("overseasConfig: record " + std::to_string(record.id) +
                               " needs mission " + std::to_string(record.id) + ", which is not loaded");
    // Any longs the caller set is overwritten here. It is a copy, so reloading the missions later
    // leaves it as it was until these records are loaded again.
    record.longs = m->longs;
    table().put(std::move(record));
}

void data_overseasConfig::unload() { table().clear(); }

void data_overseasConfig::load() {
    // Records go in one by one, so a missing mission stops the load partway: without mission 4,
    // records 1 to 3 are stored and 4 to 6 are not.
    overseasConfig({.id = 1, .Repeat = 0, .type = 2, .value = 15, .name = "Like us on Facebook", .info2 = kOnce});
    overseasConfig({.id = 2, .Repeat = 1, .type = 1, .value = 3000, .name = "Share on Facebook", .info2 = kDaily});
    overseasConfig({.id = 3, .Repeat = 1, .type = 1, .value = 5000, .name = "Invite Facebook friends", .info2 = kDaily});
    overseasConfig({.id = 4, .Repeat = 0, .type = 2, .value = 15, .name = "Follow us on Twitter", .info2 = kOnce});
    overseasConfig({.id = 5, .Repeat = 0, .type = 1, .value = 3000, .name = "Tweet your record", .info2 = kDaily});
    overseasConfig({.id = 6, .Repeat = 0, .type = 2, .value = 15, .name = "Follow us on Google+", .info2 = kOnce});
}
