#include "data/RaidBuild.hpp"

#include <charconv>
#include <stdexcept>

namespace raid_build {

std::string groupName(int size, int set, int serial) {
    std::string out(1, 'M');
    char num[16];
    out.append(num, std::to_chars(num, num + sizeof num, size).ptr);
    out += '_';
    out.append(num, std::to_chars(num, num + sizeof num, set * 100 + serial).ptr);
    return out;
}

void bind(WaveGroupTable& table, std::string name, std::initializer_list<int> ids, int slots) {
    std::vector<int> s(ids);
    s.resize(size_t(slots), 0);
    table.bind(std::move(name), std::move(s));
}

// Campaign sets 11 to 120. The ten levels 10d + 1 to 10d + 10 draw on
// monster block d (ids 40 + 35(d − 1) onwards, the block's 35th id its boss),
// each set on its own stretch of the block, so a level meets the monsters its
// new-monster screen introduces:
//   set 10d + 1: positions 1 to 7 (the armoured walkers of block 2)
//   set 10d + 2: positions 6 to 14 (block 1's throwers)
//   set 10d + 5: positions 11 to 16, the gold runner at 16 in 2/03, as in
//                M2_503
//   set 10d + 6: positions 17 to 25 (jumpers, fast dogs, slow walkers)
//   set 10d + 8: positions 26 to 34, the gold runner at 34 in 6/02 only
//   set 10d + 10: positions 27 to 35, the boss in 2/03 and the gold runner
//                 at 34 in 2/05, as M2_1003 and M2_1005 carry theirs
// A kill level meets at most two gold runners this way (a set 10d + 5 level
// at 18 and 74), so the killable monsters of every kill level reach its
// target. Set 11's 2/02 brings the dog 30 that level 12 introduces.
namespace {
struct Cell {
    int size, serial;
    std::vector<int> positions;
};

const std::vector<Cell>& cellsOf(int kind) {
    static const std::vector<Cell> c1 = {
        {2, 1, {1, 2}},          {2, 2, {4, 5}},          {4, 1, {1, 2, 3, 1}},
        {4, 2, {2, 4, 5, 3}},    {6, 1, {1, 2, 3, 1, 2, 6}}, {6, 2, {2, 3, 5, 7, 1, 4}},
    };
    static const std::vector<Cell> c2 = {
        {2, 1, {6, 11}},               {2, 2, {12, 13}},
        {4, 1, {6, 11, 12, 11}},       {4, 2, {7, 13, 14, 12}},
        {6, 1, {11, 12, 8, 13, 11, 14}}, {6, 2, {9, 11, 10, 12, 13, 14}},
    };
    static const std::vector<Cell> c5 = {
        {2, 1, {11, 12}},           {2, 2, {13, 14}},
        {2, 3, {11, 16}},           {4, 1, {11, 12, 13, 11}},
        {4, 2, {12, 14, 15, 13}},   {6, 1, {11, 11, 12, 13, 14, 12}},
        {8, 1, {11, 12, 13, 14, 11, 12, 13, 15}},
    };
    static const std::vector<Cell> c6 = {
        {2, 1, {17, 18}},               {2, 2, {19, 20}},
        {4, 1, {17, 19, 22, 23}},       {4, 2, {18, 20, 21, 24}},
        {6, 1, {17, 18, 22, 23, 25, 19}}, {6, 2, {20, 21, 24, 25, 22, 23}},
    };
    static const std::vector<Cell> c8 = {
        {2, 1, {27, 28}},               {2, 2, {29, 30}},
        {4, 1, {27, 28, 29, 26}},       {4, 2, {30, 31, 32, 27}},
        {6, 1, {27, 28, 29, 30, 31, 33}}, {6, 2, {28, 29, 32, 26, 30, 34}},
    };
    static const std::vector<Cell> c10 = {
        {2, 1, {27, 28}},         {2, 2, {29, 30}},         {2, 3, {27, 35}},
        {2, 4, {31, 32}},         {2, 5, {28, 34}},         {4, 1, {27, 29, 28, 27}},
        {4, 2, {28, 30, 31, 33}}, {6, 1, {27, 31, 29, 28, 28, 30}},
        {8, 1, {27, 27, 29, 27, 31, 32, 27, 27}},
    };
    switch (kind) {
        case 1: return c1;
        case 2: return c2;
        case 5: return c5;
        case 6: return c6;
        case 8: return c8;
        default: return c10;
    }
}

// Which groups a set's levels name: the cells of its kind, less the 2/02
// that only some sets carry, and set 12's short list.
bool named(int set, int kind, const Cell& c) {
    if (set == 12) {
        return (c.size == 2 && c.serial <= 2) || (c.size == 4 && c.serial == 1) || (c.size == 6 && c.serial == 2);
    }
    if (c.size != 2 || c.serial != 2) return true;
    switch (kind) {
        case 1: return set == 11 || set == 21;
        case 2: return set == 22 || set == 32;
        case 6: return set == 16;
        default: return true;
    }
}
}  // namespace

std::vector<std::pair<std::string, std::vector<int>>> campaignSetGroups(int set) {
    std::vector<std::pair<std::string, std::vector<int>>> out;
    if (set < 11 || set > 120) return out;
    int d = (set - 1) / 10;
    int kind = set - 10 * d;
    if (kind != 1 && kind != 2 && kind != 5 && kind != 6 && kind != 8 && kind != 10) return out;
    int first = 40 + 35 * (d - 1);  // the id at position 1 of block d
    for (const Cell& c : cellsOf(kind)) {
        if (!named(set, kind, c)) continue;
        std::vector<int> ids;
        for (int p : c.positions) ids.push_back(first + p - 1);
        if (set == 11 && c.size == 2 && c.serial == 2) ids[0] = 30;
        out.emplace_back(groupName(c.size, set, c.serial), std::move(ids));
    }
    return out;
}

const std::vector<std::pair<std::string, std::vector<int>>>& writtenSetGroups() {
    // Eight slots each: the ids, then empty slots.
    auto group = [](const char* name, std::initializer_list<int> ids) {
        std::vector<int> slots(ids);
        slots.resize(8, 0);
        return std::pair<std::string, std::vector<int>>(name, std::move(slots));
    };
    static const std::vector<std::pair<std::string, std::vector<int>>> groups = {
        // Set 1: the gift-drop monsters, then monsters 1 and 2. M1_105 sends
        // monster 1 beside its gift walker.
        group("M1_101", {2001}),
        group("M1_102", {2002}),
        group("M1_103", {2003}),
        group("M1_104", {2004}),
        group("M1_105", {1, 2005}),
        group("M1_106", {2005}),
        group("M1_107", {2006}),
        group("M2_101", {1, 2}),
        group("M4_101", {1, 1, 2, 2}),
        group("M6_101", {1, 1, 1, 2, 2, 2}),
        // Set 2 serves no level.
        group("M2_201", {2, 1}),
        group("M4_201", {1, 2, 3, 2}),
        group("M4_202", {4, 2, 3, 1}),
        group("M6_201", {2, 2, 4, 3, 2, 1}),
        group("M2_301", {5, 6}),
        group("M2_302", {6, 9}),
        group("M4_301", {6, 6, 7, 5}),
        group("M4_302", {5, 7, 8, 9}),
        group("M6_301", {5, 6, 7, 6, 5, 6}),
        group("M2_501", {10, 11}),
        group("M2_502", {11, 14}),
        group("M2_503", {11, 15}),
        group("M2_504", {11, 20}),
        group("M4_501", {10, 12, 11, 10}),
        group("M4_502", {10, 12, 13, 11}),
        group("M6_501", {11, 11, 12, 11, 10, 11}),
        group("M6_502", {10, 10, 12, 13, 10, 11}),
        group("M8_501", {10, 10, 11, 14, 12, 11, 10, 11}),
        group("M2_701", {16, 17}),
        group("M2_702", {17, 20}),
        group("M4_701", {16, 17, 18, 16}),
        group("M4_702", {17, 18, 19, 16}),
        group("M6_701", {16, 17, 19, 16, 17, 17}),
        group("M6_702", {17, 17, 18, 19, 17, 17}),
        group("M2_801", {21, 22}),
        group("M2_802", {22, 25}),
        group("M2_803", {20, 20}),
        group("M4_801", {21, 22, 23, 22}),
        group("M4_802", {22, 24, 23, 22}),
        group("M6_801", {21, 21, 23, 22, 22, 22}),
        group("M6_802", {22, 22, 23, 24, 21, 22}),
        group("M2_901", {26, 27}),
        group("M2_902", {27, 30}),
        group("M4_901", {26, 27, 28, 26}),
        group("M4_902", {26, 28, 29, 27}),
        group("M6_901", {26, 26, 29, 27, 27, 26}),
        group("M6_902", {27, 27, 28, 29, 26, 27}),
        group("M2_1001", {31, 32}),
        group("M2_1002", {32, 36}),
        group("M2_1003", {31, 39}),
        group("M2_1004", {37, 35}),
        group("M2_1005", {32, 38}),
        group("M4_1001", {31, 36, 33, 31}),
        group("M4_1002", {32, 33, 34, 32}),
        group("M6_1001", {31, 35, 33, 32, 32, 32}),
        group("M6_1002", {32, 32, 33, 34, 31, 37}),
        // Our choice: the eight-monster wave of level 10 is the one the endless
        // stage's first hundred seconds send under the same name.
        group("M8_1001", {31, 31, 33, 31, 36, 37, 31, 31}),
    };
    return groups;
}

ScheduleEntry entry(const WaveGroupTable& table, const char* where, int second, const std::string& name) {
    WaveGroupPtr g = table.find(name);
    if (!g) throw std::invalid_argument(std::string(where) + ": wave group '" + name + "' is not defined");
    return {second, std::move(g)};
}

std::vector<ScheduleEntry> schedule(const WaveGroupTable& table, const char* where,
                                    std::initializer_list<std::pair<int, std::string>> entries) {
    std::vector<ScheduleEntry> out;
    out.reserve(entries.size());
    for (const auto& [second, name] : entries) out.push_back(entry(table, where, second, name));
    return out;
}

std::vector<WarningCue> cues(std::initializer_list<int> seconds) {
    std::vector<WarningCue> out;
    for (int s : seconds) out.push_back({.second = s, .image = "warning.png", .sound = "warning.mp3"});
    return out;
}

namespace {
using Points = std::vector<eng::Vec2>;
const Points& pick(const std::vector<Points>& lists, int n, const char* what) {
    if (n < 1 || size_t(n) > lists.size()) throw std::out_of_range(std::string("no ") + what + " " + std::to_string(n));
    return lists[size_t(n - 1)];
}
}  // namespace

const std::vector<eng::Vec2>& referenceSet(int set) {
    static const std::vector<Points> sets = {
        {{510, 60}, {1400, 60}, {1000, 440}, {1170, 440}},  // 1
        {{400, 60}, {1600, 60}, {1000, 450}, {1260, 450}},  // 2
        {{400, 60}, {1570, 60}, {900, 450}, {1290, 450}},   // 3
        {{700, 60}, {1600, 60}, {1110, 450}, {1360, 450}},  // 4
        {{500, 50}, {1580, 50}, {1095, 430}, {1205, 430}},  // 5
        {{510, 60}, {1400, 60}, {1000, 500}, {1170, 500}},  // 6
        {{600, 70}, {1830, 70}, {900, 390}, {1200, 390}},   // 7
        {{400, 70}, {1600, 70}, {900, 440}, {1200, 440}},   // 8
        {{400, 70}, {1600, 70}, {900, 430}, {1300, 430}},   // 9
    };
    return pick(sets, set, "reference set");
}

const std::vector<eng::Vec2>& birthRow(int row) {
    static const std::vector<Points> rows = {
        {{150, 500}, {220, 500}, {290, 500}, {360, 500}, {430, 500}, {500, 500}, {570, 500}, {640, 500}},
        {{0, 500}, {175, 500}, {350, 500}, {525, 500}, {700, 500}, {875, 560}, {1050, 560}, {1230, 560}},
        {{0, 500}, {171, 500}, {342, 500}, {513, 500}, {684, 500}, {855, 500}, {1026, 500}, {1200, 500}},
    };
    return pick(rows, row, "birth row");
}

const std::vector<eng::Vec2>& attackArc(int arc) {
    static const std::vector<Points> arcs = {
        {{0, 0}, {171, 20}, {342, 34}, {513, 58}, {684, 58}, {855, 34}, {1026, 20}, {1150, 0}},
        {{0, 0}, {175, 20}, {350, 34}, {525, 58}, {700, 58}, {875, 34}, {1050, 20}, {1150, 0}},
        {{300, 58}, {500, 58}, {700, 58}, {800, 58}, {900, 58}, {1000, 58}},
        {{400, 58}, {500, 58}, {600, 58}, {700, 58}, {800, 58}, {900, 58}},
    };
    return pick(arcs, arc, "attack arc");
}

const std::vector<eng::Vec2>& secondArc(int arc) {
    static const std::vector<Points> arcs = {
        {{30, 58}, {190, 86}, {350, 108}, {510, 120}, {670, 120}, {830, 108}, {990, 86}, {1150, 58}},
        {{30, 58}, {197, 86}, {364, 108}, {531, 120}, {689, 120}, {865, 108}, {1032, 86}, {1200, 58}},
    };
    return pick(arcs, arc, "second arc");
}

void check(const RaidConfig& r, const char* table) {
    auto fail = [&](const std::string& why) {
        throw std::invalid_argument(std::string(table) + ", level " + std::to_string(r.id) + ": " + why);
    };
    const auto& p = r.referencePoint;
    if (p.size() != 4) fail("the ground needs four corners");
    if (!(p[0].y == p[1].y && p[1].y < p[2].y && p[2].y == p[3].y))
        fail("the near edge must lie level and below the level far edge");
    if (!(p[0].x < p[1].x && p[2].x < p[3].x)) fail("an edge of the ground runs right to left");
    if (r.monsterBorthPoint.empty()) fail("no birth points");
    if (r.firstAttackPoint.empty()) fail("no attack points");
    if (r.raidScore.empty()) fail("no grade bands");
    for (const ScoreBand& b : r.raidScore)
        if (b.low > b.high) fail("a grade band ends below its start");
    for (const ScheduleEntry& e : r.times)
        if (!e.group) fail("the entry for second " + std::to_string(e.second) + " has no wave group");
}

}  // namespace raid_build
