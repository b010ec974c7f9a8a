/*
 * Checks the pay, grade and counters that GameDataManager works out at the end of a battle. A test
 * chooses a level with setGameConfigDate, sets the props with setReadyDate, and passes the
 * battle's numbers to Initers, which fills the result fields. A current FakeBattle can add a
 * partner's bonus on top. Initer, despite the similar name, clears results instead of computing
 * them.
 */
#include <gtest/gtest.h>

#include "GameDataFixture.hpp"
#include "engine/platform.hpp"

namespace {

using IntList = GameDataManager::IntList;

// Each item has a fixed place, 10 at index 5 and 11 at index 6, and 0 leaves the slot empty.
IntList props(bool doubleMoney, bool doubleExp) {
    IntList slots(8, 0);
    if (doubleMoney) slots[5] = 10;
    if (doubleExp) slots[6] = 11;
    return slots;
}

class SettlementTest : public GameDataFixture {};

// Ranks 1 to 5 add 100, 50, 20, 0 and 0 percent to the dollars, so 250 earned plus 300 from the
// level become 1100 at rank 1. A loss pays 70 percent of the earned dollars and no level reward:
// 333 gives 233. A won endless run adds 1000 dollars and 1 gold per full minute, so 185 seconds
// and 500 dollars give 3500, and rank 2 makes that 5250.
TEST_F(SettlementTest, ScoresGradesAndRewardsOfABattle) {
    struct Case {
        const char* what;
        RaidConfig level;
        int kind;
        BattleStats stats;
        bool doubleMoney, doubleExp;
        int rank;
        // font2 is the experience, font8 the rank's bonus in percent, font9 the dollars before
        // that bonus and font12 the dollars with it. font10 is the gold, and font11 the extra
        // dollars from props and partner.
        double font2, font8, font9, font10, font11, font12;
    };
    // The expected scores fit 0.7 per hit point, plus 10 times the hits per shot and 20 times the
    // headshots per shot. With 10 shots, 5 hits, 10 headshots and 100 hit points that is 70 + 5 +
    // 20 = 95. With no shots both rates count as 0, so 80 hit points give 56. A loss leaves out
    // the hit points, so 10 shots, 5 hits and 1 headshot score 7, which is rank 4.
    const Case cases[] = {
        {"no shot fired, 80 hit points left: score 56", campaignLevel(), 1,
         {.hp = 80, .result = 0}, false, false, 3, 120, 20, 300, 2, 0, 360},
        {"loss: 70% of the dollars, no level reward, hit points not counted", campaignLevel(), 1,
         {.shots = 10, .hits = 5, .headshots = 1, .hp = 100, .result = 1, .dollars = 100, .exp = 30},
         false, false, 4, 30, 0, 70, 0, 0, 70},
        {"loss with double experience", campaignLevel(), 1,
         {.shots = 10, .hits = 5, .headshots = 1, .result = 1, .dollars = 100, .exp = 30},
         false, true, 4, 60, 0, 70, 0, 0, 70},
        {"loss without a result", campaignLevel(), 1, {.hp = 100, .dollars = 10, .exp = 5},
         false, false, 5, 5, 0, 7, 0, 0, 7},
        {"campaign win at score 95", campaignLevel(), 1,
         {.shots = 10, .hits = 5, .headshots = 10, .hp = 100, .result = 0, .dollars = 250},
         false, false, 1, 120, 100, 550, 2, 0, 1100},
        {"campaign win at score 95 with double money", campaignLevel(), 1,
         {.shots = 10, .hits = 5, .headshots = 10, .hp = 100, .result = 0, .dollars = 250},
         true, false, 1, 120, 100, 550, 2, 550, 1100},
        {"89.5 lies between two bands and takes the lower one", campaignLevel(), 1,
         {.shots = 1, .hits = 1, .headshots = 1, .hp = 85, .result = 0}, false, false, 2, 120, 50, 300, 2, 0, 450},
        {"39.5 lies between two bands and takes the lower one", campaignLevel(), 1,
         {.shots = 20, .hits = 9, .hp = 50, .result = 0}, false, false, 4, 120, 0, 300, 2, 0, 300},
        {"pellets: more hits than shots, score 120 is above every band", campaignLevel(), 1,
         {.shots = 2, .hits = 6, .headshots = 2, .hp = 100, .result = 0}, false, false, 1, 120, 100, 300, 2, 0, 600},
        {"score 0 is below every band", campaignLevel(), 1, {.result = 0}, false, false, 5, 120, 0, 300, 2, 0, 300},
        {"bonus level bands", bonusLevel(), 2, {.shots = 4, .hits = 4, .headshots = 1, .hp = 90, .result = 0},
         false, true, 1, 160, 100, 500, 1, 0, 1000},
        {"endless run of 185 seconds: three whole minutes", endlessLevel(), 3,
         {.shots = 10, .hits = 2, .hp = 10, .result = 0, .dollars = 500, .seconds = 185},
         false, false, 2, 0, 50, 3500, 3, 0, 5250},
        {"endless run lost", endlessLevel(), 3, {.result = 1, .dollars = 333, .seconds = 600},
         false, false, 5, 0, 0, 233, 0, 0, 233},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Level and props stay in the manager from one settlement to the next, so each case sets
        // both again before calling Initers.
        gdm().setGameConfigDate(c.level, c.kind);
        gdm().setReadyDate(props(c.doubleMoney, c.doubleExp));
        gdm().Initers(c.stats);
        // A battle without a result counts as lost: 1 stands for a loss and 0 for a win.
        EXPECT_EQ(gdm().winLoss, c.stats.result.value_or(1));
        EXPECT_EQ(gdm().rank, c.rank);
        EXPECT_DOUBLE_EQ(gdm().font2, c.font2);
        EXPECT_DOUBLE_EQ(gdm().font8, c.font8);
        EXPECT_DOUBLE_EQ(gdm().font9, c.font9);
        EXPECT_DOUBLE_EQ(gdm().font10, c.font10);
        EXPECT_DOUBLE_EQ(gdm().font11, c.font11);
        EXPECT_DOUBLE_EQ(gdm().font12, c.font12);
        // font9 is already contained in font12, so the total is made of font11 and font12 alone.
        EXPECT_DOUBLE_EQ(gdm().getMoney, c.font11 + c.font12);
        EXPECT_DOUBLE_EQ(gdm().font3, c.stats.shots);
        EXPECT_DOUBLE_EQ(gdm().font4, c.stats.hits);
        EXPECT_DOUBLE_EQ(gdm().font5, c.stats.headshots);
    }
}

// The partner's 1.4 applies to the dollars after the rank bonus: 550 becomes 1100 at rank 1, and
// 1100 times 1.4 is 1540. Double money adds the 550 from before the bonus, so the two together
// give 2090. They are summed, not multiplied with each other.
TEST_F(SettlementTest, AMoneySkillPartnerAddsOneHundredFortyPercent) {
    FakeBattle battle;
    GameSenceManager::setCurrent(&battle);
    const BattleStats win{.shots = 10, .hits = 5, .headshots = 10, .hp = 100, .result = 0, .dollars = 250};
    gdm().setGameConfigDate(campaignLevel(), 1);
    gdm().setReadyDate(props(false, false));

    battle.partner = MercenarySkill{4, 1.4};
    gdm().Initers(win);
    EXPECT_DOUBLE_EQ(gdm().font11, 1540);
    EXPECT_DOUBLE_EQ(gdm().getMoney, 2640);

    gdm().setReadyDate(props(true, false));
    gdm().Initers(win);
    EXPECT_DOUBLE_EQ(gdm().font11, 550 + 1540);

    // Another skill, or no partner, adds nothing.
    gdm().setReadyDate(props(false, false));
    battle.partner = MercenarySkill{1, 0.3};
    gdm().Initers(win);
    EXPECT_DOUBLE_EQ(gdm().font11, 0);
    battle.partner.reset();
    gdm().Initers(win);
    EXPECT_DOUBLE_EQ(gdm().font11, 0);
}

// The share is cut to four decimals before it becomes a percentage, so 0.16005 gives 16.0 and not
// 16.005. The result is not capped at 100: 152 battles won give 100.44 even when r is 0.
TEST_F(SettlementTest, PlayersBeatenKeepsFourDecimalsExactly) {
    struct Case {
        int64_t won;
        double r;
        double pGrand;
    };
    const Case cases[] = {
        {0, 0.57, 16.29},  // the share 0.0029 stays 0.0029
        {0, 0.0, 16.0},    // 0.16005 cut to 0.1600
        {27, 0.03, 31.02},
        {36, 0.01, 36.01},
        {152, 0.0, 100.44},
        {180, 0.999, 116.5},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(GameDataManager::playersBeaten(c.won, c.r), c.pGrand) << c.won;

    // The settlement reads the battles won before this one and the engine's random source.
    user().setPassControl(152);
    // Seeded like the engine, the probe foretells the draw that Initers will make. This holds as
    // long as nothing else has drawn from the engine's source before the settlement.
    eng::Random probe(engine->options().seed);
    double r = probe.random01();
    gdm().setGameConfigDate(campaignLevel(), 1);
    gdm().setReadyDate(props(false, false));
    gdm().Initers({.result = 0});
    EXPECT_DOUBLE_EQ(gdm().pGrand, GameDataManager::playersBeaten(152, r));
    EXPECT_GE(gdm().pGrand, 100);
}

// A settlement replaces propTable but adds to Zombies. The second one brings no rewards and
// empties the list, while its 3 kills join the 12 to make 15, although that battle was lost. The
// kills also reach missions 1 and 11.
TEST_F(SettlementTest, TheSettlementKeepsTheRewardsAndCountsTheKills) {
    gdm().setGameConfigDate(campaignLevel(), 1);
    gdm().setReadyDate(props(false, false));
    RewardList rewards = {{53, 53, 5}, {101, 101, 500}};
    gdm().Initers({.kills = 12, .rewards = rewards, .result = 0});
    EXPECT_EQ(gdm().propTable, rewards);
    EXPECT_EQ(gdm().Zombies, 12);
    EXPECT_EQ(gdm().getDayTask()[0], 12);
    EXPECT_EQ(gdm().getDayTask()[10], 12);
    EXPECT_EQ(user().getDayTask()[0], 12);
    EXPECT_TRUE(logs->contains("评级分数:"));

    gdm().Initers({.kills = 3, .result = 1});
    EXPECT_TRUE(gdm().propTable.empty());
    EXPECT_EQ(gdm().Zombies, 15);
}

// These numbers would score 70 + 10 + 20 = 100, yet without a level there are no bands and the
// rank is 5. The 40 dollars earned in the battle are still paid, with no gold and no rank bonus,
// and both missing settings are logged.
TEST_F(SettlementTest, WithoutAChosenLevelOrPropsTheSettlementPaysNoLevelReward) {
    gdm().Initers({.shots = 10, .hits = 10, .headshots = 10, .hp = 100, .result = 0, .dollars = 40});
    EXPECT_TRUE(logs->contains("no level was chosen"));
    EXPECT_TRUE(logs->contains("no props were set"));
    EXPECT_EQ(gdm().rank, 5);
    EXPECT_DOUBLE_EQ(gdm().font9, 40);
    EXPECT_DOUBLE_EQ(gdm().font10, 0);
    EXPECT_DOUBLE_EQ(gdm().font12, 40);
}

// setCurrentCheckpoint puts the kind back to Campaign but leaves the record alone, so it has to
// come before setGameConfigDate. In the other order a bonus record would be paired with the
// campaign kind, as the second half of this test shows.
TEST_F(SettlementTest, TheChosenLevelAndItsKind) {
    EXPECT_EQ(gdm().getGameConfigDate().first, nullptr);
    gdm().setCurrentCheckpoint(4);
    gdm().setCurrentCheckpoint(1004);
    gdm().setGameConfigDate(bonusLevel(), RaidKind::Bonus);
    auto [record, kind] = gdm().getGameConfigDate();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->id, 1004);
    EXPECT_EQ(kind, RaidKind::Bonus);
    EXPECT_EQ(gdm().getCurrentCheckpoint(), 1004);

    gdm().setCurrentCheckpoint(9001);
    EXPECT_EQ(gdm().getGameConfigDate().second, RaidKind::Campaign);
    EXPECT_EQ(gdm().getGameConfigDate().first->id, 1004);

    // Initer resets the choice and the results but keeps the record, grade and props.
    gdm().setReadyDate(props(true, false));
    gdm().setGameConfigDate(endlessLevel(), RaidKind::Endless);
    // One hit from one shot scores 10, which is rank 2 on the endless bands, so the rank kept by
    // Initer differs from the 5 of a battle without a score.
    gdm().Initers({.shots = 1, .hits = 1, .result = 0});
    int rank = gdm().rank;
    gdm().setupgrade(true);
    gdm().Initer();
    EXPECT_EQ(gdm().getCurrentCheckpoint(), 0);
    EXPECT_EQ(gdm().FuId, RaidKind::Campaign);
    EXPECT_EQ(gdm().winLoss, 1);
    EXPECT_DOUBLE_EQ(gdm().font12, 0);
    EXPECT_DOUBLE_EQ(gdm().getMoney, 0);
    EXPECT_DOUBLE_EQ(gdm().pGrand, 0);
    EXPECT_FALSE(gdm().getupgrade());
    EXPECT_EQ(gdm().rank, rank);
    EXPECT_EQ(gdm().getGameConfigDate().first->id, 9001);
    EXPECT_EQ(gdm().getReadyDate(), props(true, false));
}

// The two arguments are the guns already in the weapon slots, with 0 for an empty one. Guns 1, 3
// and 5 are owned here, so passing 3 leaves 1 and 5. The last result also stays in unlockGun. No
// LoadData is called, so the answer has to come from the store itself.
TEST_F(SettlementTest, OwnedGunsOutsideTheWeaponSlots) {
    user().setLock({1, 0, 2, 0, 4, 0, 0, 0, 0, 0, 3});  // an eleventh entry names no gun
    EXPECT_EQ(gdm().getunLockGun(3, 0), (IntList{1, 5}));
    EXPECT_EQ(gdm().getunLockGun(0, 0), (IntList{1, 3, 5}));
    EXPECT_EQ(gdm().getunLockGun(1, 5), (IntList{3}));
    EXPECT_EQ(gdm().unlockGun, (IntList{3}));
    // Guns beyond the end of a short list count as not owned, and without arguments no gun is held
    // back.
    user().setLock({1});
    EXPECT_EQ(gdm().getunLockGun(), (IntList{1}));
}

}  // namespace
