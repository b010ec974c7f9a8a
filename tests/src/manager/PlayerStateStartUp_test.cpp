/*
 * Runs the whole game headless on a data folder and checks which saved values are there
 * afterwards. One case starts from an empty folder and reads the store again from disk, the other
 * changes two keys and restarts.
 */
#include <gtest/gtest.h>

#include "GameFixture.hpp"
#include "engine/prefs.hpp"

namespace {

class PlayerStateStartUp : public GameFixture {};

TEST_F(PlayerStateStartUp, AHeadlessRunOnAnEmptyDataFolderLeavesTheFirstRunValues) {
    EXPECT_FALSE(prefs().has("dayend")) << "the first-run values leave it out";
    seconds(1);
    const int64_t moneyBefore = prefs().getInteger("Money");
    stopGame();

    // A second store opened on the same folder shows what reached the disk and not what the game
    // held in memory. The game is stopped first, so that its writes are finished.
    eng::PreferenceStore saved;
    ASSERT_TRUE(saved.open(dataDir->path()));
    EXPECT_EQ(moneyBefore, 3000);
    EXPECT_TRUE(saved.getBool("GameFirst"));
    EXPECT_EQ(saved.getInteger("Money"), 3000);
    EXPECT_TRUE(saved.has("Gold"));
    EXPECT_EQ(saved.getInteger("Gold"), 0);
    EXPECT_EQ(saved.getInteger("level"), 1);
    EXPECT_EQ(saved.getInteger("luck_refre"), kStartDay);
    EXPECT_EQ(saved.getInteger("EndlessTimer"), kStartDay);
    EXPECT_EQ(saved.getString("Lock"), "0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(saved.getString("Achievementpngid"), "11,1,1,1");
    // The hub's daily resets, run when the main loading makes it: a new day.
    EXPECT_EQ(saved.getInteger("dayend"), 0);
    EXPECT_EQ(saved.getInteger("fisttimedata"), kStartDay);
}

TEST_F(PlayerStateStartUp, ALaterRunKeepsTheSavedState) {
    prefs().setInteger("Money", 120);
    prefs().setString("Lock", "2,0,0,0,0,0,0,0,0,0");
    restartGame();
    EXPECT_EQ(prefs().getInteger("Money"), 120);
    EXPECT_EQ(prefs().getString("Lock"), "2,0,0,0,0,0,0,0,0,0");
}

}  // namespace
