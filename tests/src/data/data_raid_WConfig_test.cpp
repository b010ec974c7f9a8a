/*
 * Pins the endless mode table: the fields and schedule of record 9001, the schedule groups its
 * five sister records share with it, and the wave groups themselves, scheduled or not. endless()
 * loads the design tables and returns a record, 9001 unless told otherwise. Each test calls it
 * before it touches a campaign, monster or wave group table, because those are filled by the same
 * load. Groups are compared by handle where the tests ask whether two places use the same group,
 * and by slots where they ask what it sends.
 */
#include <gtest/gtest.h>

#include <set>

#include "DesignTables.hpp"
#include "data/data_monsterConfig.hpp"
#include "data/data_raid_WConfig.hpp"

namespace {

// Throws on an unknown id, so a missing record fails the test with its id instead of crashing on a
// null.
const RaidConfig& endless(int id = 9001) {
    loadDesignTables();
    const RaidConfig* r = data_raid_WConfigs().find(id);
    if (!r) throw std::runtime_error("no endless record " + std::to_string(id));
    return *r;
}

TEST(EndlessTable, SixRecordsDifferingOnlyWhereNothingReads) {
    const RaidConfig& first = endless();
    EXPECT_EQ(data_raid_WConfigs().size(), 6u);
    EXPECT_EQ(first.difficulty, 5);
    EXPECT_EQ(first.mapName, "map3");
    EXPECT_EQ(first.weaponId, 8);
    EXPECT_EQ(first.winMode, 2);
    EXPECT_EQ(first.winModeValue, 900);
    EXPECT_EQ(first.raidRewardDollar, 0);
    EXPECT_EQ(first.raidRewardGold, 0);
    EXPECT_EQ(first.raidRewardEXP, 100);
    EXPECT_EQ(first.raidType, 3);
    EXPECT_EQ(first.monsterInfoID, 0);
    EXPECT_EQ(first.monsterInfo, "");
    EXPECT_EQ(first.raidInfo, "无尽的僵尸，无尽的奖励。\n坚持的越久，击杀僵尸越多，奖励越多。");
    ASSERT_EQ(first.raidScore.size(), 4u);
    EXPECT_EQ(first.raidScore[0].low, 16);
    EXPECT_EQ(first.raidScore[0].high, 30);
    EXPECT_EQ(first.raidScore[3].low, 1);
    EXPECT_EQ(first.raidScore[3].high, 2);
    // Campaign level 3 serves as the source for set 3, here and in the two lines below, so a
    // change to that level's geometry fails this test as well.
    EXPECT_EQ(first.referencePoint, data_raidConfigs().find(3)->referencePoint) << "reference set 3";
    EXPECT_EQ(first.firstAttackPoint, data_raidConfigs().find(3)->firstAttackPoint);
    EXPECT_EQ(first.monsterBorthPoint, data_raidConfigs().find(3)->monsterBorthPoint);
    struct Row {
        int id;
        eng::Vec2 button;
        // An empty optional has to match an absent object. Only 9003 and 9006 carry one.
        std::optional<std::array<int, 3>> object;
    } rows[] = {
        {9001, {411, 233}, std::nullopt},
        {9002, {779, 311}, std::nullopt},
        {9003, {556, 445}, std::array<int, 3>{1, 600, 600}},
        {9004, {536, 249}, std::nullopt},
        {9005, {502, 253}, std::nullopt},
        {9006, {298, 399}, std::array<int, 3>{2, 600, 600}},
    };
    for (const Row& w : rows) {
        SCOPED_TRACE(w.id);
        const RaidConfig& r = endless(w.id);
        EXPECT_EQ(r.mainPonit, w.button);
        EXPECT_EQ(r.raidObject, w.object);
        EXPECT_EQ(r.raidInfo, first.raidInfo);
        // The sizes must agree before the loop indexes both schedules with the same i.
        ASSERT_EQ(r.times.size(), first.times.size());
        // Handles are compared, not slots: the six records have to name the same groups, and equal
        // copies would fail.
        for (size_t i = 0; i < r.times.size(); ++i) EXPECT_EQ(r.times[i].group, first.times[i].group);
    }
}

TEST(EndlessTable, NineStagesOfAHundredSeconds) {
    const RaidConfig& r = endless();
    ASSERT_EQ(r.times.size(), 225u);
    std::set<int> seconds;
    for (size_t i = 0; i < r.times.size(); ++i) {
        seconds.insert(r.times[i].second);
        if (i > 0) {
            // Strictly rising seconds mean that no second has two entries, so entryAt() has one
            // possible answer. The check on i keeps i - 1 from wrapping below zero.
            EXPECT_GT(r.times[i].second, r.times[i - 1].second);
        }
    }
    EXPECT_EQ(seconds.size(), 225u);
    EXPECT_EQ(r.times.back().second, 893);
    EXPECT_EQ(r.times.back().group->name, "M2_9001");
    std::set<std::string> names;
    for (const ScheduleEntry& e : r.times) names.insert(e.group->name);
    // 81 names over nine stages make nine a stage, as many as the first stage's design lists in
    // the next test.
    EXPECT_EQ(names.size(), 81u);
    for (int s = 1; s <= 9; ++s) {
        SCOPED_TRACE(s);
        // Stage 3, for example, has base 200 and set "30", so it opens at second 201 with
        // "M2_3003". Stage 9 ends at 800 + 93 = 893, the last entry checked above.
        int base = 100 * (s - 1);
        const std::string set = std::to_string(10 * s);
        EXPECT_EQ(r.entryAt(base + 1)->group->name, "M2_" + set + "03") << "each stage opens with its 2/03";
        EXPECT_EQ(r.entryAt(base + 28)->group->name, "M8_" + set + "01");
        EXPECT_EQ(r.entryAt(base + 60)->group->name, "M6_" + set + "01");
        // The same group is sent in two seconds running, so a schedule may repeat a group.
        EXPECT_EQ(r.entryAt(base + 92)->group, r.entryAt(base + 93)->group);
        EXPECT_EQ(r.entryAt(base + 92)->group->name, "M2_" + set + "01");
        // The stage's cues come two seconds ahead of its eight- and six-monster waves.
        EXPECT_NE(r.cueAt(base + 26), nullptr);
        EXPECT_NE(r.cueAt(base + 58), nullptr);
    }
    // Two cues for each of nine stages. The first is at 0 + 26 and the last at 800 + 58 = 858.
    EXPECT_EQ(r.warm.size(), 18u);
    EXPECT_EQ(r.warm.front().second, 26);
    EXPECT_EQ(r.warm.back().second, 858);
}

TEST(EndlessTable, TheFirstStageSendsTheGroupsOfItsDesign) {
    const RaidConfig& r = endless();
    struct Row {
        int second;
        std::vector<int> ids;
    } rows[] = {
        {1, {31, 39}},  {5, {31, 36, 33, 31}},  {10, {32, 36}},  {13, {32, 38}},
        {17, {37, 35}}, {21, {32, 33, 34, 32}}, {25, {31, 32}},  {28, {31, 31, 33, 31, 36, 37, 31, 31}},
        {60, {31, 35, 33, 32, 32, 32}},
    };
    for (const Row& w : rows) {
        std::vector<int> slots = w.ids;
        // The table stores eight slots for each group and fills the unused ones with 0, so {31,
        // 39} has to become {31, 39, 0, 0, 0, 0, 0, 0} before the comparison.
        slots.resize(8, 0);
        EXPECT_EQ(r.entryAt(w.second)->group->slots, slots) << "second " << w.second;
    }
    // The second stage opens at second 101, so the limit of 100 counts the first stage alone.
    // Groups sent more than once count each time.
    int monsters = 0;
    for (const ScheduleEntry& e : r.times)
        if (e.second <= 100)
            for (int id : e.group->slots) monsters += id != 0;
    EXPECT_EQ(monsters, 78);
    // The endless table's arrays are its own, even where the campaign binds the same name.
    EXPECT_NE(r.entryAt(1)->group, data_raidConfig::waveGroups().find("M2_1003"));
    for (const auto& [name, g] : data_raid_WConfig::waveGroups().all()) {
        // The digit after the M gives the number of monsters: "M8_1001" must have eight filled
        // slots and "M2_1003" two. It is read as a single character, so a count of ten or more
        // would not fit this form.
        int k = name[1] - '0';
        EXPECT_EQ(g->slots.size(), 8u) << name;
        EXPECT_EQ(std::count_if(g->slots.begin(), g->slots.end(), [](int id) { return id != 0; }), k) << name;
    }
}

TEST(EndlessTable, GroupsNoScheduleNamesStillStandAndWithTheFirstStageNameEveryMonsterUpTo46) {
    const RaidConfig& r = endless();
    const char* unnamed[] = {
        "M2_101",  "M4_101",  "M6_101",  "M2_201",  "M4_201",  "M4_202",  "M6_201",  "M2_301",  "M2_302",
        "M4_301",  "M4_302",  "M6_301",  "M2_501",  "M2_502",  "M2_503",  "M4_501",  "M4_502",  "M6_501",
        "M6_502",  "M8_501",  "M2_701",  "M2_702",  "M4_701",  "M4_702",  "M6_701",  "M6_702",  "M2_801",
        "M2_802",  "M4_801",  "M4_802",  "M6_801",  "M6_802",  "M2_901",  "M2_902",  "M4_901",  "M4_902",
        "M6_901",  "M6_902",  "M6_1002", "M2_1101", "M2_1102", "M4_1101", "M4_1102", "M6_1101", "M6_1102",
        "M2_1201",
    };
    ASSERT_EQ(std::size(unnamed), 46u);
    const auto& groups = data_raid_WConfig::waveGroups();
    std::set<int> ids;
    for (const char* name : unnamed) {
        SCOPED_TRACE(name);
        WaveGroupPtr g = groups.find(name);
        ASSERT_TRUE(g);
        // Goes through the whole schedule for every name, which proves that the group is in no
        // entry. A group that gets scheduled later has to leave the list above.
        for (const ScheduleEntry& e : r.times) EXPECT_NE(e.group, g) << "second " << e.second;
        for (int id : g->slots)
            if (id != 0) {
                ids.insert(id);
                EXPECT_NE(findMonster(id), nullptr) << "monster " << id;
            }
    }
    // The same name in the bonus table holds bricks and bombs; here it holds monsters 1 and 2.
    EXPECT_EQ(groups.find("M2_101")->slots, (std::vector<int>{1, 2, 0, 0, 0, 0, 0, 0}));
    // The first stage's groups listed in the previous test bring in monsters 31 to 39, so the
    // unscheduled groups have to supply 1 to 30 and 40 to 46.
    for (const ScheduleEntry& e : r.times)
        if (e.second <= 100)
            for (int id : e.group->slots)
                if (id != 0) ids.insert(id);
    std::set<int> all;
    for (int id = 1; id <= 46; ++id) all.insert(id);
    // Comparing whole sets catches both a monster that is in no group and an id above 46.
    EXPECT_EQ(ids, all);
}

}  // namespace
