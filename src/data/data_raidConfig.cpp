/*
 * Builds the 120 campaign levels and finds raid records of three kinds. load() first binds the
 * wave groups by name, then campaignLevel() assembles each record from its level number: fixed
 * rows for the first ten levels, repeating cycles with listed exceptions for the rest. The
 * RaidConfig methods turn a level's stored points into positions and find what is due at a given
 * second. chooseLevel() picks the record to play, which for some campaign levels lies in the bonus
 * table.
 */
#include "data/data_raidConfig.hpp"

#include <utility>

#include "data/RaidBuild.hpp"
#include "data/data_raid_JConfig.hpp"
#include "data/data_raid_WConfig.hpp"
#include "engine/log.hpp"

// --- the record ----------------------------------------------------------------

double RaidConfig::widthRatio() const {
    // Points 0 and 1 are the ends of the near edge, 2 and 3 those of the far edge; the result is
    // near width divided by far width. Zero stands for no usable ratio, and the two position
    // methods give up on it rather than divide by it. A near edge from 0 to 1000 with a far edge
    // from 300 to 800 gives 1000 / 500 = 2.
    if (referencePoint.size() < 4) return 0;
    double far = double(referencePoint[3].x) - referencePoint[2].x;
    if (far <= 0) return 0;
    return (double(referencePoint[1].x) - referencePoint[0].x) / far;
}

// Birth points are measured along the near edge, so x is shrunk by the ratio before it is added to
// the far edge's left end. With ratio 2 and a far edge starting at 300, x 400 lands at 300 + 400 /
// 2 = 500. A positive ratio also proves that referencePoint has its four points.
std::optional<Position> RaidConfig::birthPosition(int i) const {
    const eng::Vec2* b = nth(monsterBorthPoint, i);
    double k = widthRatio();
    if (!b || k <= 0) return std::nullopt;
    // Every monster is born on the far edge, whatever the point's own height.
    return Position{referencePoint[2].x + b->x / k, referencePoint[2].y};
}

// The counterpart for the near edge: x is added unscaled, and only the height is divided by the
// ratio. With ratio 2, a stored y of 50 adds 25 to the y of point 0.
std::optional<Position> RaidConfig::attackPosition(int j) const {
    const eng::Vec2* a = nth(firstAttackPoint, j);
    double k = widthRatio();
    if (!a || k <= 0) return std::nullopt;
    return Position{referencePoint[0].x + a->x, referencePoint[0].y + a->y / k};
}

// The scan stops at the first match, so a later entry for the same second is never returned. Level
// 8 has two for second 75, and M4_801 wins over M2_801. The pointer leads into times and is good
// only while that list is unchanged.
const ScheduleEntry* RaidConfig::entryAt(int second) const {
    for (const ScheduleEntry& e : times)
        if (e.second == second) return &e;
    return nullptr;
}

const WarningCue* RaidConfig::cueAt(int second) const {
    for (const WarningCue& c : warm)
        if (c.second == second) return &c;
    return nullptr;
}

// --- wave groups ---------------------------------------------------------------

void WaveGroupTable::bind(std::string name, std::vector<int> slots) {
    // The group takes a copy of the name because the name itself is moved into the key on the next
    // line. Binding a name again replaces the table's pointer only; a holder of the old group
    // keeps it unchanged.
    auto g = std::make_shared<const WaveGroup>(WaveGroup{name, std::move(slots)});
    groups_[std::move(name)] = std::move(g);
}

WaveGroupPtr WaveGroupTable::find(std::string_view name) const {
    auto it = groups_.find(name);
    return it == groups_.end() ? nullptr : it->second;
}

// Zero marks an empty slot and is passed over silently, an unknown id with a log line, so the
// result can be shorter than the slots or empty. Order and repeats are kept: slots 3, 3, 0, 5 give
// 3, 3, 5 when both monsters are in the catalogue.
std::vector<int> spawnedMonsters(const WaveGroup& group, const DataTable<MonsterConfig>& catalogue) {
    std::vector<int> ids;
    for (int id : group.slots) {
        if (id == 0) continue;
        if (!catalogue.contains(id)) {
            eng::log(eng::strfmt("wave group %s: no monster %d in the catalogue; the slot is skipped",
                                 group.name.c_str(), id));
            continue;
        }
        ids.push_back(id);
    }
    return ids;
}

// --- lookups ---------------------------------------------------------------------

const DataTable<RaidConfig>* raidTable(int kind) {
    switch (kind) {
        case RaidKind::Campaign: return &data_raidConfigs();
        case RaidKind::Bonus: return &data_raid_JConfigs();
        case RaidKind::Endless: return &data_raid_WConfigs();
        default: return nullptr;
    }
}

const RaidConfig* findRaid(int kind, int id) {
    const DataTable<RaidConfig>* t = raidTable(kind);
    return t ? t->find(id) : nullptr;
}

// Translates a checkpoint into the record to play. Apart from the endless level, the campaign
// record is read even when it is not the one played, since its raidType decides: level 4 has type
// 4, so bonus record 1004 is chosen. The record pointer can be null on each path, so the caller
// has to check it.
LevelChoice chooseLevel(int checkpoint) {
    if (checkpoint == 9001) return {data_raid_WConfigs().find(9001), RaidKind::Endless, checkpoint};
    const RaidConfig* campaign = data_raidConfigs().find(checkpoint);
    if (campaign && campaign->raidType == 4)
        return {data_raid_JConfigs().find(checkpoint + 1000), RaidKind::Bonus, checkpoint + 1000};
    return {campaign, RaidKind::Campaign, checkpoint};
}

// --- the campaign table ----------------------------------------------------------

namespace {

DataTable<RaidConfig>& table() {
    static DataTable<RaidConfig> t;
    return t;
}
WaveGroupTable& groups() {
    static WaveGroupTable g;
    return g;
}

void bindGroups(WaveGroupTable& g) {
    for (const auto& [name, ids] : raid_build::writtenSetGroups()) g.bind(name, ids);
    // Generated sets come second, so on a shared name they replace the written group.
    for (int set = 11; set <= 120; ++set)
        for (auto& [name, ids] : raid_build::campaignSetGroups(set)) {
            // Brings each generated group to eight slots; the zeros added count as empty in
            // spawnedMonsters().
            ids.resize(8, 0);
            g.bind(name, std::move(ids));
        }
}

// The schedules written out for levels 1 to 14, in stored order. Level 8
// lists second 75 twice and 72 after 79; level 12 lists 149 between 48 and
// 50: the battle clock takes the first entry of a second wherever it stands.
using Entries = std::initializer_list<std::pair<int, std::string>>;
// Valid for levels 1 to 14 only, as the level indexes the array directly. The lists are static, so
// the returned reference stays good. Some levels share groups (13 and 14 both use the 12xx names),
// and a change to such a group reaches each of them.
const Entries& writtenSchedule(int level) {
    static const Entries lists[14] = {
        {{1, "M2_101"}, {3, "M2_101"}, {4, "M1_105"}, {10, "M4_101"}, {13, "M6_101"}, {14, "M4_101"},
         {15, "M2_101"}, {16, "M2_101"}},
        {{1, "M2_301"}, {4, "M2_301"}, {5, "M1_106"}, {6, "M2_301"}, {14, "M6_301"}, {15, "M1_107"},
         {16, "M2_301"}, {17, "M4_302"}, {18, "M2_301"}, {19, "M2_101"}, {22, "M4_301"}, {25, "M2_301"},
         {30, "M2_301"}},
        {{1, "M2_301"}, {4, "M4_301"}, {5, "M1_106"}, {10, "M2_301"}, {14, "M4_302"}, {15, "M2_302"},
         {16, "M2_101"}, {18, "M1_107"}, {24, "M6_301"}, {25, "M4_302"}, {26, "M2_301"}, {27, "M2_302"},
         {35, "M6_301"}, {36, "M2_302"}, {42, "M2_302"}, {48, "M2_302"}},
        {{1, "M2_504"}, {5, "M4_501"}, {10, "M2_502"}, {13, "M4_501"}, {15, "M1_102"}, {17, "M2_501"},
         {21, "M6_501"}, {25, "M4_501"}, {30, "M4_501"}, {34, "M2_504"}, {38, "M2_502"}, {40, "M1_101"},
         {43, "M6_501"}, {47, "M4_501"}, {51, "M2_502"}, {55, "M4_501"}, {60, "M2_502"}, {64, "M2_501"},
         {68, "M2_502"}, {72, "M4_501"}, {75, "M2_502"}, {77, "M2_502"}},
        {{1, "M2_503"}, {5, "M4_501"}, {10, "M2_502"}, {13, "M4_501"}, {15, "M1_101"}, {24, "M6_501"},
         {25, "M4_501"}, {26, "M2_501"}, {27, "M2_503"}, {35, "M2_502"}, {40, "M1_102"}, {46, "M8_501"},
         {47, "M2_501"}, {49, "M4_502"}, {55, "M4_501"}, {60, "M2_502"}, {64, "M2_501"}, {68, "M2_502"}},
        {{1, "M2_301"}, {5, "M4_301"}, {10, "M2_302"}, {13, "M4_302"}, {14, "M2_302"}, {15, "M1_102"},
         {24, "M6_301"}, {25, "M4_302"}, {28, "M2_301"}, {29, "M2_302"}, {34, "M6_301"}, {36, "M4_302"},
         {40, "M1_101"}, {42, "M2_302"}, {46, "M2_302"}, {50, "M4_301"}, {54, "M2_302"}, {58, "M2_301"},
         {60, "M2_301"}},
        {{1, "M2_701"}, {5, "M4_701"}, {10, "M2_702"}, {13, "M4_701"}, {14, "M2_701"}, {15, "M1_102"},
         {25, "M4_701"}, {26, "M2_701"}, {27, "M6_702"}, {28, "M2_701"}, {29, "M2_702"}, {36, "M4_701"},
         {40, "M2_701"}, {41, "M1_101"}, {45, "M2_702"}, {47, "M4_701"}, {50, "M1_103"}, {60, "M6_702"},
         {61, "M4_701"}, {62, "M2_702"}, {65, "M4_701"}, {67, "M4_702"}, {69, "M2_701"}, {72, "M2_701"},
         {75, "M2_701"}},
        {{1, "M2_803"}, {4, "M2_801"}, {7, "M2_802"}, {11, "M4_801"}, {14, "M2_801"}, {15, "M1_101"},
         {25, "M4_801"}, {26, "M2_801"}, {27, "M6_802"}, {28, "M4_801"}, {29, "M2_802"}, {35, "M1_102"},
         {36, "M4_801"}, {40, "M2_801"}, {45, "M2_802"}, {47, "M4_801"}, {50, "M1_101"}, {60, "M6_802"},
         {61, "M4_801"}, {62, "M2_803"}, {75, "M4_801"}, {77, "M4_802"}, {79, "M2_801"}, {72, "M2_801"},
         {75, "M2_801"}},
        {{1, "M2_901"}, {5, "M4_901"}, {10, "M2_902"}, {13, "M4_901"}, {15, "M1_101"}, {18, "M4_901"},
         {22, "M2_901"}, {34, "M6_902"}, {35, "M2_901"}, {36, "M2_902"}, {37, "M4_901"}, {38, "M1_102"},
         {43, "M2_901"}, {48, "M2_902"}, {50, "M4_901"}, {60, "M1_103"}, {65, "M6_902"}, {66, "M2_901"},
         {67, "M2_902"}, {68, "M4_901"}, {74, "M2_902"}, {76, "M4_901"}, {79, "M4_902"}, {83, "M2_901"},
         {86, "M2_901"}, {92, "M2_901"}, {94, "M2_901"}},
        {{1, "M2_1003"}, {5, "M4_1001"}, {10, "M2_1002"}, {13, "M2_1005"}, {15, "M1_101"}, {18, "M4_1002"},
         {22, "M2_1001"}, {34, "M8_1001"}, {35, "M2_1004"}, {36, "M4_1002"}, {37, "M2_1004"}, {38, "M1_102"},
         {43, "M4_1001"}, {48, "M2_1001"}, {50, "M4_1001"}, {60, "M1_102"}, {65, "M6_1001"}, {66, "M4_1001"},
         {67, "M2_1002"}, {68, "M4_1001"}, {70, "M4_1002"}, {72, "M2_1004"}, {74, "M2_1002"}, {79, "M4_1002"},
         {83, "M2_1004"}, {86, "M2_1001"}, {92, "M2_1001"}},
        {{1, "M2_1101"}, {3, "M4_1101"}, {5, "M2_1101"}, {7, "M4_1101"}, {9, "M4_1101"}, {11, "M2_1101"},
         {13, "M6_1101"}, {15, "M2_1101"}, {17, "M2_1101"}, {19, "M4_1101"}, {21, "M2_1101"}, {23, "M2_1101"},
         {25, "M4_1101"}, {27, "M6_1102"}, {29, "M4_1101"}, {31, "M2_1101"}, {33, "M4_1101"}, {35, "M4_1102"},
         {37, "M2_1101"}, {39, "M2_1101"}, {41, "M4_1102"}, {43, "M2_1101"}, {45, "M2_1101"}},
        {{1, "M2_1101"}, {5, "M4_1101"}, {10, "M2_1102"}, {13, "M4_1101"}, {15, "M1_102"}, {22, "M4_1101"},
         {34, "M2_1101"}, {35, "M6_1101"}, {36, "M2_1101"}, {37, "M2_1102"}, {38, "M1_102"}, {43, "M4_1101"},
         {48, "M2_1101"}, {149, "M1_101"}, {50, "M2_1101"}, {65, "M4_1101"}, {66, "M6_1102"}, {67, "M4_1101"},
         {68, "M2_1102"}, {70, "M4_1101"}, {72, "M4_1102"}, {74, "M2_1101"}, {79, "M2_1101"}, {83, "M4_1102"},
         {86, "M2_1102"}, {92, "M2_1101"}, {94, "M2_1101"}},
        {{1, "M2_1201"}, {8, "M4_1201"}, {15, "M1_102"}, {16, "M2_1201"}, {24, "M4_1201"}, {34, "M4_1201"},
         {35, "M2_1201"}, {36, "M2_1202"}, {37, "M2_1202"}, {38, "M1_101"}, {45, "M4_1201"}, {50, "M2_1201"},
         {59, "M1_101"}, {60, "M2_1201"}, {61, "M2_1201"}, {62, "M4_1201"}, {63, "M6_1202"}, {71, "M4_1201"},
         {79, "M2_1201"}, {86, "M4_1201"}, {90, "M2_1202"}, {92, "M2_1201"}},
        {{1, "M2_1201"}, {8, "M4_1201"}, {15, "M1_101"}, {16, "M2_1201"}, {24, "M4_1201"}, {34, "M4_1201"},
         {35, "M2_1201"}, {36, "M2_1202"}, {37, "M2_1201"}, {38, "M1_102"}, {45, "M4_1201"}, {50, "M2_1201"},
         {59, "M1_102"}, {60, "M2_1201"}, {61, "M2_1201"}, {62, "M4_1201"}, {63, "M6_1202"}, {71, "M4_1201"},
         {79, "M2_1201"}, {86, "M4_1201"}, {90, "M2_1201"}, {92, "M2_1201"}},
    };
    return lists[level - 1];
}

// Levels 15 to 120: 25 entries at fixed seconds, their groups taken from the
// level's set by one of seven patterns (size and serial per second).
struct Cell {
    int size, serial;
};
// Position i here goes with cell i of each pattern below, so adding or moving a second means
// changing all seven rows. Index 7 (second 35) and index 14 (second 66) hold the largest groups in
// every pattern: size 6 or 8, against 2 or 4 elsewhere.
constexpr int kPatternSeconds[25] = {1, 5, 10, 13, 18, 22, 34, 35, 36, 37, 47, 48, 50,
                                     65, 66, 67, 68, 70, 72, 74, 79, 83, 86, 92, 94};
constexpr Cell kPatterns[7][25] = {
    // A
    {{2, 1}, {4, 1}, {2, 1}, {4, 1}, {2, 1}, {4, 1}, {2, 1}, {6, 1}, {2, 1}, {2, 1}, {4, 1}, {2, 1}, {2, 1},
     {4, 1}, {6, 2}, {4, 1}, {2, 1}, {4, 1}, {4, 2}, {2, 1}, {2, 1}, {4, 2}, {2, 1}, {2, 1}, {2, 1}},
    // B
    {{2, 1}, {4, 1}, {2, 2}, {4, 1}, {2, 1}, {4, 1}, {2, 1}, {6, 1}, {2, 1}, {2, 1}, {4, 1}, {2, 2}, {2, 1},
     {4, 1}, {6, 2}, {4, 1}, {2, 2}, {4, 1}, {4, 2}, {2, 1}, {2, 1}, {4, 2}, {2, 1}, {2, 2}, {2, 1}},
    // C
    {{2, 1}, {4, 1}, {2, 2}, {2, 1}, {2, 3}, {4, 2}, {2, 1}, {8, 1}, {2, 1}, {4, 2}, {2, 2}, {4, 1}, {2, 1},
     {4, 1}, {6, 1}, {4, 1}, {2, 2}, {4, 1}, {4, 2}, {2, 3}, {2, 2}, {4, 2}, {2, 1}, {2, 1}, {2, 1}},
    // D
    {{2, 3}, {4, 1}, {2, 2}, {2, 5}, {2, 4}, {4, 2}, {2, 1}, {8, 1}, {2, 4}, {4, 2}, {2, 4}, {4, 1}, {2, 1},
     {4, 1}, {6, 1}, {4, 1}, {2, 2}, {4, 1}, {4, 2}, {2, 4}, {2, 2}, {4, 2}, {2, 4}, {2, 1}, {2, 1}},
    // E
    {{2, 1}, {4, 1}, {4, 2}, {4, 1}, {2, 1}, {2, 1}, {4, 1}, {6, 2}, {2, 2}, {2, 1}, {4, 1}, {2, 1}, {2, 2},
     {4, 1}, {6, 2}, {4, 2}, {2, 1}, {4, 1}, {4, 2}, {2, 1}, {2, 2}, {4, 2}, {2, 1}, {2, 1}, {2, 1}},
    // F
    {{2, 1}, {4, 1}, {2, 2}, {4, 1}, {2, 1}, {4, 1}, {2, 2}, {6, 1}, {2, 1}, {2, 2}, {4, 1}, {2, 1}, {2, 1},
     {4, 1}, {6, 2}, {4, 1}, {2, 2}, {4, 1}, {4, 2}, {2, 1}, {2, 1}, {4, 2}, {2, 1}, {2, 2}, {2, 1}},
    // G
    {{2, 2}, {4, 1}, {4, 2}, {4, 1}, {2, 1}, {2, 1}, {4, 1}, {6, 1}, {2, 2}, {2, 1}, {4, 1}, {2, 1}, {2, 2},
     {4, 1}, {6, 2}, {4, 2}, {2, 1}, {4, 1}, {4, 2}, {2, 1}, {2, 2}, {4, 2}, {2, 1}, {2, 1}, {2, 1}},
};

// Maps levels to 1 to 10: 10 stays 10, 11 becomes 1. Plain n % 10 would turn 20 into 0, and
// callers index arrays with the result minus one. For the same reason n has to be at least 1.
int cyclePosition(int n) { return (n - 1) % 10 + 1; }

// The set a level from 11 on draws its groups from.
int levelSet(int n) {
    // Ten levels draw on six sets, so neighbours share: level 16 is position 6 and level 17
    // position 7, and both give 10 + 6 = set 16. The result stays within the sets bound for 11 to
    // 120; level 120 gives 110 + 10 = 120.
    static constexpr int kOffset[10] = {1, 1, 2, 2, 5, 6, 6, 8, 8, 10};
    int j = cyclePosition(n);
    return (n - j) + kOffset[j - 1];
}

int patternOf(int n) {
    // The enumerators are row numbers of kPatterns, so their order has to match the rows.
    enum { A, B, C, D, E, F, G };
    // Single levels are tested before the cycle because they depart from it: 19 is at position 9,
    // which would give B, but takes E.
    if (n == 17 || n == 19) return E;
    if (n == 22 || n == 33 || n == 34) return F;
    if (n == 23 || n == 24) return G;
    switch (cyclePosition(n)) {
        case 5: return C;
        case 8:
        case 9: return B;
        case 10: return D;
        default: return A;
    }
}

std::vector<ScheduleEntry> levelSchedule(const WaveGroupTable& g, int n, const char* where) {
    if (n <= 14) return raid_build::schedule(g, where, writtenSchedule(n));
    std::vector<ScheduleEntry> out;
    const int set = levelSet(n);
    const Cell* cells = kPatterns[patternOf(n)];
    for (int i = 0; i < 25; ++i) {
        out.push_back(raid_build::entry(g, where, kPatternSeconds[i],
                                        raid_build::groupName(cells[i].size, set, cells[i].serial)));
        // The last gift-drop monsters come between the waves of 50 and 65.
        if (kPatternSeconds[i] == 50 && n == 15) out.push_back(raid_build::entry(g, where, 64, "M1_103"));
        if (kPatternSeconds[i] == 50 && n == 17) out.push_back(raid_build::entry(g, where, 63, "M1_104"));
    }
    return out;
}

std::vector<WarningCue> levelCues(int n) {
    using raid_build::cues;
    switch (n) {
        case 1: return cues({10});
        case 2: return cues({8});
        case 3:
        case 6: return cues({18});
        case 4: return cues({20, 42});
        case 5: return cues({18, 40});
        case 7:
        case 8: return cues({20, 55});
        case 9:
        case 10:
        case 12: return cues({28, 58});
        case 11:
        case 13:
        case 14: return cues({28, 55});
        default: {
            // From level 15 on, the cues run ahead of the two big groups at 35 and 66: 28 or 26
            // for the first, 58 for the second. If those seconds move in kPatternSeconds, these
            // have to follow.
            int j = cyclePosition(n);
            return j == 5 || j == 10 ? cues({26, 58}) : cues({28, 58});
        }
    }
}

// Reference set by level: each belongs to one backdrop.
int referenceSetOf(int n) {
    // The set has to agree with the level's mapName: sets 1, 2 and 6 go with map2, 3 with map3, 4
    // and 5 with map6. Level 12 is listed here because it swaps the cycle's map6 for map3; by its
    // last digit it would get set 5.
    switch (n) {
        case 1: return 1;
        case 2:
        case 10: return 2;
        case 3:
        case 6:
        case 7:
        case 8:
        case 12: return 3;
        case 4: return 4;
        case 5:
        case 9: return 5;
        default: break;
    }
    switch (n % 10) {
        case 1: return 6;
        case 2: return 5;
        case 5: return 2;
        case 3:
        case 7:
        case 9: return 4;
        default: return 3;
    }
}

using Object = std::optional<std::array<int, 3>>;
constexpr std::array<int, 3> kObj1x600 = {1, 600, 600};
constexpr std::array<int, 3> kObj1x1000 = {1, 1000, 600};
constexpr std::array<int, 3> kObj2x1000 = {2, 1000, 600};

struct FirstTen {
    int raidType, difficulty;
    const char* mapName;
    int weaponId, winMode, winModeValue, dollars, exp;
    Object raidObject;
    bool hold;
    int sentenceNumber;
};
const FirstTen kFirstTen[10] = {
    {1, 1, "map2", 1, 1, 20, 300, 10, std::nullopt, false, 1},
    {1, 1, "map2", 1, 1, 28, 300, 10, std::nullopt, false, 2},
    {1, 2, "map3", 2, 2, 46, 350, 190, kObj1x1000, true, 3},
    {4, 1, "map6", 3, 2, 40, 400, 10, kObj2x1000, true, 6},
    {1, 3, "map6", 2, 1, 48, 400, 10, std::nullopt, false, 5},
    {1, 2, "map3", 2, 1, 48, 350, 50, std::nullopt, false, 4},
    {1, 2, "map3", 3, 1, 64, 450, 10, std::nullopt, false, 7},
    {1, 2, "map3", 3, 1, 66, 450, 10, std::nullopt, false, 8},
    {1, 3, "map6", 3, 2, 88, 500, 10, kObj1x1000, true, 9},
    {2, 4, "map2", 4, 1, 70, 600, 10, std::nullopt, false, 10},
};

// The ten-level cycle of levels 11 to 120, by cycle position.
struct CycleRow {
    int raidType, difficulty;
    const char* mapName;
    int winMode, winModeValue;
    Object raidObject;
    bool hold;
};
const CycleRow kCycle[10] = {
    {4, 2, "map2", 2, 72, std::nullopt, false}, {1, 2, "map6", 1, 72, std::nullopt, false},
    {1, 3, "map6", 2, 90, kObj1x600, true},     {1, 3, "map3", 1, 72, std::nullopt, false},
    {1, 4, "map2", 1, 70, std::nullopt, false}, {4, 2, "map3", 2, 90, kObj2x1000, true},
    {1, 2, "map6", 1, 72, std::nullopt, false}, {1, 3, "map3", 1, 72, std::nullopt, false},
    {1, 3, "map6", 2, 90, kObj1x1000, true},    {2, 5, "map3", 1, 70, std::nullopt, false},
};

// The row is the block of ten levels, the column the cycle position: level 45 reads row 4, column
// 4, which is 90. Twelve rows of ten cover the 120 levels exactly.
constexpr int kExperience[12][10] = {
    {10, 10, 190, 10, 10, 50, 10, 10, 10, 10},       {10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
    {10, 10, 10, 10, 74, 82, 82, 82, 82, 94},        {102, 102, 102, 122, 114, 122, 122, 142, 142, 134},
    {70, 100, 100, 100, 90, 130, 130, 130, 130, 150}, {88, 88, 88, 118, 106, 118, 118, 148, 148, 136},
    {76, 116, 116, 116, 102, 156, 156, 156, 156, 182}, {124, 124, 124, 164, 148, 164, 164, 214, 214, 198},
    {142, 192, 192, 192, 174, 242, 242, 242, 242, 284}, {230, 230, 230, 290, 270, 290, 290, 360, 360, 340},
    {288, 358, 358, 358, 336, 438, 438, 438, 438, 496}, {374, 374, 374, 464, 438, 464, 464, 554, 554, 528},
};

// Dollars grow by place in the chapter.
constexpr int kDollarStep[15] = {0, 0, 50, 50, 100, 100, 150, 150, 200, 300, 300, 300, 350, 350, 400};

// Buttons by place in the chapter; chapter 1 orders places 5 to 9 its own way.
const eng::Vec2 kButtons[15] = {{1130, 490}, {1000, 420}, {900, 485}, {946, 336}, {1160, 286},
                                {1080, 180}, {544, 293},  {745, 296}, {690, 180}, {341, 291},
                                {230, 200},  {390, 153},  {319, 470}, {505, 485}, {660, 490}};
// The same five spots as places 5 to 9 of kButtons, in another order; index 0 is place 5.
const eng::Vec2 kFirstChapterButtons[5] = {{1080, 180}, {1160, 286}, {745, 296}, {690, 180}, {544, 293}};

// Story lines of levels 1 to 30: the flight from the fallen city to the
// shelter in the northern hills.
const char* const kStory[30] = {
    "醒来时城市已经沦陷，街上全是游荡的丧尸。",
    "弹药不多了，我必须穿过这条长街去找补给。",
    "躲进墓园时天已经黑了，四周全是低沉的吼声。",
    "郊外的农田里也有它们，没有一处是安全的。",
    "麦田尽头有人留下一箱子弹，还有一张旧地图。",
    "地图上标着北边的避难所，我得先绕回城里。",
    "墓园的铁门被撞开了，它们比白天更多更凶。",
    "守墓人的小屋里只剩一本日记和一把旧猎枪。",
    "连狗也变异了，它们嗅着我的气味一路追来。",
    "一个巨大的身影挡住了出城的路，只能硬拼。",
    "终于逃出了城，收音机里传来断断续续的杂音。",
    "（无线电：“这里是北岭避难所，还有人活着吗？”）",
    "我回答了，可电池只剩一格，对面再没回音。",
    "沿着公路一路往北走，远处有丧尸朝我扔砖块。",
    "废弃的加油站里有辆车，可惜油箱早被抽干。",
    "路边谷仓里传出哭声，是个受了伤的小女孩。",
    "她说她叫小雨，在逃难时和爸爸妈妈走散了。",
    "带着小雨走不快，每个路口我都得停下来守。",
    "夜里它们跳过篱笆扑来，我整晚都没合过眼。",
    "天亮时又来了一个大家伙，它守着唯一的桥。",
    "过了桥就是北岭的山路，雾大得看不清前方。",
    "新来的丧尸穿着防暴服，只有打它的头才管用。",
    "小雨发烧了，我必须尽快找到药和干净的水。",
    "山脚诊所里的药还在，可是门外围满了丧尸。",
    "最后一颗手雷炸开一条路，我抱着她冲了出去。",
    "山路上到处是翻倒的车，它们从车底爬出来。",
    "一群快得吓人的东西从林子里朝我们冲了出来。",
    "远处的人朝我们开枪，大概把我们当成了丧尸。",
    "我举起白布，对面终于停火，是北岭的哨兵。",
    "避难所的大门就在眼前，身后的尸潮也追到了。",
};

struct Introduction {
    int level, monster;
    const char* text;
};
// The three entries with 1001 describe a free trial instead of a monster. A level not listed keeps
// the record's defaults for both fields.
const Introduction kIntroductions[] = {
    {1, 1, "消灭它们！ 爆头 双倍伤害！"},
    {2, 3, "异变丧尸：移动速度非常快，但是生命低。"},
    {4, 1001, "本关可以免费体验 无限子弹 道具。关卡中会抛出现砖头、炸弹。"},
    {5, 15, "只会逃跑，不会攻击。受到攻击会掉落美金，击杀更有大量美金。"},
    {6, 9, "异变丧尸：移动速度非常快，但是生命低。"},
    {7, 20, "异变丧尸：生命力顽强，但是移动缓慢。"},
    {8, 20, "异变丧尸：生命力顽强，但是移动缓慢。"},
    {9, 30, "异变丧尸：大量同时出现！！急速！！"},
    {10, 39, "进化丧尸：BOSS级怪物！！较长的时间才会攻击一次，但是攻击力高。"},
    {11, 1001, "本关可以免费体验 无需换弹 道具。关卡中会抛出现砖头、炸弹。"},
    {12, 30, "异变丧尸：急速！！优先消灭掉。"},
    {13, 45, "异变丧尸：远程攻击！尽快消灭！"},
    {14, 45, "异变丧尸：远程攻击！尽快消灭！"},
    {16, 1001, "本关免费体验  M249  重型机枪！！"},
    {17, 56, "异变丧尸：弹跳力惊人的丧尸！跳跃移动"},
    {20, 74, "进化丧尸：BOSS级怪物！！较长的时间才会攻击一次，但是攻击力高。"},
    {22, 79, "异变丧尸：头部脆弱，其他部位防御很高。爆头 是关键！"},
    {27, 91, "异变丧尸：没有最快，只有更快！大量同时出现！"},
    {28, 100, "异变丧尸：远程攻击，同时生命力顽强！小心砖块！"},
};

RaidConfig campaignLevel(const WaveGroupTable& g, int n) {
    static const char* const kWhere = "data_raidConfigs";
    RaidConfig r;
    r.id = n;
    r.free = 0;
    r.referenceHeight = 500;
    // Four bands that meet without overlapping, from 1 to 100; 0 falls in none.
    r.raidScore = {{90, 100}, {75, 89}, {40, 74}, {1, 39}};

    const int j = cyclePosition(n);
    // Chapters have 15 levels while the play cycle has 10, so the two positions drift apart: level
    // 20 is place 5 of chapter 2 but cycle position 10.
    const int chapter = (n - 1) / 15 + 1, place = (n - 1) % 15 + 1;
    bool hold = false;
    int sentenceNumber = n;
    if (n <= 10) {
        const FirstTen& f = kFirstTen[n - 1];
        r.raidType = f.raidType;
        r.difficulty = f.difficulty;
        r.mapName = f.mapName;
        r.weaponId = f.weaponId;
        r.winMode = f.winMode;
        r.winModeValue = f.winModeValue;
        r.raidObject = f.raidObject;
        hold = f.hold;
        sentenceNumber = f.sentenceNumber;
    } else {
        const CycleRow& c = kCycle[j - 1];
        r.raidType = c.raidType;
        r.difficulty = c.difficulty;
        r.mapName = c.mapName;
        r.winMode = c.winMode;
        r.winModeValue = c.winModeValue;
        r.raidObject = c.raidObject;
        hold = c.hold;
        // These run after the cycle row is copied and replace single values. Fields not named keep
        // the cycle's: level 13 is still briefed as a hold level, and level 11 stays type 4, which
        // leads chooseLevel() to bonus record 1011.
        switch (n) {
            case 11: r.difficulty = 1; r.winMode = 1; break;
            case 12: r.difficulty = 3; r.mapName = "map3"; break;
            case 13: r.winModeValue = 88; r.raidObject = kObj1x1000; break;
            case 14: r.winMode = 2; r.winModeValue = 88; break;  // still briefed with the kill sentence
            case 16: r.difficulty = 1; break;
            default: break;
        }
        // Weapon 4 up to level 23, 5 up to 34, then one step every 15 levels: 35 gives 6, 50 gives
        // 7, 95 gives 10. The cap matters from 110 on, where the formula reaches 11.
        r.weaponId = n <= 23 ? 4 : n <= 34 ? 5 : std::min(10, 6 + (n - 35) / 15);
    }
    r.raidRewardGold = (n - 1) / 30 + 1;
    // Level 20, place 5 of chapter 2, gets 300 + 800 x 1 + 100 = 1200. Levels 4 and 6 are
    // exceptions; the formula would give them 350 and 400, the other way round.
    r.raidRewardDollar = n == 4 ? 400 : n == 6 ? 350 : 300 + 800 * (chapter - 1) + kDollarStep[place - 1];
    r.raidRewardEXP = kExperience[(n - 1) / 10][j - 1];
    r.mainPonit = chapter == 1 && place >= 5 && place <= 9 ? kFirstChapterButtons[place - 5] : kButtons[place - 1];

    r.raidInfo = "第" + std::to_string(sentenceNumber) + "关目标：" +
                 (hold ? "坚持一定的时间。" : "击杀指定数量的僵尸。");
    // The story has 30 lines, so the guard also keeps the index in range; later levels get the
    // briefing sentence alone.
    if (n <= 30) r.raidInfo += std::string("\n") + kStory[n - 1];
    for (const Introduction& i : kIntroductions)
        if (i.level == n) {
            r.monsterInfoID = i.monster;
            r.monsterInfo = i.text;
        }

    r.times = levelSchedule(g, n, kWhere);
    r.warm = levelCues(n);

    // One set number decides the geometry as a whole. Set 4 pairs with arc 2 and its own boss
    // point, each other set with arc 1, so a new set needs a choice in both places.
    const int set = referenceSetOf(n);
    const int arc = set == 4 ? 2 : 1;
    r.referencePoint = raid_build::referenceSet(set);
    r.monsterBorthPoint = raid_build::birthRow(1);
    r.firstAttackPoint = raid_build::attackArc(arc);
    r.secondAttackPoint = raid_build::secondArc(arc);
    r.bossAttackPoint = {set == 4 ? eng::Vec2(585, 26) : eng::Vec2(600, 26)};
    return r;
}

}  // namespace

const DataTable<RaidConfig>& data_raidConfigs() { return table(); }
void raidConfig(RaidConfig record) {
    raid_build::check(record, "data_raidConfigs");
    table().put(std::move(record));
}

const WaveGroupTable& data_raidConfig::waveGroups() { return groups(); }

void data_raidConfig::unload() {
    // The groups go with the records whose schedules were built from them, so the next load()
    // starts from an empty pair.
    table().clear();
    groups().clear();
}

void data_raidConfig::load() {
    // The groups have to be bound first, since campaignLevel() builds schedules from group names.
    bindGroups(groups());
    // 120 is also the limit of bindGroups() and kExperience; level 121 would need set 121 and a
    // thirteenth row.
    for (int n = 1; n <= 120; ++n) raidConfig(campaignLevel(groups(), n));
}
