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
    // The first hundred seconds send the campaign's set 10 under its names.
    // The groups no schedule names are the campaign's first eleven sets (all
    // but set 1's gift drops and its M2_504 and M2_803), and M2_1201 holds the
    // last two endless monsters: with the first stage's they name every
    // monster 1 to 46.
    for (const auto& [name, ids] : raid_build::writtenSetGroups())
        if (name.rfind("M1_", 0) != 0 && name != "M2_504" && name != "M2_803") g.bind(name, ids);
    raid_build::bind(g, "M2_1201", {45, 46});
    // Set 11 by the campaign's rule, then our choice for stages 2 to 9: stage
    // s sends what the boss level 10s sends under the same names, as stage 1
    // does with level 10's groups; the arrays are this table's own copies.
    for (int set : {11, 20, 30, 40, 50, 60, 70, 80, 90})
        for (auto& [name, ids] : raid_build::campaignSetGroups(set)) {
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
