/*
 * Checks the mission table and the social reward table beside it. A mission holds its stages as
 * parallel lists, one element per stage in each, and longs gives their common length. One test
 * runs these rules over all missions, another pins chosen lists, and the last checks the social
 * records, whose stage counts match those of the missions.
 */
#include <gtest/gtest.h>

#include "DesignTables.hpp"
#include "data/data_missionConfig.hpp"
#include "data/data_overseasConfig.hpp"

namespace {

TEST(MissionTable, SixteenMissionsWithFortyFourStages) {
    loadDesignTables();
    const auto& t = data_missionConfigs();
    ASSERT_EQ(t.size(), 16u);
    // Indexed by id - 1. Mission 2 has five stages, missions 14 to 16 one, and the other twelve
    // three: 5 + 3 + 36 = 44.
    const int stages[] = {3, 5, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 1, 1};
    const int types[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 3, 3, 3};
    int total = 0;
    for (const MissionConfig& m : t) {
        SCOPED_TRACE(m.id);
        EXPECT_EQ(m.longs, stages[m.id - 1]);
        // All five lists must agree with longs, so that one stage index is valid in each of them.
        EXPECT_EQ(m.info.size(), size_t(m.longs));
        EXPECT_EQ(m.value.size(), size_t(m.longs));
        EXPECT_EQ(m.rewardType.size(), size_t(m.longs));
        EXPECT_EQ(m.rewardValue.size(), size_t(m.longs));
        EXPECT_EQ(m.opening.size(), size_t(m.longs));
        EXPECT_EQ(m.Repeat, m.id <= 10 ? 1 : 0);
        EXPECT_EQ(m.type, types[m.id - 1]);
        // Opening values differ by stage among the first ten missions; from mission 11 on every
        // stage has 150.
        if (m.id > 10) {
            for (int o : m.opening) EXPECT_EQ(o, 150);
        }
        total += m.longs;
    }
    EXPECT_EQ(total, 44);
}

TEST(MissionTable, TellingStages) {
    loadDesignTables();
    const auto& t = data_missionConfigs();
    EXPECT_EQ(t.find(1)->value, (std::vector<int>{10, 300, 600}));
    EXPECT_EQ(t.find(1)->rewardValue, (std::vector<int>{500, 2000, 3000}));
    // The line break is part of the stored text and must match too.
    EXPECT_EQ(t.find(2)->info[0], "累计获得500点经\n验值");
    EXPECT_EQ(t.find(2)->value, (std::vector<int>{500, 1000, 2000, 4000, 6000}));
    EXPECT_EQ(t.find(4)->rewardType, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(t.find(5)->opening, (std::vector<int>{6, 9, 12}));
    EXPECT_EQ(t.find(5)->info[1], "使用手雷轰炸僵尸4次");
    EXPECT_EQ(t.find(6)->rewardType, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(t.find(7)->opening, (std::vector<int>{12, 17, 22}));
    EXPECT_EQ(t.find(8)->value, (std::vector<int>{10, 18, 30}));
    EXPECT_EQ(t.find(10)->opening, (std::vector<int>{30, 35, 40}));
    EXPECT_EQ(t.find(12)->value, (std::vector<int>{2, 5, 8}));
    EXPECT_EQ(t.find(13)->rewardValue, (std::vector<int>{3000, 5000, 10000}));
    EXPECT_EQ(t.find(16)->value, (std::vector<int>{5}));
    EXPECT_EQ(t.find(16)->rewardType, (std::vector<int>{2}));
    EXPECT_EQ(t.find(16)->rewardValue, (std::vector<int>{20}));
    EXPECT_EQ(t.find(17), nullptr);
}

TEST(SocialRewardTable, SixRecordsTakingTheirStagesFromTheMissions) {
    loadDesignTables();
    const auto& t = data_overseasConfigs();
    ASSERT_EQ(t.size(), 6u);
    struct Row {
        int id, Repeat, type, value;
        const char* info2;
        int longs;
    };
    const Row rows[] = {
        {1, 0, 2, 15, "Only receive 1 times", 3},   {2, 1, 1, 3000, "Receive 1 times a day", 5},
        {3, 1, 1, 5000, "Receive 1 times a day", 3}, {4, 0, 2, 15, "Only receive 1 times", 3},
        {5, 0, 1, 3000, "Receive 1 times a day", 3}, {6, 0, 2, 15, "Only receive 1 times", 3},
    };
    for (const Row& r : rows) {
        const OverseasConfig* o = t.find(r.id);
        // Ends the test at a missing record before the checks below dereference it.
        ASSERT_NE(o, nullptr) << r.id;
        EXPECT_EQ(o->Repeat, r.Repeat) << r.id;
        EXPECT_EQ(o->type, r.type) << r.id;
        EXPECT_EQ(o->value, r.value) << r.id;
        EXPECT_EQ(o->info2, r.info2) << r.id;
        // The counts 3, 5, 3, 3, 3, 3 are those of missions 1 to 6, so record 2 has five stages
        // like mission 2.
        EXPECT_EQ(o->longs, r.longs) << r.id;
        EXPECT_FALSE(o->name.empty()) << r.id;
    }
}

}  // namespace
