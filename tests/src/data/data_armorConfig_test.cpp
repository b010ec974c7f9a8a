/*
 * Checks the twenty armour levels: the points of every row against a formula, the prices at a few
 * levels only.
 */
#include <gtest/gtest.h>

#include "DesignTables.hpp"
#include "data/data_armorConfig.hpp"

namespace {

TEST(ArmorTable, TwentyLevelsWithTheirPoints) {
    loadDesignTables();
    const auto& t = data_armorConfigs();
    ASSERT_EQ(t.size(), 20u);
    int level = 0;
    for (const ArmorConfig& a : t) {
        ++level;
        EXPECT_EQ(a.id, level);
        // 50 at level 1 rising by 10 to 130 at level 9, then 150 rising by 10 to 250.
        int expected = level <= 9 ? 40 + 10 * level : 50 + 10 * level;
        // The formula changes after level 9: 40 + 90 = 130 there, but 50 + 100 = 150 at level 10,
        // a step of 20 where the others are 10.
        EXPECT_EQ(a.armorValue, expected) << level;
    }
    EXPECT_EQ(t.find(1)->levelUpGold, 1);
    EXPECT_EQ(t.find(9)->levelUpGold, 10);
    EXPECT_EQ(t.find(20)->levelUpGold, 33);
    EXPECT_EQ(t.find(1)->armorRepairDollar, 25);
    EXPECT_EQ(t.find(13)->armorRepairDollar, 18);
    EXPECT_EQ(t.find(20)->armorRepairDollar, 19);
    EXPECT_EQ(t.find(21), nullptr);
}

}  // namespace
