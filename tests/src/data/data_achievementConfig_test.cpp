/*
 * Compares the achievement table with its design values. One test walks all rows for the rules
 * that tie an id to its type, its reward type and, for guns, the gun table; the other compares
 * chosen rows field by field.
 */
#include <gtest/gtest.h>

#include "DesignTables.hpp"
#include "data/data_achievementConfig.hpp"
#include "data/data_gunConfig.hpp"

namespace {

TEST(AchievementTable, HoldsTwentyEightAchievementsInFourKinds) {
    // Does nothing if the tables are already loaded, so each test can begin with it and run alone
    // or in any order.
    loadDesignTables();
    const auto& t = data_achievementConfigs();
    ASSERT_EQ(t.size(), 28u);
    int id = 0;
    for (const AchievementConfig& a : t) {
        // Ids must run from 1 without gaps, in table order.
        EXPECT_EQ(a.id, ++id);
        // The bands are 1 to 10, 11 to 16, 17 to 20 and 21 to 28, which makes 10 + 6 + 4 + 8 = 28
        // rows.
        int expectedType = a.id <= 10 ? 1 : a.id <= 16 ? 2 : a.id <= 20 ? 3 : 4;
        EXPECT_EQ(a.type, expectedType) << a.id;
        // The gun achievements carry the gun's name; medals pay gold bricks.
        if (a.type == 1) {
            ASSERT_NE(findGun(a.id), nullptr);
            EXPECT_EQ(a.name, findGun(a.id)->name);
            EXPECT_EQ(a.iconPng, a.name);
        }
        EXPECT_EQ(a.rewardType, a.type == 4 ? 2 : 1) << a.id;
    }
    EXPECT_EQ(t.find(29), nullptr);
    EXPECT_EQ(t.find(0), nullptr);
}

TEST(AchievementTable, TellingRecords) {
    loadDesignTables();
    struct Row {
        int id;
        const char* name;
        const char* info;
        const char* icon;
        int value;
        int rewardValue;
    };
    // The rows include the first and last id of each band, where a shifted row would show.
    const Row rows[] = {
        {1, "M92F", "M92F升级到满级", "M92F", 1, 1000},
        {9, "AK47", "SCAR升级到满级", "AK47", 9, 28000},
        {10, "M32", "KAM40升级到满级", "M32", 10, 35000},
        {11, "新兵", "杀死1个僵尸", "1.png", 1, 500},
        {12, "列兵", "杀死50个僵尸", "2.png", 50, 1000},
        {16, "上将", "杀死5000个僵尸", "12.png", 5000, 20000},
        {17, "第一滴血", "杀死1个BOSS", "17.png", 1, 2000},
        {20, "超神之战", "杀死50个BOSS", "10.png", 50, 50000},
        {21, "无穷子弹", "解锁无限子弹勋章", "7.png", 3, 100},
        {23, "无懈可击", "解锁穿甲攻击勋章", "18.png", 2, 50},
        {28, "致命一击", "解锁双倍暴击勋章", "11.png", 8, 2},
    };
    for (const Row& r : rows) {
        const AchievementConfig* a = data_achievementConfigs().find(r.id);
        ASSERT_NE(a, nullptr) << r.id;
        EXPECT_EQ(a->name, r.name) << r.id;
        EXPECT_EQ(a->info, r.info) << r.id;
        EXPECT_EQ(a->iconPng, r.icon) << r.id;
        EXPECT_EQ(a->value, r.value) << r.id;
        EXPECT_EQ(a->rewardValue, r.rewardValue) << r.id;
    }
}

}  // namespace
