// Missiles and bonus targets in flight: nearness, scale, colour and speed by
// frame, the hit circle, a target's damage and kill, the mercenary's second
// roll, and a missile's single strike.
#include <gtest/gtest.h>

#include "../BattleFixture.hpp"
#include "config/action_config.hpp"

namespace {

class ProjectileTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        level(930, {});
        startBattle(930);
        // Without armor a strike comes off fubenHp in full, which lets the tests compute the exact
        // loss.
        scene().armor = 0;
        frames(1);
    }
};

TEST_F(ProjectileTest, ATargetShrinksAndDarkensAsItFliesAwayAndEscapesWithoutPaying) {
    auto t = spawn<Projectile>(1001, {900, 200}, {1000, 100}, true);
    EXPECT_EQ(t->z, 180);
    EXPECT_DOUBLE_EQ(t->blood, findMonster(1001)->blood);
    const double H = scene().sence_size.height;
    // The flight has two legs: first up to four fifths of the scene's height, then to 50 above its
    // middle, both at the target's own x.
    EXPECT_EQ(t->move_path, (std::vector<Position>{{1000, 4 * H / 5}, {1000, H / 2 + 50}}));
    frames(1);
    // The scale runs from 1.9 at the start, with z at 180, down to 0.1 once z has reached 0.
    EXPECT_FLOAT_EQ(t->get_real_armature()->getScale(), 1.9f);
    int flying = 0;
    // The cap ends the loop if z stops falling, so the test fails on its expectations instead of
    // hanging.
    while (t->z > 0 && flying < 1000) {
        frames(1);
        ++flying;
    }
    EXPECT_GE(flying, 180);
    // One more frame lets the scale, colour and speed catch up with z having reached 0.
    frames(1);
    EXPECT_FLOAT_EQ(t->get_real_armature()->getScale(), 0.1f);
    EXPECT_EQ(t->get_real_armature()->getColor(), (eng::Color3B{30, 30, 30}));
    EXPECT_DOUBLE_EQ(t->m_speed, 50);
    for (int i = 0; i < 2000 && t->m_state != action_config::STATE_DIE; ++i) frames(1);
    EXPECT_EQ(t->m_state, action_config::STATE_DIE);
    EXPECT_DOUBLE_EQ(scene().fubenHp, 100) << "an escaping target strikes nothing";
    EXPECT_EQ(battle().get_destroy_monster_num(), 0);
    // The dead target stays in the field while it fades; after 0.6 seconds it must be gone.
    seconds(0.6);
    EXPECT_TRUE(field().empty());
}

TEST_F(ProjectileTest, AMissileStrikesOnceOnArrivalEvenWhenPausedDuringItsFade) {
    const int thrower = monsterWhere([](const MonsterConfig& m) { return m.attackType == 2; });
    auto z = spawn(thrower, {900, 300}, {900, 300});
    battle().monster_Projectile(*z, {900, 350});
    auto m = field<Projectile>()[0];
    // A missile comes toward the player, so unlike a target it starts at z 0 and its smallest
    // scale, and grows.
    EXPECT_EQ(m->z, 0);
    frames(1);
    EXPECT_FLOAT_EQ(m->get_real_armature()->getScale(), 0.1f);
    while (m->m_state != action_config::STATE_DIE && scene().m_fubenTime < 60) frames(1);
    EXPECT_GT(m->z, 0) << "it grew on its way";
    EXPECT_DOUBLE_EQ(scene().fubenHp, 100 - findMonster(thrower)->harm);
    // The strike has landed and the fade is running. Pausing and resuming now must neither repeat
    // the damage nor keep the missile from being removed.
    battle().gamePusefun();
    frames(10);
    battle().gameContinuefun();
    seconds(0.6);
    EXPECT_DOUBLE_EQ(scene().fubenHp, 100 - findMonster(thrower)->harm);
    EXPECT_TRUE(field<Projectile>().empty());
}

TEST_F(ProjectileTest, TheHitCircleHasARadiusOfFortyUnscaledUnitsAroundTheBoxCentre) {
    auto t = spawn<Projectile>(1002, {900, 200}, {1000, 100}, true);
    frames(1);
    // The pause holds the target still, so the centre worked out below remains the one isBeShoot
    // measures from.
    t->pause();
    const float s = t->get_real_armature()->getScale();
    const eng::Size c = t->get_real_armature()->getContentSize();
    const eng::Vec2 centre(900 + c.width / 2 * s, 200 + c.height / 2 * s);
    EXPECT_TRUE(t->isBeShoot(centre));
    // The radius shrinks or grows with the armature, so 40 is multiplied by its scale. The first
    // point stays 0.01 inside the edge to allow for float rounding, the next lies half a unit
    // outside.
    EXPECT_TRUE(t->isBeShoot(centre + eng::Vec2(40 * s - 0.01f, 0)));
    EXPECT_FALSE(t->isBeShoot(centre + eng::Vec2(0, 40.5f * s)));
}

TEST_F(ProjectileTest, AShotTargetTakesComboDamageAndItsKillPaysWithALabel) {
    auto t = spawn<Projectile>(1003, {900, 200}, {1000, 100}, true);
    frames(1);
    Hero g;
    g.harm = 10;
    // A negative chance keeps a critical hit from disturbing the exact damage: 10 times the
    // defence value, times 1.25 for the combo harm of 25.
    g.Crit = -1;
    battle().combo_harm = 25;
    t->Hurt(eng::Vec2(0, 0), &g);
    EXPECT_DOUBLE_EQ(t->blood, findMonster(1003)->blood - 10 * findMonster(1003)->bodyDefenseValue * 1.25);
    // Counted after the first hit and before the kill, so the one added child can be put down to
    // the killing shot.
    const size_t marks = scene().sence->getChildrenCount();
    g.harm = 1000;
    t->Hurt(eng::Vec2(0, 0), &g);
    EXPECT_EQ(battle().get_destroy_monster_num(), 1);
    EXPECT_DOUBLE_EQ(battle().deathRrewardDollar, findMonster(1003)->deathRrewardDollar);
    EXPECT_EQ(scene().sence->getChildrenCount(), marks + 1) << "the cash label";
    EXPECT_EQ(battle().combo_num, 0) << "targets feed no combo";
}

TEST_F(ProjectileTest, AMercenaryHitsAFlyingObjectOnlyWhenItsOwnRollToo) {
    user().setMercenaryData({1, 0, 0, 0, 0});
    user().setMercenaryIndex(1);
    // SetUp began its battle before a partner was chosen, so a new battle is started to have one.
    battle().gameOut();
    startBattle(930);
    frames(1);
    Mercenary& m = *battle().mercenary();
    auto t = spawn<Projectile>(1001, {900, 200}, {1000, 100}, true);
    // Values outside the range of a chance settle the roll: -1 makes it fail and 2 makes it
    // succeed, with no seed needed.
    m.accuracy1 = -1;
    t->Hurt_by_mercenary(m);
    EXPECT_DOUBLE_EQ(t->blood, findMonster(1001)->blood);
    m.accuracy1 = 2;
    t->Hurt_by_mercenary(m);
    // The partner's damage is its harm times the defence value, with no combo factor as in the
    // player's shots.
    EXPECT_DOUBLE_EQ(t->blood, findMonster(1001)->blood - m.harm * findMonster(1001)->bodyDefenseValue);
}

}  // namespace
