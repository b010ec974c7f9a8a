#include "data/data_raid_WConfig.hpp"

#include "data/RaidBuild.hpp"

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
    using raid_build::bind;
    // The first hundred seconds.
    bind(g, "M2_1001", {31, 32});
    bind(g, "M2_1002", {32, 36});
    bind(g, "M2_1003", {31, 39});
    bind(g, "M2_1004", {37, 35});
    bind(g, "M2_1005", {32, 38});
    bind(g, "M4_1001", {31, 36, 33, 31});
    bind(g, "M4_1002", {32, 33, 34, 32});
    bind(g, "M6_1001", {31, 35, 33, 32, 32, 32});
    bind(g, "M8_1001", {31, 31, 33, 31, 36, 37, 31, 31});
    // Groups no schedule names: the arrays the campaign's first eleven sets
    // hold under the same names, and M2_1201 of the last two of the endless
    // monsters; with the first stage's they name every monster 1 to 46.
    bind(g, "M2_101", {1, 2});
    bind(g, "M4_101", {1, 1, 2, 2});
    bind(g, "M6_101", {1, 1, 1, 2, 2, 2});
    bind(g, "M2_201", {2, 1});
    bind(g, "M4_201", {1, 2, 3, 2});
    bind(g, "M4_202", {4, 2, 3, 1});
    bind(g, "M6_201", {2, 2, 4, 3, 2, 1});
    bind(g, "M2_301", {5, 6});
    bind(g, "M2_302", {6, 9});
    bind(g, "M4_301", {6, 6, 7, 5});
    bind(g, "M4_302", {5, 7, 8, 9});
    bind(g, "M6_301", {5, 6, 7, 6, 5, 6});
    bind(g, "M2_501", {10, 11});
    bind(g, "M2_502", {11, 14});
    bind(g, "M2_503", {11, 15});
    bind(g, "M4_501", {10, 12, 11, 10});
    bind(g, "M4_502", {10, 12, 13, 11});
    bind(g, "M6_501", {11, 11, 12, 11, 10, 11});
    bind(g, "M6_502", {10, 10, 12, 13, 10, 11});
    bind(g, "M8_501", {10, 10, 11, 14, 12, 11, 10, 11});
    bind(g, "M2_701", {16, 17});
    bind(g, "M2_702", {17, 20});
    bind(g, "M4_701", {16, 17, 18, 16});
    bind(g, "M4_702", {17, 18, 19, 16});
    bind(g, "M6_701", {16, 17, 19, 16, 17, 17});
    bind(g, "M6_702", {17, 17, 18, 19, 17, 17});
    bind(g, "M2_801", {21, 22});
    bind(g, "M2_802", {22, 25});
    bind(g, "M4_801", {21, 22, 23, 22});
    bind(g, "M4_802", {22, 24, 23, 22});
    bind(g, "M6_801", {21, 21, 23, 22, 22, 22});
    bind(g, "M6_802", {22, 22, 23, 24, 21, 22});
    bind(g, "M2_901", {26, 27});
    bind(g, "M2_902", {27, 30});
    bind(g, "M4_901", {26, 27, 28, 26});
    bind(g, "M4_902", {26, 28, 29, 27});
    bind(g, "M6_901", {26, 26, 29, 27, 27, 26});
    bind(g, "M6_902", {27, 27, 28, 29, 26, 27});
    bind(g, "M6_1002", {32, 32, 33, 34, 31, 37});
    bind(g, "M2_1101", {40, 41});
    bind(g, "M2_1102", {30, 44});
    bind(g, "M4_1101", {40, 41, 42, 40});
    bind(g, "M4_1102", {41, 43, 44, 42});
    bind(g, "M6_1101", {40, 41, 42, 40, 41, 45});
    bind(g, "M6_1102", {41, 42, 44, 46, 40, 43});
    bind(g, "M2_1201", {45, 46});
    // Our choice for stages 2 to 9: stage s sends what the boss level 10s
    // sends under the same names, as stage 1 does with level 10's groups; the
    // arrays are this table's own.
    for (int stage = 2; stage <= 9; ++stage)
        for (auto& [name, ids] : raid_build::campaignSetGroups(10 * stage)) {
            ids.resize(8, 0);
            g.bind(name, std::move(ids));
        }
}

// One stage of 100 seconds: offset, group size and serial.
struct Wave {
    int offset, size, serial;
};
constexpr Wave kStage[25] = {
    {1, 2, 3},  {5, 4, 1},  {10, 2, 2}, {13, 2, 5}, {17, 2, 4}, {21, 4, 2}, {25, 2, 1}, {28, 8, 1}, {36, 2, 4},
    {38, 4, 2}, {43, 2, 4}, {47, 4, 1}, {51, 2, 1}, {54, 4, 1}, {60, 6, 1}, {65, 4, 1}, {68, 2, 2}, {72, 4, 1},
    {75, 4, 2}, {78, 2, 4}, {82, 2, 2}, {85, 4, 2}, {88, 2, 4}, {92, 2, 1}, {93, 2, 1},
};

// The nine stages: 225 entries and 18 cues shared by the six records.
std::vector<ScheduleEntry> stages(const WaveGroupTable& g) {
    std::vector<ScheduleEntry> times;
    times.reserve(225);
    for (int stage = 1; stage <= 9; ++stage)
        for (const Wave& w : kStage)
            times.push_back(raid_build::entry(g, "data_raid_WConfigs", 100 * (stage - 1) + w.offset,
                                              raid_build::groupName(w.size, 10 * stage, w.serial)));
    return times;
}

RaidConfig endlessRecord(const std::vector<ScheduleEntry>& times, int id, eng::Vec2 button,
                         std::optional<std::array<int, 3>> object) {
    RaidConfig r;
    r.difficulty = 5;
    r.free = 0;
    r.id = id;
    r.mapName = "map3";
    r.monsterInfo = "";
    r.monsterInfoID = 0;
    r.raidInfo = "无尽的僵尸，无尽的奖励。\n坚持的越久，击杀僵尸越多，奖励越多。";
    r.raidObject = object;
    r.raidRewardDollar = 0;
    r.raidRewardEXP = 100;
    r.raidRewardGold = 0;
    r.raidType = 3;
    r.referenceHeight = 500;
    r.weaponId = 8;
    r.winMode = 2;
    r.winModeValue = 900;
    r.raidScore = {{16, 30}, {9, 15}, {2, 8}, {1, 2}};
    r.times = times;
    // Two seconds ahead of each stage's eight- and six-monster waves.
    for (int stage = 1; stage <= 9; ++stage)
        for (const WarningCue& c : raid_build::cues({26, 58}))
            r.warm.push_back({100 * (stage - 1) + c.second, c.image, c.sound});
    r.referencePoint = raid_build::referenceSet(3);
    r.monsterBorthPoint = raid_build::birthRow(1);
    r.bossAttackPoint = {{600, 26}};
    r.firstAttackPoint = raid_build::attackArc(1);
    r.secondAttackPoint = raid_build::secondArc(1);
    r.mainPonit = button;
    return r;
}
}  // namespace

const DataTable<RaidConfig>& data_raid_WConfigs() { return table(); }
void raid_WConfig(RaidConfig record) {
    raid_build::check(record, "data_raid_WConfigs");
    table().put(std::move(record));
}

const WaveGroupTable& data_raid_WConfig::waveGroups() { return groups(); }

void data_raid_WConfig::unload() {
    table().clear();
    groups().clear();
}

void data_raid_WConfig::load() {
    bindGroups(groups());
    const eng::Vec2 buttons[6] = {{411, 233}, {779, 311}, {556, 445}, {536, 249}, {502, 253}, {298, 399}};
    const std::vector<ScheduleEntry> times = stages(groups());
    for (int i = 0; i < 6; ++i) {
        std::optional<std::array<int, 3>> object;
        if (i == 2) object = std::array<int, 3>{1, 600, 600};
        if (i == 5) object = std::array<int, 3>{2, 600, 600};
        raid_WConfig(endlessRecord(times, 9001 + i, buttons[i], object));
    }
}
