/*
 * Maps the statistic numbers used by reporters to event ids. rows() writes blocks in which number
 * and event rise together, and load() runs once until unload() clears the flag. The ids are plain
 * text that nothing here checks against the event table, so both have to be changed together.
 */
#include "data/data_logPlayerConfigs.hpp"

void logPlayerConfig(const LogPlayerConfig& r) { data_logPlayerConfigs::instance().records[r.id] = r; }

namespace {
// Rows first..first+count-1 name the events firstEvent, firstEvent+1, ...
void rows(int first, int count, int firstEvent) {
    // rows(2, 2, 31001) gives number 2 the event id_31001 and number 3 the event id_31002.
    for (int i = 0; i < count; ++i) logPlayerConfig({first + i, "id_" + std::to_string(firstEvent + i)});
}
}  // namespace

void data_logPlayerConfigs::load() {
    auto& t = instance();
    if (t.isLoaded) return;
    rows(1, 1, 21001);
    rows(2, 2, 31001);
    rows(4, 1, 31011);
    rows(5, 1, 30001);
    // The numbers have gaps: 6 to 15 are not registered, so find() returns null for them.
    rows(16, 2, 41011);
    rows(18, 8, 41021);   // prop slots 1 to 8
    rows(30, 1, 61001);
    // Numbers 101 to 116 take id_42001 to id_42016, and the next block follows directly at 117.
    rows(101, 16, 42001); // checkpoint of a lost battle
    rows(117, 10, 43001); // gun levels
    t.isLoaded = true;
}

bool data_logPlayerConfigs::loaded() { return exists() && instance().isLoaded; }

const LogPlayerConfig* data_logPlayerConfigs::find(int id) {
    if (!exists()) return nullptr;
    auto& m = instance().records;
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

size_t data_logPlayerConfigs::size() { return exists() ? instance().records.size() : 0; }

const std::map<int, LogPlayerConfig>& data_logPlayerConfigs::all() { return instance().records; }

void data_logPlayerConfigs::unload() {
    if (!exists()) return;
    instance().records.clear();
    instance().isLoaded = false;
}
