#pragma once
// What the three level modules share while they build their records: group
// names, the battlefield geometry sets, schedules resolved against a table's
// own groups, and the record checks of the registering functions.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/data_raidConfig.hpp"

namespace raid_build {

// "M" + size + "_" + set × 100 + serial: groupName(4, 36, 2) is "M4_3602".
std::string groupName(int size, int set, int serial);

// Binds a group of `slots` slots: the ids first, then empty slots.
void bind(WaveGroupTable& table, std::string name, std::initializer_list<int> ids, int slots = 8);

// The campaign groups of sets 1 to 10, as the level design writes them out
// (eight slots each). The endless table sends most of them too.
const std::vector<std::pair<std::string, std::vector<int>>>& writtenSetGroups();

// The campaign groups of sets 11 to 120, from the rule beside their data.
// Each is {name, ids}; the caller binds them with eight slots.
std::vector<std::pair<std::string, std::vector<int>>> campaignSetGroups(int set);

// Schedule entries in the order given, each holding its table's group; a
// name the table does not bind refuses the record.
std::vector<ScheduleEntry> schedule(const WaveGroupTable& table, const char* where,
                                    std::initializer_list<std::pair<int, std::string>> entries);
ScheduleEntry entry(const WaveGroupTable& table, const char* where, int second, const std::string& name);

// Warning cues at these seconds, each with the shared image and sound.
std::vector<WarningCue> cues(std::initializer_list<int> seconds);

// The distinct geometry lists; numbers as the level design names them.
// Reference sets 1 to 9, birth rows 1 to 3, attack arcs 1 to 4 and the two
// second arcs of the campaign.
const std::vector<eng::Vec2>& referenceSet(int set);
const std::vector<eng::Vec2>& birthRow(int row);
const std::vector<eng::Vec2>& attackArc(int arc);
const std::vector<eng::Vec2>& secondArc(int arc);

// Throws std::invalid_argument naming the table and the record when a record
// could not be played: broken ground corners, empty point lists, a schedule
// entry without a group or a grade list out of order.
void check(const RaidConfig& r, const char* table);

}  // namespace raid_build
