// The ground monster on a running battlefield: the path it builds, its jump,
// its attack period, tint, hits with defence, criticals, combo and skill, the
// mercenary's hits and its death with reward, drop and counters.
#include <gtest/gtest.h>

#include "../BattleFixture.hpp"
#include "config/action_config.hpp"

namespace {

// Battle tests that put their own monsters on a field whose level was made with an empty list, so
// a count of one on the field means the monster the test spawned.
class ZombieTest : public BattleFixture {
protected:
    // The level has to exist before startBattle names it, and the battle has had one update before
    // the body of a test runs.
    void SetUp() override {
        BattleFixture::SetUp();
        level(920, {});
        startBattle(920);
        frames(1);
    }
    // Returned by value because callers pass a monster held only by a temporary handle, and the
    // path is compared after that handle may be gone.
    static std::vector<Position> pathOf(const Zombie& z) { return z.move_path; }
    // A gun with set values and no armature.
    static Hero gun(double harm, double crit, double headshot = 2) {
        // The guns built here exist only to be passed to Hurt, so only the values a hit is
        // computed from are set. The head factor of 2 is the default that the expected damages
        // below rely on.
        Hero h;
        h.harm = harm;
        h.Crit = crit;
        h.headshotDamageValue = headshot;
        h.shuting_bullets = 1;
        return h;
    }
};

TEST_F(ZombieTest, WalkersHeadForAnEighthAQuarterAndHalfTheWayZigZaggersSwingAndThrowersStay) {
    const int walker = 1, zigzag = 4;  // moveRule {0, 0} and {100, 0}
    // Guards the table record, since the sideways offsets expected below are fractions of this
    // amplitude.
    ASSERT_EQ(findMonster(zigzag)->moveRule.amplitude, 100);
    // The way down is 500 - 180 = 320, so the points lie 320/8 = 40, 320/4 = 80 and 320/2 = 160
    // below the start, at 460, 420 and 340, and the last one is the target itself.
    EXPECT_EQ(pathOf(*spawn(walker, {400, 500}, {400, 180})),
              (std::vector<Position>{{400, 460}, {400, 420}, {400, 340}, {400, 180}}));
    // The heights are the walker's; x swings by the same fractions of the amplitude with
    // alternating sign: +100/8 = 12.5, -100/4 = -25, +100/2 = 50. The last point has no swing, so
    // the monster ends on its target.
    EXPECT_EQ(pathOf(*spawn(zigzag, {400, 500}, {400, 180})),
              (std::vector<Position>{{412.5, 460}, {375, 420}, {450, 340}, {400, 180}}));
    const int thrower = monsterWhere([](const MonsterConfig& m) { return m.attackType == 2 && m.moveRule.amplitude == 0; });
    auto t = spawn(thrower, {700, 420}, {700, 150});
    // The target passed to spawn is ignored for a thrower: the path holds just the starting point,
    // which is also where it attacks from, and its walking animation stands still from the
    // beginning.
    EXPECT_EQ(pathOf(*t), (std::vector<Position>{{700, 420}}));
    EXPECT_EQ(t->attack_position, (Position{700, 420}));
    EXPECT_TRUE(t->get_real_armature()->isPaused());
}

TEST_F(ZombieTest, AJumperRisesHangsAndFallsPastItsLandingLineKeepingItsX) {
    const int jumper = monsterWhere([](const MonsterConfig& m) { return m.moveRule.jump > 0; });
    ASSERT_NE(jumper, 0);
    auto z = spawn(jumper, {600, 500}, {600, 180});
    // The first landing point lies 40 units nearer.
    std::vector<double> heights;  // from the first frame it leaves the ground
    // Recording starts with the first frame that changes y and then takes each frame, changed or
    // not; otherwise the hanging frame and the landed frame, which repeat a height, would be lost.
    // The limit of 400 frames ends the loop if the monster never jumps.
    for (int f = 0; f < 400 && heights.size() < 52; ++f) {
        const double y = z->m_position.y;
        frames(1);
        if (z->m_position.y != y || !heights.empty()) heights.push_back(z->m_position.y);
    }
    ASSERT_EQ(heights.size(), 52u);
    // The rise starts at 24 a frame and loses 1 each frame: 500 + 24 = 524 first, and after 24
    // frames 500 + (24 + 23 + ... + 1) = 500 + 300 = 800.
    EXPECT_DOUBLE_EQ(heights[0], 524);
    EXPECT_DOUBLE_EQ(heights[23], 800) << "24 frames up";
    EXPECT_DOUBLE_EQ(heights[24], 800) << "one frame hanging";
    // The fall gains 1 a frame from the top: 25 frames take 1 + 2 + ... + 25 = 325, so it is at
    // 475, still above the line at 460. One more frame of 26 brings it to 449, which is why it
    // ends 11 past the line and is not set back onto it.
    EXPECT_DOUBLE_EQ(heights[49], 460 - 11 + 26) << "falling 25 a frame by then";
    EXPECT_DOUBLE_EQ(heights[50], 449) << "26 frames down, 11 past the line";
    EXPECT_DOUBLE_EQ(heights[51], 449) << "landed";
    EXPECT_FLOAT_EQ(z->m_position.x, 600);
    // Depth comes from the landing line at 460, not from the 449 where the monster really stands.
    EXPECT_EQ(z->get_real_armature()->getLocalZOrder(), depthOrder(460));
}

TEST_F(ZombieTest, TheAttackTimerStartsOnlyAtTheEndOfThePathAndSurvivesAPauseOnlyThere) {
    // The path is only 10 units long, so the walk ends well inside the frame limit of the loop
    // below.
    auto z = spawn(1, {800, 200}, {800, 190});
    frames(2);
    EXPECT_TRUE(z->attack_timer->isIdle()) << "still walking";
    // Pausing and resuming on the way must leave the timer idle, or the monster would strike
    // before it arrives. The same pair is repeated at the end of the path, where the resume does
    // have to restart it.
    z->pause();
    z->Continue();
    EXPECT_TRUE(z->attack_timer->isIdle()) << "a resume does not start it on the way";
    for (int i = 0; i < 600 && z->attack_timer->isIdle(); ++i) frames(1);
    ASSERT_FALSE(z->attack_timer->isIdle());
    EXPECT_NEAR(z->m_position.y, 190, 5);
    // The first blow waits one period.
    const double period = z->m_monsterCF->attackTime;
    // The two waits bracket the period: 0.05 s before it no attack has begun, 0.05 s after it one
    // has.
    seconds(period - 0.05);
    EXPECT_NE(z->m_state, action_config::STATE_ATTACK);
    seconds(0.1);
    EXPECT_EQ(z->m_state, action_config::STATE_ATTACK);
    z->pause();
    EXPECT_TRUE(z->attack_timer->isIdle());
    z->Continue();
    EXPECT_FALSE(z->attack_timer->isIdle());
}

TEST_F(ZombieTest, TintIsTheRecordColourGoldRunnersGoldByDepthAndAHitFlashesWhite) {
    const int green = 3, runner = 15;
    auto a = spawn(green, {700, 300}, {700, 150});
    auto b = spawn(runner, {900, 332}, {900, 150});
    frames(1);
    seconds(0.31);
    EXPECT_EQ(a->get_real_armature()->getColor(), findMonster(green)->monsterColor);
    // A gold runner has equal red and green of 130 times its scale and no blue. At scale 1.5 that
    // gives 195; at scale 2 it would give 260, so it is capped at 255 before the narrowing cast,
    // which would otherwise wrap.
    const auto c = uint8_t(std::min(255.0, 130.0 * b->scale()));
    EXPECT_EQ(b->get_real_armature()->getColor(), (eng::Color3B{c, c, 0}));
    Hero g = gun(1, -1);
    // Held still so that the point found on the body is still on it when the hit lands. The white
    // flash wears off in under 0.31 s even though the monster stays paused.
    a->pause();
    auto body = pointOn(*a, false);
    ASSERT_TRUE(body);
    a->Hurt(*body, &g);
    EXPECT_EQ(a->get_real_armature()->getColor(), (eng::Color3B{255, 255, 255}));
    seconds(0.31);
    EXPECT_EQ(a->get_real_armature()->getColor(), findMonster(green)->monsterColor);
}

// The factors multiply. With harm 10, a critical headshot on the plain monster does 10 * 2 * 1.5 =
// 30, and a critical body hit under a 20 percent combo does 10 * 1.5 * 1.2 = 18. On the armoured
// one the defence value is a factor too: 10 * 0.2 = 2 on the body, 10 * 2 * 1.5 = 30 on the head.
TEST_F(ZombieTest, DamageIsHarmByDefenceHeadshotFactorCriticalComboAndAssaultSkill) {
    const int armoured = monsterWhere([](const MonsterConfig& m) { return m.headDefenseValue == 1.5 && m.bodyDefenseValue == 0.2 && m.monsterType == 1; });
    ASSERT_NE(armoured, 0);
    struct Case {
        int monster;
        bool head;
        double crit;   // the gun's chance: 1 always, -1 never
        int combo;     // bonus in percent
        bool assault;  // the partner with skill 3 in the battle
        double factor;  // damage over the gun's harm
    };
    // The expected factor is read from the partner's record, so a change of the skill's value in
    // the table does not break the test; a change of its type stops it here.
    const double k = data_partnerConfigs().find(4)->skillValue;
    ASSERT_EQ(data_partnerConfigs().find(4)->skillType, 3);
    for (Case c : {Case{1, false, -1, 0, false, 1}, Case{1, true, -1, 0, false, 2}, Case{1, true, 1, 0, false, 3},
                   Case{1, false, 1, 20, false, 1.5 * 1.2}, Case{1, false, -1, 0, true, k},
                   Case{armoured, false, -1, 0, false, 0.2}, Case{armoured, true, -1, 0, false, 2 * 1.5}}) {
        // Each case needs a new battle, because the partner is chosen before startBattle and the
        // headshot count checked at the end has to begin at zero.
        battle().gameOut();
        user().setMercenaryData({1, 1, 1, 1, 1});
        user().setMercenaryIndex(c.assault ? 4 : 0);
        startBattle(920);
        frames(1);
        battle().combo_harm = c.combo;
        auto z = spawn(c.monster, {900, 200}, {900, 100});
        // One update gives the monster its scale; before that no point on it can be hit. The pause
        // then keeps it in place.
        frames(1);
        z->pause();
        // Enough health to survive the hit, so the whole damage can be read from what is left.
        z->blood = 1e6;
        auto p = pointOn(*z, c.head);
        ASSERT_TRUE(p) << c.monster << " head " << c.head;
        Hero g = gun(10, c.crit);
        z->Hurt(*p, &g);
        EXPECT_NEAR(1e6 - z->blood, 10 * c.factor, 1e-6) << c.monster << " head " << c.head << " crit " << c.crit;
        EXPECT_EQ(battle().combo_num, c.head ? 1 : 0);
    }
}

// Rolls are whole numbers from 0 to 100 inclusive, so a chance of 0.1 takes the 11 values from 0
// to 10. That is about 33 criticals in 300 hits, and the wide limits at the end only show that
// both outcomes occurred.
TEST_F(ZombieTest, ACriticalComesOnEveryRollAtOrBelowTheGunsChance) {
    auto z = spawn(1, {900, 200}, {900, 100});
    frames(1);
    z->pause();
    z->blood = 1e9;
    auto p = pointOn(*z, false);
    ASSERT_TRUE(p);
    Hero g = gun(10, 0.1);
    // The rolls the hits will draw, read from the same seed.
    eng::engine().random().seed(42);
    std::vector<int> rolls;
    for (int i = 0; i < 300; ++i) rolls.push_back(eng::engine().random().randomInt(0, 100));
    // Seeding again makes the hits draw the listed numbers. This holds only while one body hit
    // draws exactly one number and no frame runs in between; an additional draw in Hurt would
    // shift the whole comparison.
    eng::engine().random().seed(42);
    int crits = 0;
    for (int r : rolls) {
        const double before = z->blood;
        z->Hurt(*p, &g);
        // A plain hit takes 10 and a critical 15, so anything above 10.5 is a critical, with room
        // for rounding at a health near 1e9.
        const bool crit = before - z->blood > 10.5;
        EXPECT_EQ(crit, r <= 10) << r;
        crits += crit;
    }
    EXPECT_GT(crits, 15);
    EXPECT_LT(crits, 60);
}

TEST_F(ZombieTest, AKillCountsAndPaysOnceAndTheBarShowsZero) {
    auto z = spawn(1, {900, 200}, {900, 100});
    frames(1);
    z->pause();
    auto p = pointOn(*z, false);
    Hero g = gun(1e6, -1);
    z->Hurt(*p, &g);
    // The monster is already dying, so neither a second shot nor a hit without a point may count
    // or pay again.
    z->Hurt(*p, &g);
    z->Hurt(std::nullopt, &g);
    EXPECT_EQ(battle().get_destroy_monster_num(), 1);
    EXPECT_DOUBLE_EQ(battle().deathRrewardDollar, z->m_monsterCF->deathRrewardDollar);
    EXPECT_DOUBLE_EQ(battle().deathRrewardEXP, z->m_monsterCF->deathRrewardEXP);
    EXPECT_FLOAT_EQ(z->bloodBar->getPercent(), 0);
    EXPECT_FALSE(z->isBeShoot(*p)) << "the dying take no more shots";
    EXPECT_EQ(z->m_state, action_config::STATE_DIE);
    // It stays in the field while it fades: still there after 0.9 s, gone after 1.1 s.
    seconds(0.9);
    EXPECT_EQ(field().size(), 1u);
    seconds(0.2);
    EXPECT_TRUE(field().empty()) << "removed after its one-second fade";
}

TEST_F(ZombieTest, ABossKillCountsForTheBossRecordAndAGoldRunnerForItsMission) {
    const int boss = monsterWhere([](const MonsterConfig& m) { return m.boss == 1; });
    auto& gdm = GameDataManager::instance();
    // The counters are compared with their values from before the kills, so the test does not
    // depend on what they start at.
    const int64_t bosses = gdm.boss;
    const int runners = user().getDayTask()[9];
    // A hit with neither point nor gun stands for a grenade. It takes one fifth of a boss, so this
    // one and the four booms below make exactly the five that kill it, while the gold runner
    // further down dies of a single one.
    spawn(boss, {900, 300}, {900, 100})->Hurt(std::nullopt, nullptr);
    EXPECT_EQ(gdm.boss, bosses) << "a grenade takes only a fifth of a boss";
    for (int i = 0; i < 4; ++i) battle().boom();
    EXPECT_EQ(gdm.boss, bosses + 1);
    spawn(15, {700, 300}, {700, 100})->Hurt(std::nullopt, nullptr);
    EXPECT_EQ(user().getDayTask()[9], runners + 1) << "saved at once";
}

TEST_F(ZombieTest, ADeathWithADropListDropsOneOfItsEntriesIntoTheRewards) {
    // Picks a monster whose entries all name existing items with openPackage 1, so that a reward
    // can be compared directly with an entry: the item id twice and the count. Bosses are left out
    // because one hit without a gun does not kill them.
    const int dropper = monsterWhere([](const MonsterConfig& m) {
        if (m.dropItemProbability <= 0 || m.dropItemId.empty() || m.boss) return false;
        for (const MonsterDrop& d : m.dropItemId)
            if (!findItem(d.item) || findItem(d.item)->openPackage != 1) return false;
        return true;
    });
    ASSERT_NE(dropper, 0);
    const auto& list = findMonster(dropper)->dropItemId;
    for (int i = 0; i < 5; ++i) spawn(dropper, {900, 300}, {900, 100})->Hurt(std::nullopt, nullptr);
    // A roll of 0 (one in 101) drops nothing; five deaths drop nearly surely.
    EXPECT_GE(scene().getRawer().size(), 4u);
    for (const RewardEntry& e : scene().getRawer())
        EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const MonsterDrop& d) {
            return e == RewardEntry{d.item, d.item, d.count};
        }));
}

TEST_F(ZombieTest, TheMercenarysHitsKnowNoCriticalComboOrSkillAndFeedNoCombo) {
    user().setMercenaryData({1, 1, 1, 1, 1});
    user().setMercenaryIndex(1);
    battle().gameOut();
    startBattle(920);
    frames(1);
    Mercenary& m = *battle().mercenary();
    // A bonus of 60 percent is in force, so it would show in the damage if a mercenary's hit used
    // it.
    battle().combo_harm = 60;
    auto z = spawn(1, {900, 300}, {900, 100});
    z->blood = 1e6;
    m.headshot = 2;  // every roll a headshot
    z->Hurt_by_mercenary(m);
    EXPECT_DOUBLE_EQ(1e6 - z->blood, m.harm * m.headshotDamageValue * z->m_monsterCF->headDefenseValue);
    EXPECT_EQ(battle().combo_num, 0);
    // The headshot still pays its dollars although it does not raise the combo count.
    EXPECT_DOUBLE_EQ(battle().headshotDollar, z->m_monsterCF->headshotDollar);
    m.headshot = -1;
    const double before = z->blood;
    z->Hurt_by_mercenary(m);
    EXPECT_DOUBLE_EQ(before - z->blood, m.harm * z->m_monsterCF->bodyDefenseValue);
}

TEST_F(ZombieTest, NoShotHitsBeforeTheFirstUpdateHasScaledIt) {
    auto z = spawn(1, {900, 300}, {900, 100});
    EXPECT_FLOAT_EQ(z->scale(), 0);
    // No frame has run since the spawn, so the scale is 0. Sixty points straight up from its feet
    // are tried, and none may count as a hit.
    for (int y = 300; y < 600; y += 5) EXPECT_FALSE(z->isBeShoot({900, float(y)}));
}

}  // namespace
