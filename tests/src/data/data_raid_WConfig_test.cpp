#include <gtest/gtest.h>

#include <set>

#include "DesignTables.hpp"
#include "data/data_raid_WConfig.hpp"

namespace {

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
    EXPECT_EQ(first.referencePoint, data_raidConfigs().find(3)->referencePoint) << "reference set 3";
    EXPECT_EQ(first.firstAttackPoint, data_raidConfigs().find(3)->firstAttackPoint);
    EXPECT_EQ(first.monsterBorthPoint, data_raidConfigs().find(3)->monsterBorthPoint);
    struct Row {
        int id;
        eng::Vec2 button;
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
        ASSERT_EQ(r.times.size(), first.times.size());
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
            EXPECT_GT(r.times[i].second, r.times[i - 1].second);
        }
    }
    EXPECT_EQ(seconds.size(), 225u);
    EXPECT_EQ(r.times.back().second, 893);
    EXPECT_EQ(r.times.back().group->name, "M2_9001");
    std::set<std::string> names;
    for (const ScheduleEntry& e : r.times) names.insert(e.group->name);
    EXPECT_EQ(names.size(), 81u);
    for (int s = 1; s <= 9; ++s) {
        SCOPED_TRACE(s);
        int base = 100 * (s - 1);
        const std::string set = std::to_string(10 * s);
        EXPECT_EQ(r.entryAt(base + 1)->group->name, "M2_" + set + "03") << "each stage opens with its 2/03";
        EXPECT_EQ(r.entryAt(base + 28)->group->name, "M8_" + set + "01");
        EXPECT_EQ(r.entryAt(base + 60)->group->name, "M6_" + set + "01");
        EXPECT_EQ(r.entryAt(base + 92)->group, r.entryAt(base + 93)->group);
        EXPECT_EQ(r.entryAt(base + 92)->group->name, "M2_" + set + "01");
        // The stage's cues come two seconds ahead of its eight- and six-monster waves.
        EXPECT_NE(r.cueAt(base + 26), nullptr);
        EXPECT_NE(r.cueAt(base + 58), nullptr);
    }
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
        slots.resize(8, 0);
        EXPECT_EQ(r.entryAt(w.second)->group->slots, slots) << "second " << w.second;
    }
    int monsters = 0;
    for (const ScheduleEntry& e : r.times)
        if (e.second <= 100)
            for (int id : e.group->slots) monsters += id != 0;
    EXPECT_EQ(monsters, 78);
    // The endless table's arrays are its own, even where the campaign binds the same name.
    EXPECT_NE(r.entryAt(1)->group, data_raidConfig::waveGroups().find("M2_1003"));
    for (const auto& [name, g] : data_raid_WConfig::waveGroups().all()) {
        int k = name[1] - '0';
        EXPECT_EQ(g->slots.size(), 8u) << name;
        EXPECT_EQ(std::count_if(g->slots.begin(), g->slots.end(), [](int id) { return id != 0; }), k) << name;
    }
}

}  // namespace
