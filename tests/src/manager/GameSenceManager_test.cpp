// The battle manager in a running battle: fire control polled from the HUD's
// hold flag, shot resolution over real monsters, the headshot combo, damage
// routed through partner, armour and hit points, missiles, gold runners,
// bosses, drops, pause and resume.
#include <gtest/gtest.h>

#include "../BattleFixture.hpp"
#include "UI/Dlg/DlgBuyPro.hpp"
#include "config/action_config.hpp"
#include "data/data_newHandConfig.hpp"

namespace {

// Tests here drive the battle two ways. Some set the HUD's hold flag and let frames run, which
// brings in the fire interval and the magazine; others call hero_attack_taget directly, which
// resolves a shot at the current aim without waiting for a frame.
class BattleManagerTest : public BattleFixture {
protected:
    // Frames, counted from the first, at which a shot is taken while the button is held.
    std::vector<int> shotFrames(int frames) {
        std::vector<int> at;
        for (int f = 0; f < frames; ++f) {
            // A frame counts as a shot frame when the shot counter differs across it, so two shots
            // within one frame would be listed once.
            const int before = battle().fire_all_indest;
            this->frames(1);
            if (battle().fire_all_indest != before) at.push_back(f);
        }
        return at;
    }
    // Counts exact matches in the recorded calls since they were last cleared, so a test that
    // wants only its own sounds clears audio->calls first.
    size_t sounds(const std::string& path) {
        return size_t(std::count(audio->calls.begin(), audio->calls.end(), "playEffect " + path));
    }
    // A monster standing still where the test put it, grown to its depth.
    std::shared_ptr<Zombie> standing(int id, Position at) {
        auto z = spawn(id, at, {at.x, at.y - 100});
        // The frame has to run before the pause, since a paused monster stands still and is no
        // longer brought up to date with its position.
        frames(1);
        z->pause();
        return z;
    }
};

TEST_F(BattleManagerTest, HoldingFireShootsEveryFireIntervalAndTheSpeedPropShortensIt) {
    struct Case {
        bool fastProp;
        std::vector<int> frames;
    };
    // With an interval of 12 frames, frames 0 to 36 hold four shots, the last on frame 36 itself.
    // The prop cuts the interval to 8, which gives five, the last on frame 32. The window is 37
    // frames long so that frame 36 falls inside it.
    for (Case c : {Case{false, {0, 12, 24, 36}}, Case{true, {0, 8, 16, 24, 32}}}) {
        std::vector<int> props(8, 0);
        if (c.fastProp) props[4] = 9;
        startBattle(1, RaidKind::Campaign, props);
        // A magazine this large outlasts the window, so no reload breaks the rhythm, and the
        // rounds left count the shots: 996 without the prop and 995 with it.
        hud().bullet = 1000;
        frames(30);  // a gun at rest is ready
        hud().hold = true;
        EXPECT_EQ(shotFrames(37), c.frames);
        EXPECT_EQ(hud().bullet, 1000 - int(c.frames.size()));
        hud().hold = false;
        // The battle is ended inside the loop because the next case starts another one in the same
        // fixture.
        battle().gameOut();
    }
}

TEST_F(BattleManagerTest, APressAfterAShortReleaseWaitsForTheIntervalAndAGunSwitchIsReadyAtOnce) {
    startBattle(1);
    frames(1);
    hud().hold = true;
    // The first shot falls on frame 0 and frames 1 to 4 are still within the interval, so five
    // held frames give one shot. After three released frames the press begins at frame 8, and
    // index 4 from there is frame 12.
    frames(5);
    EXPECT_EQ(battle().fire_all_indest, 1);
    hud().hold = false;
    frames(3);
    hud().hold = true;
    // The counter went on during the release: the next shot comes 12 frames after the first, not at the press.
    EXPECT_EQ(shotFrames(5), std::vector<int>{4});
    // Frame 12 fired, so after these two frames the next one is only 3 frames past a shot. A shot
    // there can come only from the switch, which does not carry over the old gun's wait.
    frames(2);
    battle().change_hero(2);
    EXPECT_EQ(battle().get_hero()->ID, 2);
    EXPECT_EQ(scene().m_hero, battle().get_hero());
    EXPECT_EQ(shotFrames(1), std::vector<int>{0});
}

// Checking at 28 as well as at 29 pins the first rise to that very shot. The waits go by the shot
// counter and not by frames, so the test does not depend on the gun's interval.
TEST_F(BattleManagerTest, HeatRisesFromTheGunsStartShotAtEachGrowthStep) {
    startBattle(1);  // M92F: heat from shot 20 at every 14th, so shots 29 and 43
    frames(1);
    hud().hold = true;
    while (battle().fire_all_indest < 28) frames(1);
    EXPECT_EQ(hud().cooling, 0);
    while (battle().fire_all_indest < 29) frames(1);
    EXPECT_EQ(hud().cooling, 1);
    while (battle().fire_all_indest < 43) frames(1);
    EXPECT_EQ(hud().cooling, 2);
}

TEST_F(BattleManagerTest, AnEmptyMagazineClicksAndRefillsByTheProps) {
    struct Case {
        int slot;  // the prop taken, 0 none
        int reserve;
        const char* hud;  // what the HUD was asked
        int reserveAfter;
    };
    // An empty magazine is met in four ways. With rounds in reserve the HUD is asked to reload, or
    // to fill at once if slot 2 was taken. With an empty reserve, slot 1 first raises it to 1000
    // and then reloads, and without that prop the HUD is asked for a purchase.
    for (Case c : {Case{0, 50, "reload", 50}, Case{2, 50, "fill", 50}, Case{1, 0, "reload", 1000},
                   Case{0, 0, "purchase", 0}}) {
        std::vector<int> props(8, 0);
        // Slot n lies at index n - 1 and holds the prop id n + 4: slot 1 puts 5 at index 0, slot 2
        // puts 6 at index 1.
        if (c.slot) props[size_t(c.slot - 1)] = c.slot + 4;
        startBattle(1, RaidKind::Campaign, props);
        hud().bullet = 0;
        hud().Bullets = c.reserve;
        // Starting the battle may already have filled both records, and the counts below must
        // cover the one held frame alone.
        journal.clear();
        audio->calls.clear();
        frames(1);
        hud().hold = true;
        frames(1);
        EXPECT_EQ(hud().count(c.hud), 1u) << c.slot << " " << c.reserve;
        EXPECT_EQ(sounds("sounds/emptyBulletSound.mp3"), 1u);
        EXPECT_EQ(battle().fire_all_indest, 0) << "a click is no shot";
        // The reserve is compared only for slot 1, the one row whose reserve is expected to
        // change.
        if (c.slot == 1) {
            EXPECT_EQ(hud().Bullets, c.reserveAfter);
        }
        hud().hold = false;
        battle().gameOut();
    }
}

TEST_F(BattleManagerTest, APelletHitsTheNearestLivingMonsterUnderTheAim) {
    startBattle(1);
    frames(1);
    // The two share x and differ by 10 in y. The smaller y is the nearer one, so their bodies
    // overlap on screen and a single aim point can lie on both.
    auto far = standing(1, {1000, 260});
    auto near = standing(1, {1000, 250});
    ASSERT_GT(near->get_real_armature()->getLocalZOrder(), 0);
    steadyAim();
    // A point on both bodies.
    std::optional<eng::Vec2> both;
    // Body outlines come from the armature, so the shared point is searched upwards in steps of 2
    // and not written as a constant.
    for (int y = 250; y < 600 && !both; y += 2)
        if (near->isBeShoot({1000, float(y)}) && far->isBeShoot({1000, float(y)})) both = eng::Vec2(1000, float(y));
    ASSERT_TRUE(both);
    // Depth order decides: the nearer is hit first.
    for (auto& z : {near, far}) z->get_real_armature()->getParent()->reorderChild(z->m_armature, depthOrder(z->m_position.y));
    aimAt(*both);
    const double nearBlood = near->blood, farBlood = far->blood;
    battle().hero_attack_taget(1);
    EXPECT_LT(near->blood, nearBlood);
    EXPECT_EQ(far->blood, farBlood);
    // hit_rate goes up by one for a shot that hits. The second shot below raises it to 2 although
    // it strikes another monster.
    EXPECT_EQ(battle().hit_rate, 1);
    // The nearer one dying, the pellet finds the farther.
    near->blood = 0;
    battle().hero_attack_taget(1);
    EXPECT_LT(far->blood, farBlood);
    EXPECT_EQ(battle().hit_rate, 2);
}

TEST_F(BattleManagerTest, ThePiercingPropHurtsEveryMonsterUnderTheAimForOneHit) {
    std::vector<int> props(8, 0);
    // The piercing prop sits at index 3 with id 8, the same slot + 4 rule as in the other prop
    // tests.
    props[3] = 8;
    startBattle(1, RaidKind::Campaign, props);
    frames(1);
    auto a = standing(1, {1000, 260}), b = standing(1, {1000, 250});
    steadyAim();
    for (int y = 250; y < 600; y += 2)
        if (a->isBeShoot({1000, float(y)}) && b->isBeShoot({1000, float(y)})) {
            aimAt({1000, float(y)});
            break;
        }
    const double before = a->blood + b->blood;
    battle().hero_attack_taget(1);
    EXPECT_LT(a->blood, a->m_monsterCF->blood);
    EXPECT_LT(b->blood, b->m_monsterCF->blood);
    EXPECT_LT(a->blood + b->blood, before);
    // Two monsters lost blood to one shot, yet hit_rate rose by 1: it counts shots that hit, not
    // monsters struck.
    EXPECT_EQ(battle().hit_rate, 1);
}

TEST_F(BattleManagerTest, AMissLeavesAPuffByWhatLiesUnderTheAimAndHitsNothing) {
    startBattle(1);
    steadyAim();
    // Far from any monster: hits stay 0 whatever the ground.
    struct Case {
        int barrier;
    };
    for (int barrier : {GameFireSence::kOpen, GameFireSence::kFloor, GameFireSence::kSky}) {
        const auto& grid = scene().m_blockmap;
        const eng::Size tile = scene().map_barrier->tileSize(), px = scene().map_barrier->pixelSize();
        std::optional<eng::Vec2> p;
        // Row 0 of the grid is the top of the map while y grows upwards, so the row is turned
        // over, and the added 0.5 aims at the middle of a tile. On a map 600 high with tiles 20
        // high, row 0 gives y = 590 and row 29 gives y = 10.
        for (size_t r = 0; r < grid.size() && !p; ++r)
            for (size_t c = 0; c < grid[r].size() && !p; ++c)
                if (grid[r][c] == barrier) p = eng::Vec2(float((c + 0.5) * tile.width), float(px.height - (r + 0.5) * tile.height));
        ASSERT_TRUE(p);
        aimAt(*p);
        const size_t before = scene().sence->getChildrenCount();
        battle().hero_attack_taget(1);
        // A puff is one new child of the scene's node. Open ground and floor get one and the sky
        // gets none, so the child count before and after is enough to tell them apart.
        EXPECT_EQ(scene().sence->getChildrenCount(), before + (barrier == GameFireSence::kSky ? 0 : 1)) << barrier;
    }
    EXPECT_EQ(battle().hit_rate, 0);
}

TEST_F(BattleManagerTest, TenHeadshotsInARowRaiseTheDamageFromTheNextHitAndTheStreakEndsAfterFiveSeconds) {
    startBattle(1);
    frames(1);
    auto z = standing(1, {900, 200});
    // The monster must outlive eleven headshots, since a dead one is passed over and the streak
    // would stop growing.
    z->blood = 1e9;
    steadyAim();
    auto head = pointOn(*z, true);
    ASSERT_TRUE(head);
    aimAt(*head);
    hud().hold = true;
    frames(1);
    hud().hold = false;
    EXPECT_EQ(battle().combo_num, 1) << "the held button's shot was a headshot";
    // The gun's damage per headshot, without and with the bonus.
    const double perHead = battle().get_hero()->harm * battle().get_hero()->headshotDamageValue * z->m_monsterCF->headDefenseValue;
    // Crit is set after the button's shot, whose damage is not measured, and before the hits
    // compared with EXPECT_DOUBLE_EQ, which need one exact value.
    battle().get_hero()->Crit = -1;
    // A hit is priced with the streak as it stood before it. The tenth headshot finds a streak of
    // 9 and deals plain damage, then lifts the bonus to 20, and the eleventh deals 1.2 times as
    // much.
    for (int i = 2; i <= 10; ++i) {
        const double before = z->blood;
        battle().hero_attack_taget(1);
        EXPECT_DOUBLE_EQ(before - z->blood, perHead) << "headshot " << i << " deals the bonus it found";
    }
    EXPECT_EQ(battle().getComboHarm(), 20);
    double before = z->blood;
    battle().hero_attack_taget(1);
    EXPECT_DOUBLE_EQ(before - z->blood, perHead * 1.2);
    EXPECT_EQ(battle().combo_num_all, 11);
    EXPECT_EQ(battle().combo_num_max, 11);
    // The HUD's copy of the streak is brought up to date by running frames, not by the shot
    // itself, so it is read only after a few of them.
    frames(3);
    EXPECT_EQ(hud().comboStreak, 11);
    EXPECT_EQ(hud().comboBonus, 20);
    // A hundred ticks of 0.05 s keep it; the next ends it.
    seconds(4.9);
    EXPECT_EQ(hud().comboStreak, 11);
    // The streak ends on the 101st tick, at 5.05 s. The three frames and 4.9 s before stay short
    // of that, and this further 0.2 s brings the total past 5.1 s. The maximum outlives the
    // streak.
    seconds(0.2);
    EXPECT_EQ(hud().comboStreak, 0);
    EXPECT_EQ(battle().getComboHarm(), 0);
    EXPECT_EQ(battle().combo_num_max, 11);
}

TEST_F(BattleManagerTest, TheComboBonusFollowsItsThresholds) {
    struct Case {
        int streak, bonus;
    };
    // The bonus is a step function of the streak, with steps at 10, 20, 40, 60, 80 and 100. Pairs
    // such as 9 and 10 or 99 and 100 stand on both sides of a step, and 250 shows that nothing is
    // added beyond the last one.
    for (Case c : {Case{1, 0}, Case{9, 0}, Case{10, 20}, Case{19, 20}, Case{20, 25}, Case{40, 30}, Case{59, 30},
                   Case{60, 35}, Case{80, 40}, Case{99, 40}, Case{100, 60}, Case{250, 60}})
        EXPECT_EQ(GameSenceManager::comboBonus(c.streak), c.bonus) << c.streak;
}

TEST_F(BattleManagerTest, ABlowGoesToAStandingPartnerThenTheArmourWholeThenTheHitPoints) {
    struct Case {
        int partner;        // 0 none
        double partnerBlood;
        double armour, blow;
        double partnerAfter, armourAfter, hpAfter;
        bool hurtEffect;
    };
    const int cover = 3;  // the partner whose skill takes a fifth off a blow
    ASSERT_EQ(data_partnerConfigs().find(cover)->skillType, 2);
    const double k = data_partnerConfigs().find(cover)->skillValue;
    // Whatever takes a blow takes all of it, and nothing spills over. A partner with 20 left stops
    // a blow of 30 and the armour keeps its 50; armour of 5 stops a blow of 10 and the hit points
    // stay at 100. The hurt effect shows when armour or hit points are struck, not when the
    // partner is. The covering partner weakens blows even with no blood: with a fifth off, k is
    // 0.8 and a blow of 10 leaves 92.
    for (Case c : {Case{1, 20, 50, 30, 0, 50, 100, false}, Case{1, 50, 50, 30, 20, 50, 100, false},
                   Case{0, 0, 5, 10, 0, 0, 100, true}, Case{0, 0, 0, 10, 0, 0, 90, true},
                   Case{0, 0, 0, 150, 0, 0, 0, true}, Case{cover, 0, 0, 10, 0, 0, 100 - 10 * k, true},
                   Case{cover, 0, 3, 10, 0, 0, 100, true}}) {
        user().setMercenaryData({1, 1, 1, 1, 1});
        user().setMercenaryIndex(c.partner);
        startBattle(1);
        // The partner's blood can be set only once the battle has started, because the battle is
        // what provides the partner.
        if (c.partner) battle().mercenary()->blood = c.partnerBlood;
        scene().armor = c.armour;
        journal.clear();
        battle().Attack_hero(c.blow);
        if (c.partner) {
            EXPECT_DOUBLE_EQ(battle().mercenary()->blood, c.partnerAfter);
        }
        EXPECT_DOUBLE_EQ(scene().armor, c.armourAfter);
        EXPECT_DOUBLE_EQ(scene().fubenHp, c.hpAfter);
        EXPECT_EQ(hud().count("hurt"), c.hurtEffect ? 1u : 0u);
        battle().gameOut();
    }
}

TEST_F(BattleManagerTest, AThrowersMissileShotDownPaysNothingAndOneThatLandsStrikesOnce) {
    // The monster is picked by its traits and not by an id, so the test follows the design table.
    // An answer of 0 means that no row fits.
    const int thrower = monsterWhere([](const MonsterConfig& m) { return m.attackType == 2 && m.moveRule.amplitude == 0; });
    ASSERT_NE(thrower, 0);
    level(910, {});
    startBattle(910);
    // With armour left, the landing missile would be absorbed whole and the hit points checked
    // further down would not move.
    scene().armor = 0;
    frames(1);
    auto z = spawn(thrower, {1000, 380}, {1000, 200});
    // It throws on its attack period once it has settled on its own spot.
    while (field<Projectile>().empty() && scene().m_fubenTime < 30) frames(1);
    // The waits are capped by battle time (30, 60 and 80 s), so a thrower that does not throw
    // fails this check and does not hang the run.
    ASSERT_EQ(field<Projectile>().size(), 1u);
    EXPECT_EQ(z->m_position.x, 1000);
    EXPECT_EQ(z->m_position.y, 380) << "a thrower never moves";
    auto missile = field<Projectile>()[0];
    EXPECT_FALSE(missile->run_in_or_out);
    EXPECT_EQ(missile->m_armature->getLocalZOrder(), 10);
    frames(5);
    // Shot down: it dies without a kill or a reward.
    missile->Hurt(eng::Vec2(missile->m_position.x, missile->m_position.y), battle().get_hero().get());
    EXPECT_EQ(missile->m_state, action_config::STATE_DIE);
    EXPECT_EQ(battle().get_destroy_monster_num(), 0);
    EXPECT_EQ(battle().getRewardDollar(), 0);
    // A missile shot down enters its dying state at once but stays in the field until its end has
    // played, so its removal is checked after a delay.
    seconds(0.6);
    EXPECT_EQ(field<Projectile>().size(), 0u);
    // The next one lands: the thrower's harm, once.
    journal.clear();
    while (field<Projectile>().empty() && scene().m_fubenTime < 60) frames(1);
    ASSERT_EQ(field<Projectile>().size(), 1u);
    auto second = field<Projectile>()[0];
    while (second->m_state != action_config::STATE_DIE && scene().m_fubenTime < 80) frames(1);
    EXPECT_DOUBLE_EQ(scene().fubenHp, 100 - findMonster(thrower)->harm);
    // The dying missile is given time to finish before the effects are counted. A second strike
    // during that time would make the count 2.
    seconds(0.6);
    EXPECT_EQ(hud().count("hurt"), 1u);
}

TEST_F(BattleManagerTest, AGrenadeClearsTheFieldPayingMonstersAndTargetsButNotMissiles) {
    level(911, {});
    startBattle(911);
    frames(1);
    spawn(1, {900, 400}, {900, 100});
    spawn(2, {1100, 400}, {1100, 100});
    battle().monster_Projectile(*field<Zombie>()[0], {900, 420});
    frames(2);
    battle().boom();
    // The missile goes with the rest, as the empty field shows later, but it adds neither to the
    // kills nor to the pay: both sums cover the two monsters alone.
    EXPECT_EQ(battle().get_destroy_monster_num(), 2);
    EXPECT_DOUBLE_EQ(battle().deathRrewardDollar, findMonster(1)->deathRrewardDollar + findMonster(2)->deathRrewardDollar);
    EXPECT_EQ(sounds("sounds/FightBoom.mp3"), 1u);
    seconds(1.1);
    EXPECT_TRUE(field().empty());
}

TEST_F(BattleManagerTest, AGoldRunnerPaysOnItsHitsAndEscapesAtTheEdgeWithoutAKill) {
    const int runner = monsterWhere([](const MonsterConfig& m) { return m.monsterType == 4 && m.goldMonsterblood > 0; });
    ASSERT_NE(runner, 0);
    const MonsterConfig& r = *findMonster(runner);
    level(912, {});
    startBattle(912);
    frames(1);
    auto z = spawn(runner, {1000, 400}, {1000, 150});
    // A runner gets a single path point, an edge of the scene 100 in from either side, in place of
    // the usual walk to the attack line. The y of 170 is not the 150 asked for at the spawn.
    ASSERT_EQ(z->move_path.size(), 1u);
    const Position edge = z->move_path[0];
    EXPECT_TRUE(edge.x == 100 || edge.x == scene().sence_size.width - 100);
    EXPECT_DOUBLE_EQ(edge.y, 170);
    // Each hit taking the pay step pays once.
    Hero gun;
    // The gun's harm equals one pay step, so a body hit crosses exactly one step and the two hits
    // pay twice.
    gun.harm = r.goldMonsterblood;
    gun.Crit = -1;
    gun.headshotDamageValue = 2;
    frames(1);
    auto body = pointOn(*z, false);
    ASSERT_TRUE(body);
    z->Hurt(*body, &gun);
    EXPECT_DOUBLE_EQ(battle().deathRrewardDollar, r.goldMonsterDollar);
    EXPECT_EQ(z->gold_reward_indext, 2);
    z->Hurt(*body, &gun);
    EXPECT_DOUBLE_EQ(battle().deathRrewardDollar, 2 * r.goldMonsterDollar);
    // Then it runs off: gone, no kill, no more pay.
    for (int i = 0; i < 60 * 60 && !field().empty(); ++i) frames(1);
    // The wait is capped at 3600 frames, so a runner that stays on the field fails here.
    EXPECT_TRUE(field().empty());
    EXPECT_EQ(battle().get_destroy_monster_num(), 0);
    EXPECT_DOUBLE_EQ(battle().deathRrewardDollar, 2 * r.goldMonsterDollar);
}

TEST_F(BattleManagerTest, FiveGrenadesKillABossAndItBacksOffAfterEachBlow) {
    const int boss = monsterWhere([](const MonsterConfig& m) { return m.boss == 1; });
    ASSERT_NE(boss, 0);
    level(913, {});
    startBattle(913);
    frames(1);
    auto z = spawn(boss, {1000, 400}, {1000, 150});
    EXPECT_EQ(z->m_monsterCF->moveRule.amplitude, 200);
    // After a blow: back 100 to 200 within 300 of the middle, then to the attack line within 100.
    z->set_position(1000, 150);
    // The old path is emptied so that the two points found below come from the Attack_end event
    // alone.
    z->move_path.clear();
    z->FrameEvent("Attack_end");
    ASSERT_EQ(z->move_path.size(), 2u);
    const double mid = scene().sence_size.width / 2;
    EXPECT_LE(std::abs(z->move_path[0].x - mid), 300);
    // The boss stands at y 150, so backing off by 100 to 200 puts the first point between 250 and
    // 350.
    EXPECT_GE(z->move_path[0].y, 250);
    EXPECT_LE(z->move_path[0].y, 350);
    EXPECT_LE(std::abs(z->move_path[1].x - mid), 100);
    EXPECT_DOUBLE_EQ(z->move_path[1].y, 150);
    for (int i = 1; i <= 4; ++i) {
        battle().boom();
        // A grenade takes a fifth of the boss's full blood, not of what is left: from 1000 it
        // would go 800, 600, 400, 200. Taking 0.2 of what is left would never end it.
        EXPECT_DOUBLE_EQ(z->blood, z->m_monsterCF->blood * (1 - 0.2 * i)) << i;
    }
    battle().boom();
    // Five subtractions of a fifth need not reach exactly 0 in floating point, hence the small
    // tolerance.
    EXPECT_LE(z->blood, 1e-9);
    EXPECT_EQ(battle().get_destroy_monster_num(), 1);
}

TEST_F(BattleManagerTest, DropsGoToTheRewardsListAndAGiftWaitsForItsClaim) {
    startBattle(1);
    battle().Destroy_monster_Item_reward(53, 5);
    battle().Destroy_monster_Item_reward(102, 7);
    battle().Destroy_monster_Item_reward(0, 1);
    // Item 53 is listed at once, while 102 and 0 leave no entry and open no popup.
    EXPECT_EQ(scene().getRawer(), (RewardList{{53, 53, 5}}));
    EXPECT_FALSE(ui().get_win_status("buyView"));
    battle().Destroy_monster_Item_reward(101, 500);
    auto popup = ui().find_window_as<DlgBuyPro>("buyView");
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->TabelPro.size(), 2u);
    EXPECT_EQ(*popup->TabelPro[0].String, findItem(101)->itemName + " x500");
    EXPECT_EQ(*popup->TabelPro[1].String, "居然捡到一个礼包!人品爆发!");
    EXPECT_TRUE(battle().timer->isIdle()) << "the popup paused the battle";
    popup->pressLeft();
    EXPECT_FALSE(battle().timer->isIdle());
    EXPECT_EQ(scene().getRawer(), (RewardList{{53, 53, 5}, {101, 101, 500}}));
    // A closed popup loses its gift; the battle resumes either way.
    battle().Destroy_monster_Item_reward(103, 2);
    frames(50);
    ui().find_window_as<DlgBuyPro>("buyView")->pressClose();
    EXPECT_FALSE(battle().timer->isIdle());
    EXPECT_EQ(scene().getRawer().size(), 2u);
    // Drops stay in the battle's own list until it ends; ending it is what moves the claimed ones
    // to the player's table, and the gift of the closed popup is not among them.
    battle().gameOut(0);
    EXPECT_EQ(GameDataManager::instance().propTable, (RewardList{{53, 53, 5}, {101, 101, 500}}));
}

TEST_F(BattleManagerTest, AGiftFoundUnderTheTutorialsOverlayOpensOnceTheOverlayCloses) {
    startBattle(1);
    ui().setshow_window("guide", data_newHandConfigs().find(7));
    ASSERT_TRUE(ui().get_win_status("guide"));
    // Both gifts arrive while the overlay is up and have to wait. They are shown one at a time in
    // the order found, the second only after the first is claimed.
    battle().Destroy_monster_Item_reward(101, 500);
    battle().Destroy_monster_Item_reward(103, 2);
    frames(30);
    EXPECT_FALSE(ui().get_win_status("buyView")) << "the popup would stand over the overlay's hint";
    ui().hide_window("guide");
    frames(2);
    auto popup = ui().find_window_as<DlgBuyPro>("buyView");
    ASSERT_TRUE(popup && ui().get_win_status("buyView"));
    EXPECT_EQ(*popup->TabelPro[0].String, findItem(101)->itemName + " x500");
    popup->pressLeft();
    frames(2);
    ASSERT_TRUE(ui().get_win_status("buyView")) << "the second gift follows";
    EXPECT_EQ(*popup->TabelPro[0].String, findItem(103)->itemName + " x2");
    popup->pressLeft();
    EXPECT_EQ(scene().getRawer(), (RewardList{{101, 101, 500}, {103, 103, 2}}));
}

TEST_F(BattleManagerTest, PausesDoNotNestAndNodeActionsFinishDuringThem) {
    level(914, {});
    startBattle(914);
    frames(1);
    auto dying = spawn(1, {900, 400}, {900, 100});
    auto walker = spawn(1, {1100, 400}, {1100, 100});
    frames(30);
    // Without a point or a gun the blow kills outright, which leaves one monster fading out and
    // one still walking when the pause begins.
    dying->Hurt(std::nullopt, nullptr);
    battle().gamePuse();
    // The second pause changes nothing: the HUD hears of one pause, and a single gameContinue sets
    // all three timers going again.
    battle().gamePusefun();
    EXPECT_TRUE(battle().timer->isIdle());
    EXPECT_TRUE(scene().timer->isIdle());
    // The position is copied, because the monster's own m_position moves on once the battle
    // resumes.
    const Position held{walker->m_position.x, walker->m_position.y};
    auto at = [&] { return Position{walker->m_position.x, walker->m_position.y}; };
    seconds(1.2);
    EXPECT_EQ(at(), held) << "paused monsters stand";
    EXPECT_EQ(field().size(), 1u) << "the death fade ran on during the pause";
    EXPECT_EQ(hud().count("hud pause"), 1u);
    battle().gameContinue();
    EXPECT_FALSE(battle().timer->isIdle());
    EXPECT_FALSE(battle().timerCombo->isIdle());
    EXPECT_FALSE(scene().timer->isIdle());
    frames(2);
    EXPECT_NE(at(), held);
    EXPECT_EQ(hud().count("hud goon"), 1u);
}

}  // namespace
