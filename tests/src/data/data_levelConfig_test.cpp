/*
 * Checks the twenty player levels: experience that rises strictly from level to level, three
 * rewards each, starting with items 1 and 2, and unlocks that follow from the level id.
 */
#include <gtest/gtest.h>

#include "DesignTables.hpp"
#include "data/data_levelConfig.hpp"

namespace {

TEST(PlayerLevelTable, TwentyLevelsWithRewardsAndUnlocks) {
    loadDesignTables();
    const auto& t = data_levelConfigs();
    ASSERT_EQ(t.size(), 20u);
    int previousExp = 0;
    for (const LevelConfig& l : t) {
        SCOPED_TRACE(l.id);
        EXPECT_GT(l.levelExp, previousExp);
        previousExp = l.levelExp;
        // Ends the test before the indexing below if a level lacks its three rewards.
        ASSERT_EQ(l.levelReward.size(), 3u);
        EXPECT_EQ(l.levelReward[0].item, 1);
        EXPECT_EQ(l.levelReward[1].item, 2);
        // unlockGun holds the gun id + 1, for levels 1 to 14.
        EXPECT_EQ(l.unlockGun, (std::vector<int>{l.id <= 14 ? l.id + 1 : 0}));
        // Level 1 unlocks item 8 and level 5 item 12; from level 6 on the list holds a single 0
        // instead of being empty.
        EXPECT_EQ(l.unlockItem, (std::vector<int>{l.id <= 5 ? l.id + 7 : 0}));
    }
    EXPECT_EQ(t.find(1)->levelExp, 50);
    EXPECT_EQ(t.find(20)->levelExp, 25700);
    EXPECT_EQ(t.find(9)->levelReward, (std::vector<ItemCount>{{1, 10000}, {2, 10}, {4, 4}}));
    EXPECT_EQ(t.find(1)->levelReward, (std::vector<ItemCount>{{1, 500}, {2, 1}, {3, 1}}));
    EXPECT_EQ(t.find(13)->levelReward[0].count, 18000);
    EXPECT_EQ(t.find(14)->levelReward[0].count, 50000);
    EXPECT_EQ(t.find(20)->levelReward, (std::vector<ItemCount>{{1, 120000}, {2, 20}, {12, 6}}));
    EXPECT_EQ(t.find(21), nullptr);
}

}  // namespace
