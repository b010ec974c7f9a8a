// The gun in hand: its values at the owned level, the calls a shot makes,
// and the shot swallowed while its attack still plays.
#include <gtest/gtest.h>

#include "../BattleFixture.hpp"

namespace {

class HeroTest : public BattleFixture {};

TEST_F(HeroTest, ItFightsWithTheRecordAtLevelZeroAndTheLevelsRowAboveAndATamperedLevelReadsTheTop) {
    const GunConfig& g = *findGun(1);
    struct Case {
        int saved, level;
    };
    // Saved levels are held between 0 and levelMax + 1: 99 reads as the top level and -3 as level
    // 0.
    for (Case c : {Case{0, 0}, Case{2, 2}, Case{g.levelMax + 1, g.levelMax + 1}, Case{99, g.levelMax + 1}, Case{-3, 0}}) {
        std::vector<int> lock(10, 0);
        lock[0] = c.saved;
        user().setLock(lock);
        auto h = Hero::create(1);
        EXPECT_EQ(h->level, c.level);
        // Level 0 has no row of its own, so a null row means that the values come from the gun's
        // base record.
        const GunLevelRow* row = c.level ? g.levelRow(c.level) : nullptr;
        EXPECT_DOUBLE_EQ(h->harm, row ? row->harm : g.harm);
        EXPECT_DOUBLE_EQ(h->accuracy1, row ? row->accuracy1 : g.accuracy1);
        EXPECT_DOUBLE_EQ(h->Frequency, row ? row->Frequency : g.Frequency);
        EXPECT_DOUBLE_EQ(h->bulletPackChangeTime, row ? row->bulletPackChangeTime : g.bulletPackChangeTime);
        EXPECT_DOUBLE_EQ(h->Crit, row ? row->Crit : g.Crit);
        EXPECT_EQ(h->bulletPack, row ? row->bulletPack : g.bulletPack);
        // Has no counterpart in the level rows: it stays at the base value whatever the level.
        EXPECT_DOUBLE_EQ(h->accuracy2, g.accuracy2);
        EXPECT_FLOAT_EQ(h->view->getScale(), 1.3f);
    }
    EXPECT_FALSE(Hero::create(15)) << "no record, no gun";
}

TEST_F(HeroTest, AShotCallsBackOncePerPelletAndALauncherOnceWithNone) {
    struct Case {
        int gun;
        std::vector<int> calls;
    };
    // The callback gets the number of pellets in the shot, not the index of one: gun 7 reports 3
    // three times. Code that adds up the arguments would count nine.
    for (Case c : {Case{1, {1}}, Case{7, {3, 3, 3}}, Case{10, {0}}}) {
        auto h = Hero::create(c.gun);
        LayerManager::instance().get_layer_model()->addChild(h->view);
        std::vector<int> calls;
        h->set_attack_cb([&](int n) { calls.push_back(n); });
        h->fire();
        EXPECT_EQ(calls, c.calls) << c.gun;
        h->destroy();
    }
}

TEST_F(HeroTest, AShotDuringTheAttackIsSwallowedUntilItsEventOrTheRelease) {
    startBattle(1);
    auto h = battle().get_hero();
    int calls = 0;
    h->set_attack_cb([&](int) { ++calls; });
    h->fire();
    // Comes while the state is still ATTACK, so it has no effect.
    h->fire();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(h->state, "ATTACK");
    h->state = "STAND";  // the HUD's release
    h->fire();
    EXPECT_EQ(calls, 2);
    // The attack's own event makes it ready again.
    seconds(0.5);
    EXPECT_EQ(h->state, "STAND");
    h->fire();
    EXPECT_EQ(calls, 3);
    // Four calls to fire() but three sounds: the swallowed shot is silent too.
    EXPECT_EQ(std::count(audio->calls.begin(), audio->calls.end(), "playEffect sounds/q_M92F.mp3"), 3);
}

}  // namespace
