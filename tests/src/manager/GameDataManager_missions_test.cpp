/*
 * Checks how GameDataManager tracks missions, achievements and new-item badges. The usual path is
 * to write lists to UserManager, which is the store, call LoadData to refresh the manager's
 * copies, and read states from those copies. Some setters change the copy alone, and the value
 * reaches the store with SaveDayTask or saveData. Several tests therefore compare both sides to
 * pin down when a value is written.
 */
#include <gtest/gtest.h>

#include "GameDataFixture.hpp"

namespace {

using IntList = GameDataManager::IntList;

class MissionsTest : public GameDataFixture {
protected:
    // Stage and progress of one mission, written to the store and loaded.
    void mission(int id, int stage, int progress) {
        // Ids count from 1 and list slots from 0, so id must lie between 1 and the length of both
        // lists. The lists are read whole and one entry is changed, which keeps the other missions
        // as they were.
        IntList stages = user().getUnlockDayTask(), done = user().getDayTask();
        stages[id - 1] = stage;
        done[id - 1] = progress;
        user().setUnlockDayTask(stages);
        user().setDayTask(done);
        gdm().LoadData();
    }
    void furthestLevel(int level) {
        // The furthest level is the largest of the three entries, so the argument decides it from
        // 2 upwards.
        user().setCheckpointData({1, 2, level});
        gdm().LoadData();
    }
};

// getTask gives -1 for a stage ready to claim, -2 for a mission that is closed, finished or
// unknown, and otherwise the percent done, cut to a whole number: 350 of 600 is 58.3 and gives 58,
// and 499 of 500 gives 99. Negative progress is not clamped, so -5 of 10 gives -50.
TEST_F(MissionsTest, MissionStates) {
    struct Case {
        const char* what;
        int id, stage, progress, furthest;
        int state;
    };
    const Case cases[] = {
        {"mission 1 stage 2 at 350 of 300", 1, 2, 350, 3, -1},
        {"mission 1 stage 3 at 350 of 600", 1, 3, 350, 3, 58},
        {"mission 1 with every stage claimed", 1, 4, 350, 3, -2},
        {"mission 5 stage 2 opens at 9", 5, 2, 0, 8, -2},
        {"mission 5 stage 1 opens at 6", 5, 1, 1, 8, 50},
        {"mission 2 at 499 of 500", 2, 1, 499, 3, 99},
        {"mission 7 not open below level 12", 7, 1, 1, 11, -2},
        {"mission 7 open at level 12", 7, 1, 1, 12, 50},
        {"missions 11 to 16 open at 150 only", 11, 1, 5000, 123, -2},
        {"a stored stage 0 reads the first stage", 1, 0, 10, 3, -1},
        {"a negative progress", 1, 1, -5, 3, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before mission(), whose LoadData call brings the furthest level into the
        // manager together with the stage.
        user().setCheckpointData({1, 2, c.furthest});
        mission(c.id, c.stage, c.progress);
        EXPECT_EQ(gdm().getTask(c.id), c.state);
    }
    // Ids just outside the table's range of 1 to 16 read like a closed mission.
    EXPECT_EQ(gdm().getTask(17), -2);
    EXPECT_EQ(gdm().getTask(0), -2);
}

TEST_F(MissionsTest, GunLevelAndPropMissions) {
    furthestLevel(150);
    // Mission 12: the level of gun 2 against levelMax + 15.
    user().setLock({0, 4, 0, 0, 0, 0, 0, 0, 0, 0});
    gdm().LoadData();
    // Gun 2 has a levelMax of 3, so the target is 18 and 4 / 18 gives 22.
    EXPECT_EQ(gdm().getTask(12), 22);
    // Mission 14: owning item 11 (prop slot 7); the props copy is filled by getProps.
    EXPECT_EQ(gdm().getTask(14), 0);
    user().setProps({0, 0, 0, 0, 0, 0, 1, 0});
    EXPECT_EQ(gdm().getTask(14), 0);
    gdm().getProps();
    EXPECT_EQ(gdm().getTask(14), -1);
    EXPECT_EQ(gdm().getTask(15), 0);
}

// Progress 10 meets the first stage's target of 10. The returned list is the manager's own, so
// raising the stage takes effect without LoadData: the same 10 is then measured against 300, which
// gives 3, and nothing is left to claim.
TEST_F(MissionsTest, AClaimableCountAndAClaimThroughTheCopies) {
    mission(1, 1, 10);
    EXPECT_EQ(gdm().getTaskNum(), 1);
    // The missions screen claims in the copy it is given and writes it.
    IntList& stages = gdm().getUnlockDayTask();
    stages[0] += 1;
    user().setUnlockDayTask(stages);
    EXPECT_EQ(gdm().getUnlockDayTask()[0], 2);
    EXPECT_EQ(gdm().getTask(1), 3);
    EXPECT_EQ(gdm().getTaskNum(), 0);
}

// The copy holds 12.5 and already makes mission 8 claimable. SaveDayTask stores 12, dropping the
// fraction, and after LoadData the copy holds 12 as well.
TEST_F(MissionsTest, AFractionalRateIsSavedWhole) {
    furthestLevel(15);
    gdm().setDayTask1(8, 12.5);
    EXPECT_EQ(gdm().getTask(8), -1);
    EXPECT_EQ(user().getDayTask()[7], 0);  // not written yet
    gdm().SaveDayTask();
    EXPECT_EQ(user().getDayTask()[7], 12);
    gdm().LoadData();
    EXPECT_DOUBLE_EQ(gdm().getDayTask()[7], 12);
    EXPECT_EQ(gdm().getTask(8), -1);
}

// Gold zombies, grenades and the kills of mission 1 are in the store at once, while the boss count
// waits for saveData. A single setkillZombies call feeds both mission 1 and the career total of
// mission 11.
TEST_F(MissionsTest, BattleCountersFeedTheirMissions) {
    gdm().setgoldZombies(1);
    EXPECT_EQ(user().getDayTask()[9], 1);
    gdm().setHandgrenades(2);
    EXPECT_EQ(user().getDayTask()[4], 2);
    gdm().setkillZombies(7);
    EXPECT_EQ(gdm().Zombies, 7);
    EXPECT_EQ(user().getDayTask()[0], 7);
    EXPECT_DOUBLE_EQ(gdm().getDayTask()[10], 7);  // the career total, in the copy
    EXPECT_TRUE(logs->contains("GameDataManager:setDayTask1 7"));
    gdm().setkillboss(1);
    EXPECT_EQ(user().getkillboss(), 0);
    gdm().saveData();
    EXPECT_EQ(user().getkillboss(), 1);
    EXPECT_EQ(user().getkillZombies(), 7);
    EXPECT_EQ(user().getDayTask()[10], 7);
    // An id the table lacks changes nothing.
    gdm().setDayTask(17, 5);
    EXPECT_EQ(user().getDayTask().size(), 16u);
}

// Mission 11 keeps progress 40 and stage 2, while mission 1 falls back to progress 0 and stage 1.
// The reset works on the copies, so the store still shows stage 3 until saveData. Loading again
// afterwards shows that the reset values were really written.
TEST_F(MissionsTest, TheDailyResetTouchesOnlyTheRepeatingMissions) {
    mission(1, 3, 700);
    mission(11, 2, 40);
    gdm().IniterDayTask();
    for (int id = 1; id <= 16; ++id) {
        SCOPED_TRACE(id);
        EXPECT_DOUBLE_EQ(gdm().getDayTask()[id - 1], id == 11 ? 40 : 0);
        EXPECT_EQ(gdm().getUnlockDayTask()[id - 1], id == 11 ? 2 : 1);
    }
    EXPECT_EQ(user().getUnlockDayTask()[0], 3);  // the copies reach the store later
    gdm().saveData();
    gdm().LoadData();
    EXPECT_EQ(user().getUnlockDayTask()[0], 1);
    EXPECT_EQ(user().getDayTask()[0], 0);
    EXPECT_EQ(user().getDayTask()[10], 40);
}

// Missing entries read as on a first run: no checkpoints give a furthest level of 3, and a missing
// stage reads as the first. Writing mission 5 grows the empty list with zeros to exactly five
// entries. Its 1 of 2 shows as 50 once the furthest level reaches 6, where the mission opens.
TEST_F(MissionsTest, ShortOrBrokenStoredListsReadTheirFirstRunValues) {
    user().setDayTask({});
    user().setUnlockDayTask({1, 1});
    user().setCheckpointData({});
    gdm().LoadData();
    EXPECT_EQ(gdm().CheckpointMax(), 3);
    EXPECT_EQ(gdm().getTask(2), 0);
    EXPECT_EQ(gdm().getTask(5), -2);
    gdm().setDayTask(5, 1);
    EXPECT_EQ(user().getDayTask(), (IntList{0, 0, 0, 0, 1}));
    EXPECT_EQ(gdm().getTask(5), -2);
    user().setCheckpointData({6, 2, 3});
    gdm().LoadData();
    EXPECT_EQ(gdm().getTask(5), 50);
}

// The largest value sits in the middle, so finding it by sorting the list in place would reorder
// the tracks and fail here.
TEST_F(MissionsTest, FurthestLevelLeavesTheTracksInTheirOrder) {
    user().setCheckpointData({7, 31, 9});
    gdm().LoadData();
    EXPECT_EQ(gdm().CheckpointMax(), 31);
    EXPECT_EQ(gdm().CheckpointData, (IntList{7, 31, 9}));
    EXPECT_EQ(user().getCheckpointData(), (IntList{7, 31, 9}));
}

// States are 0 for not reached, 1 for reached and 2 for claimed. setCJAchievement recomputes them
// from the loaded kills, bosses and gun levels: 49 of 50 kills give 98, and 5 bosses fill both 17
// and 18. getchievementNum counts those reached but not claimed, so 11 is left out and the result
// is 2.
TEST_F(MissionsTest, AchievementProgressAndReachedStates) {
    IntList lock(10, 0);
    lock[4] = 3;  // gun 5 (levelMax 4) at level 3
    user().setLock(lock);
    user().setkillZombies(49);
    user().setkillboss(5);
    IntList states(28, 0);
    states[10] = 2;  // achievement 11 claimed
    user().setachievement(states);
    gdm().LoadData();

    gdm().setCJAchievement();
    const auto& progress = gdm().getAchievement();
    EXPECT_DOUBLE_EQ(progress.at(5), 50);
    EXPECT_DOUBLE_EQ(progress.at(1), 0);
    EXPECT_DOUBLE_EQ(progress.at(12), 98);
    EXPECT_DOUBLE_EQ(progress.at(18), 100);  // 5 bosses
    EXPECT_DOUBLE_EQ(progress.at(17), 100);
    EXPECT_DOUBLE_EQ(progress.at(21), 0);
    EXPECT_EQ(progress.count(11), 0u);  // claimed: no percent
    EXPECT_EQ(gdm().getchievement()[16], 1);
    EXPECT_EQ(gdm().getchievement()[17], 1);
    EXPECT_EQ(gdm().getchievementNum(), 2);
    EXPECT_EQ(user().getachievement()[16], 0);  // the copy only
    EXPECT_TRUE(logs->contains("self.chievement = 2 11"));

    // The fiftieth kill and the top level show at the next recomputation.
    lock[4] = 5;
    user().setLock(lock);
    user().setkillZombies(50);
    gdm().LoadData();
    gdm().setCJAchievement();
    EXPECT_EQ(gdm().getchievement()[4], 1);
    EXPECT_EQ(gdm().getchievement()[11], 1);
    // A reached achievement still has its percent; the entry is absent once it is claimed.
    EXPECT_EQ(gdm().getAchievement().count(5), 1u);

    // A claim writes the whole list.
    IntList claimed = gdm().getchievement();
    claimed[4] = 2;
    gdm().setachievement(claimed);
    EXPECT_EQ(user().getachievement()[4], 2);
    // Both getters must return the same list, or a claim made through one would not show in the
    // other.
    EXPECT_EQ(&gdm().getachievement(), &gdm().getchievement());
}

// The stored 7 and -1 both read as 0 and are then recomputed. Achievement 12 stays at 0 with 20 of
// 50 kills, while one boss takes 17 straight to 1.
TEST_F(MissionsTest, AnAchievementStateOutOfRangeReadsNeverReached) {
    user().setkillZombies(20);
    user().setkillboss(1);
    IntList states(28, 0);
    states[11] = 7;   // achievement 12 (50 kills)
    states[16] = -1;  // achievement 17 (one boss)
    user().setachievement(states);
    gdm().LoadData();
    gdm().setCJAchievement();
    EXPECT_DOUBLE_EQ(gdm().getAchievement().at(12), 40);
    EXPECT_EQ(gdm().getchievement()[11], 0);
    EXPECT_EQ(gdm().getchievement()[16], 1);
    EXPECT_EQ(gdm().getchievementNum(), 2);  // 11 (one kill) and 17
    EXPECT_TRUE(logs->contains("achievement 12 has state 7")) << logs->joined();
}

// The badge counts guns that the player's level has opened and that are neither owned nor viewed.
// At level 5, with guns 1 and 2 owned, that leaves 3, 4 and 5. setGun marks exactly these as
// viewed in the store, so level 6 adds just gun 6.
TEST_F(MissionsTest, NewGunAndPartnerBadges) {
    user().setlevel(5);
    user().setLock({1, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    gdm().LoadData();
    EXPECT_EQ(gdm().getGun(), 3);
    gdm().setGun();
    EXPECT_EQ(gdm().getGun(), 0);
    EXPECT_EQ(user().getGunToview(), (IntList{0, 0, 1, 1, 1, 0, 0, 0, 0, 0}));

    // Two partners are open at this level. Owning the first leaves one, and setpartner marks that
    // one alone.
    EXPECT_EQ(gdm().getpartner(), 2);
    user().setMercenaryData({1, 0, 0, 0, 0});
    gdm().LoadData();
    EXPECT_EQ(gdm().getpartner(), 1);
    gdm().setpartner();
    EXPECT_EQ(gdm().getpartner(), 0);
    EXPECT_EQ(user().getPartnerToview(), (IntList{0, 1, 0, 0, 0}));

    // Reaching the next level brings the next gun.
    user().setlevel(6);
    gdm().LoadData();
    EXPECT_EQ(gdm().getGun(), 1);
}

// The position is optional, so an unset one cannot be mistaken for the point (0, 0).
TEST_F(MissionsTest, TheBriefingOrigin) {
    EXPECT_FALSE(gdm().getTaskPostion().has_value());
    gdm().setTaskPostion(1036, 96);
    EXPECT_EQ(gdm().getTaskPostion(), eng::Vec2(1036, 96));
}

}  // namespace
