/*
 * Registers the usage events in a map keyed by event id. load() describes them as runs of
 * consecutive numbers, which run() spells out into ids and hands to logConfig() one by one. The
 * isLoaded flag in the singleton makes a second load() return at once until unload() resets it.
 */
#include "data/data_logConfigs.hpp"

#include <string>

void logConfig(const LogConfig& r) { data_logConfigs::instance().records[r.id] = r; }

namespace {
// Each interval takes the next number: run(31001, {60, 30}, "c") stores id_31001 with 60 seconds
// and id_31002 with 30.
void run(int first, std::initializer_list<int> intervals, const char* type) {
    int n = first;
    for (int interval : intervals) logConfig({"id_" + std::to_string(n++), interval, type});
}
}  // namespace

void data_logConfigs::load() {
    auto& t = instance();
    if (t.isLoaded) return;
    run(1, {10}, "a");
    run(2, {10}, "b");
    run(11, {10, 10}, "a");
    run(21, {15, 15}, "b");
    run(21001, {15}, "c");
    run(31, {15, 15}, "b");
    run(30001, {60}, "c");
    run(31001, {60, 30}, "c");
    run(31011, {30}, "c");
    run(41011, {35, 35}, "c");
    run(41021, {35, 35, 40, 40, 50, 50, 60, 35}, "c");
    run(42001, {20, 20, 25, 25, 30, 30, 35, 35, 40}, "b");
    run(42010, {40}, "b");  // registered twice with the same values
    run(42010, {40, 40, 40, 40, 40, 40, 40}, "b");
    run(43001, {10, 15, 20, 25, 30, 35, 40, 45, 50, 55}, "c");
    run(44001, {40, 40, 40}, "c");
    run(61001, {50}, "c");
    run(101, {15, 15}, "b");
    run(161, {15, 15}, "b");
    // Set last, so a load broken off by an exception still counts as not loaded.
    t.isLoaded = true;
}

bool data_logConfigs::loaded() { return exists() && instance().isLoaded; }

const LogConfig* data_logConfigs::find(const std::string& id) {
    if (!exists()) return nullptr;
    auto& m = instance().records;
    auto it = m.find(id);
    // The pointer leads into the map and stays good while other events are added, but not past
    // unload().
    return it == m.end() ? nullptr : &it->second;
}

size_t data_logConfigs::size() { return exists() ? instance().records.size() : 0; }

// The keys sort as text and not by number: id_11 comes before id_2.
const std::map<std::string, LogConfig>& data_logConfigs::all() { return instance().records; }

void data_logConfigs::unload() {
    if (!exists()) return;
    instance().records.clear();
    instance().isLoaded = false;
}
