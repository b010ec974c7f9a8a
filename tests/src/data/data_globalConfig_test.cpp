/*
 * Checks the single record of game-wide rules, found under id 1, value by value, so a change in
 * the design data must be made here as well.
 */
#include <gtest/gtest.h>

#include "DesignTables.hpp"
#include "data/data_globalConfig.hpp"

namespace {

TEST(GlobalRulesTable, OneRecordWithTheRulesTheGameReads) {
    loadDesignTables();
    ASSERT_EQ(data_globalConfigs().size(), 1u);
    const GlobalConfig* g = data_globalConfigs().find(1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->armorUnlockLevel, 6);
    EXPECT_EQ(g->endlessUnlockLevel, 3);
    EXPECT_EQ(g->endlessBuyGold, (std::vector<int>{2, 4, 8, 10, 12}));
    EXPECT_EQ(g->endlessRewardDollar, 1000);
    EXPECT_EQ(g->endlessRewardGold, 1);
    EXPECT_DOUBLE_EQ(g->lostReward, 0.7);
    EXPECT_EQ(g->endlessFreeTimes, 1);
    EXPECT_EQ(g->language, 1);
    EXPECT_EQ(g->partnerUnlockLevel, 5);
    EXPECT_EQ(g->superheatValueA, 130);
    EXPECT_EQ(g->combo, (std::vector<int>{10, 20, 40, 60, 80, 100}));
    // The vectors are compared element by element without a tolerance. Both combo lists have six
    // entries, so a step added to one needs a partner in the other.
    EXPECT_EQ(g->comboHurt, (std::vector<double>{1.2, 1.25, 1.3, 1.35, 1.4, 1.6}));
}

}  // namespace
