// The battle scene driven headless: the clock spawning the waves, drag-to-aim
// through touches, the barrier map of a real battlefield, the win rules, the
// end sequence with its one settlement, and the gun and partner it chooses.
#include <gtest/gtest.h>

#include "BattleAutoplay.hpp"
#include "BattleFixture.hpp"
#include "UI/Dlg/DlgTask.hpp"
#include "UI/Dlg/ScreenCalls.hpp"
#include "data/data_gunConfig.hpp"
#include "engine/ui/widgets.hpp"
#include "data/data_globalConfig.hpp"

namespace {

class SceneTest : public BattleFixture {
protected:
    // Works on the live field: each monster whose ID matches adds one, so a monster that has not
    // spawned yet counts as zero.
    size_t monstersOf(int id) {
        size_t n = 0;
        for (auto& m : field()) n += m->ID == id;
        return n;
    }
};

// Each wave pairs a second with eight monster slots, where 0 is an empty slot. Second 2 is listed
// twice here, first with two monsters of ID 2 and then with one of ID 5.
TEST_F(SceneTest, TheClockSpawnsEachListedSecondOnceAndOnlyTheFirstGroupOfARepeatedSecond) {
    level(901, {wave(0, {1, 0, 0, 0, 0, 0, 0, 0}), wave(2, {2, 2, 0, 0, 0, 0, 0, 0}), wave(2, {5, 0, 0, 0, 0, 0, 0, 0})});
    startBattle(901);
    // Second 0 is handled by the first tick, one second after the start.
    seconds(0.98);
    EXPECT_TRUE(field().empty());
    seconds(0.04);
    EXPECT_EQ(monstersOf(1), 1u);
    // A tick handles the current second and then advances the counter, so the tick that handled
    // second 0 leaves 1 behind. Seconds 1 and 2 are therefore handled at about 2 s and 3 s of
    // battle time.
    EXPECT_EQ(scene().m_fubenTime, 1);
    seconds(2);
    EXPECT_EQ(monstersOf(2), 2u);
    EXPECT_EQ(monstersOf(5), 0u) << "the second group of second 2 never spawns";
    // Running on to about 6 s rules out a late spawn of the repeated group. The total stays at
    // three: one monster of ID 1 and two of ID 2.
    seconds(3);
    EXPECT_EQ(field().size(), 3u);
}

// The bad ID sits between two good ones, so the count of two shows that spawning carries on past
// it instead of stopping there. The log entry is the only trace it leaves.
TEST_F(SceneTest, ASlotNamingNoMonsterIsSkippedAndTheRestOfTheGroupSpawns) {
    level(902, {wave(0, {1, 77777, 2, 0, 0, 0, 0, 0})});
    startBattle(902);
    seconds(1.02);
    EXPECT_EQ(field().size(), 2u);
    EXPECT_TRUE(logs->contains("no monster 77777"));
}

TEST_F(SceneTest, MonstersAreBornOnTheFarLineAndStopOnTheNearArc) {
    RaidConfig& r = level(903, {wave(0, {1, 1, 1, 1, 1, 1, 1, 1})});
    startBattle(903);
    // Stopping 0.02 s after the first tick matters: the monsters have barely left their birth
    // points, which is what lets the check below find those points again.
    seconds(1.02);
    ASSERT_EQ(field<Zombie>().size(), 8u);
    for (auto& z : field<Zombie>()) {
        bool born = false, stops = false;
        // Birth and attack points are numbered from 1, so both loops run up to and including the
        // size. The birth point is matched within one unit because the monster may already have
        // taken a step; the attack point is a stored target and must match exactly.
        for (int i = 1; i <= int(r.monsterBorthPoint.size()); ++i) {
            Position b = *r.birthPosition(i);
            born |= std::abs(b.x - z->m_position.x) < 1 && std::abs(b.y - z->m_position.y) < 1;
        }
        for (int j = 1; j <= int(r.firstAttackPoint.size()); ++j) stops |= *r.attackPosition(j) == z->attack_position;
        EXPECT_TRUE(stops);
        EXPECT_TRUE(born) << z->m_position.x << "," << z->m_position.y;
    }
}

TEST_F(SceneTest, DraggingSlidesTheBattlefieldAgainstTheFingerBySensitivityAndStopsAtItsEdges) {
    struct Case {
        int64_t saved;
        float dx, dy;
        float wantDx, wantDy;  // the backdrop's move, before clamping
    };
    // The three cases fit a factor of 1 + saved / 20, applied against the finger: saved 0 gives 1,
    // 60 gives 4 and 100 gives 6. A drag of 10 to the right at 60 thus moves the backdrop by -40,
    // and a drag of -3 at 100 moves it by 18.
    for (Case c : {Case{0, 10, -4, -10, 4}, Case{60, 10, 5, -40, -20}, Case{100, -3, 0, 18, 0}}) {
        user().setSensitivity(c.saved);
        startBattle(1);
        const eng::Vec2 start = scene().sence->getPosition();
        touchBegan(300, 300);
        touchMoved(300 + c.dx, 300 + c.dy);
        eng::Vec2 moved = scene().sence->getPosition();
        EXPECT_FLOAT_EQ(moved.x - start.x, c.wantDx) << c.saved;
        EXPECT_FLOAT_EQ(moved.y - start.y, c.wantDy) << c.saved;
        touchEnded(300 + c.dx, 300 + c.dy);
        // Each case ends its own battle, so the next one measures from a fresh start position and
        // with its own sensitivity.
        battle().gameOut();
    }
    // Far past the edges the scaled backdrop stays flush with the window.
    user().setSensitivity(0);
    startBattle(1);
    const eng::Size win = director().getWinSize(), w = scene().sence_size;
    touchBegan(500, 300);
    touchMoved(-5000, -5000);
    // The backdrop is drawn at 1.5 times its size and positioned by its centre. Its left edge
    // meets the window's left edge when the centre is at half the scaled width; dragging the other
    // way, the right edges meet at the window width minus that half.
    EXPECT_FLOAT_EQ(scene().sence->getPositionX(), 1.5f * w.width / 2);
    EXPECT_FLOAT_EQ(scene().sence->getPositionY(), 1.5f * w.height / 2);
    touchMoved(9000, 9000);
    EXPECT_FLOAT_EQ(scene().sence->getPositionX(), win.width - 1.5f * w.width / 2);
    EXPECT_FLOAT_EQ(scene().sence->getPositionY(), win.height - 1.5f * w.height / 2);
    // The aim point follows: the crosshair sees the backdrop's point under the window centre.
    const eng::Vec2 aim = battle().aimPoint();
    // The backdrop's right edge is flush with the window's, so the window centre lies half a
    // window width inside it on screen. Dividing by the 1.5 scale turns that into a third of the
    // window width in the backdrop's own units, and the same holds for the height.
    EXPECT_FLOAT_EQ(aim.x, w.width - win.width / 3);
    EXPECT_FLOAT_EQ(aim.y, w.height - win.height / 3);
    touchEnded(9000, 9000);
}

TEST_F(SceneTest, ASecondFingerDuringADragDoesNotSteer) {
    user().setSensitivity(0);
    startBattle(1);
    auto& events = director().getEventDispatcher();
    events.dispatchTouch(eng::TouchPhase::Began, 0, {400, 300});
    events.dispatchTouch(eng::TouchPhase::Began, 1, {600, 300});
    // The start is read after both fingers are down, so only the moves are measured. Finger 1
    // travels 50 to the right without effect, then finger 0 goes 10 to the left and the backdrop
    // follows by +10, which shows that the first drag survived the second touch.
    const eng::Vec2 start = scene().sence->getPosition();
    events.dispatchTouch(eng::TouchPhase::Moved, 1, {650, 320});
    EXPECT_EQ(scene().sence->getPosition(), start);
    events.dispatchTouch(eng::TouchPhase::Moved, 0, {390, 300});
    EXPECT_FLOAT_EQ(scene().sence->getPositionX(), start.x + 10);
    events.dispatchTouch(eng::TouchPhase::Ended, 0, {390, 300});
    events.dispatchTouch(eng::TouchPhase::Ended, 1, {650, 320});
}

TEST_F(SceneTest, TheBarrierMapReadsFloorSkyAndOpenGroundAndTakesTheOutsideAsFloor) {
    startBattle(1);
    const auto& grid = scene().m_blockmap;
    ASSERT_FALSE(grid.empty());
    const eng::Size tile = scene().map_barrier->tileSize(), px = scene().map_barrier->pixelSize();
    // A point in the middle of a tile of each kind reads that kind.
    std::set<int> seen;
    for (size_t r = 0; r < grid.size(); ++r)
        for (size_t c = 0; c < grid[r].size(); ++c) {
            // Row 0 of the grid is the top of the map while y grows upwards, so y is flipped
            // against the map height. The half-tile offset keeps the point away from tile borders,
            // where rounding could pick a neighbour.
            const double x = (c + 0.5) * tile.width, y = px.height - (r + 0.5) * tile.height;
            EXPECT_EQ(scene().isInTheBarrier(x, y), grid[r][c]);
            seen.insert(grid[r][c]);
        }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2})) << "map2 has floor, sky and open tiles";
    struct Edge {
        double x, y;
    };
    // The last two points lie on the border itself. An x equal to the width is one column past the
    // last, and through the flip a y of 0 is one row past the last, so both already count as
    // outside.
    for (Edge e : {Edge{-1, 100}, Edge{100, -1}, Edge{px.width + 1, 100}, Edge{100, px.height + 1},
                   Edge{px.width, 500}, Edge{700, 0}})
        EXPECT_EQ(scene().isInTheBarrier(e.x, e.y), GameFireSence::kFloor) << e.x << "," << e.y;
}

TEST_F(SceneTest, AKillCountWinPlaysTheSuccessBannerHidesTheHudAndSettlesOnce) {
    // The two numbers after the waves are the win mode and its value: mode 1 asks for a number of
    // kills, here 3, which is exactly what the single wave supplies.
    level(904, {wave(0, {1, 1, 1, 0, 0, 0, 0, 0})}, 1, 3);
    startBattle(904);
    seconds(1.02);
    battle().boom();  // every monster on the field dies
    EXPECT_EQ(battle().get_destroy_monster_num(), 3);
    seconds(1);
    EXPECT_TRUE(scene().isEnding());
    EXPECT_EQ(hud().count("banner 1"), 1u);
    // The banner plays while the HUD is still up. Hiding the HUD and showing the settlement come
    // about two seconds later, so the order is checked in two steps.
    EXPECT_EQ(hud().count("hide CGame"), 0u);
    seconds(2.1);
    EXPECT_EQ(hud().count("hide CGame"), 1u);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "show CSettlement"), 1);
    // A winLoss of 0 is a win and 1 is a loss; font7 carries the kill count to the settlement.
    EXPECT_EQ(GameDataManager::instance().winLoss, 0);
    EXPECT_DOUBLE_EQ(GameDataManager::instance().font7, 3);
    EXPECT_FALSE(battle().inBattle());
    EXPECT_TRUE(field().empty());
}

TEST_F(SceneTest, ASurvivalLevelIsWonByTheTickHandlingItsLastSecond) {
    // Mode 2 is survival, with 3 as the last second to live through. The tick at 4 s handles
    // second 3, so at 3.98 s the battle is still running, and the counter reads 4 once it is won.
    level(905, {}, 2, 3);
    startBattle(905);
    seconds(3.98);
    EXPECT_FALSE(scene().isEnding());
    seconds(0.04);
    EXPECT_TRUE(scene().isEnding());
    EXPECT_EQ(scene().m_fubenTime, 4);
    seconds(2.1);
    EXPECT_EQ(GameDataManager::instance().winLoss, 0);
    EXPECT_DOUBLE_EQ(GameDataManager::instance().font3, 0) << "no shot";
}

TEST_F(SceneTest, HitPointsAtZeroLoseEvenWhenTheKillTargetIsMetAndOnlyOneSettlementFollows) {
    level(906, {wave(0, {1, 0, 0, 0, 0, 0, 0, 0})}, 1, 1);
    startBattle(906);
    seconds(1.02);
    battle().boom();
    // The kill target and the empty hit points are both in place before the next tick looks at
    // them, so that tick has to choose, and the loss takes precedence.
    scene().fubenHp = 0;
    seconds(1);
    EXPECT_EQ(hud().count("banner 2"), 1u);
    EXPECT_EQ(hud().count("banner 1"), 0u);
    // A resume while the banner lands (the tutorial, a popup) restarts nothing.
    battle().gameContinuefun();
    battle().gameContinue();
    seconds(1);
    EXPECT_EQ(scene().m_fubenTime, 2) << "the clock stays stopped";
    // A contrary result arriving while the ending is already under way must be ignored: winLoss
    // still reads as a loss below, and one settlement is shown.
    scene().gameResult("win");
    seconds(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "show CSettlement"), 1);
    EXPECT_EQ(GameDataManager::instance().winLoss, 1);
    // Nothing after the end settles again.
    battle().gameOut(0);
    seconds(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "show CSettlement"), 1);
}

TEST_F(SceneTest, TheEndlessStageEndsWithThePlayersFallAsAWin) {
    startBattle(9001, RaidKind::Endless);
    scene().fubenHp = 0;
    // One tick is enough, as the hit points are already empty when it runs. The same state that
    // loses the kill-count level above shows the success banner here.
    seconds(1.02);
    EXPECT_EQ(hud().count("banner 1"), 1u);
    seconds(2.1);
    EXPECT_EQ(GameDataManager::instance().winLoss, 0);
}

TEST_F(SceneTest, WithoutAHudTheSettlementStillCountsTheEndingTicksSecond) {
    // With no HUD the end settles at once, inside the tick; the endless pay for
    // whole minutes shows which seconds were handed over.
    auto& gdm = GameDataManager::instance();
    user().setArmorHP(1000000);
    // The checkpoint, the stage's configuration and the eight ready values are set by hand before
    // entering, because the scene is entered directly here and not through startBattle. That is
    // what leaves the battle without a HUD.
    gdm.setCurrentCheckpoint(9001);
    gdm.setGameConfigDate(*findRaid(RaidKind::Endless, 9001), RaidKind::Endless);
    gdm.setReadyDate(std::vector<int>(8, 0));
    scene().enter_sence(9001, RaidKind::Endless);
    ASSERT_EQ(battleHud(), nullptr);
    // At 59.5 s the ticks have handled seconds 0 to 58 and the counter reads 59. The next tick
    // handles second 59, finds no hit points left and settles on the spot.
    seconds(59.5);
    ASSERT_EQ(scene().m_fubenTime, 59);
    scene().fubenHp = 0;
    seconds(1);
    ASSERT_FALSE(battle().inBattle());
    EXPECT_EQ(scene().m_fubenTime, 60);
    const GlobalConfig* rules = data_globalConfigs().find(1);
    ASSERT_NE(rules, nullptr);
    // The minute's pay is owed only if the counter has reached 60 before the settlement reads it.
    // Settling with 59 would count no whole minute and leave out endlessRewardDollar.
    EXPECT_DOUBLE_EQ(gdm.font9, battle().getRewardDollar() + rules->endlessRewardDollar)
        << "the tick handling second 59 ends the first whole minute";
}

TEST_F(SceneTest, QuittingHandsOverNoResultAndClearsEveryCombatant) {
    user().setMercenaryData({1, 0, 0, 0, 0});
    user().setMercenaryIndex(1);
    level(907, {wave(0, {1, 1, 0, 0, 0, 0, 0, 0})});
    startBattle(907);
    seconds(1.02);
    // The armor left in the scene is written back to the user on quitting, so the unusual value 17
    // can be recognised in the saved data afterwards.
    scene().armor = 17;
    battle().gameOut();
    EXPECT_EQ(GameDataManager::instance().winLoss, 1);
    EXPECT_FALSE(scene().m_hero);
    EXPECT_FALSE(scene().Mercenary);
    EXPECT_FALSE(battle().get_hero());
    EXPECT_EQ(battle().mercenary(), nullptr);
    EXPECT_TRUE(GameWorld::armatures().empty());
    EXPECT_FALSE(scene().layer->isVisible());
    EXPECT_EQ(user().getArmorHP(), 17);
    EXPECT_FALSE(battle().timer);
    // The next battle counts its objects from 1 again.
    startBattle(907);
    seconds(1.02);
    // Armatures are keyed by object number, so a first key of 1 shows that the numbering restarted
    // and did not carry on from the previous battle.
    EXPECT_EQ(GameWorld::armatures().begin()->first, 1);
}

// --- the gun and partner a battle takes ----------------------------------------------

class Briefing : public Dlgbase, public BriefingCalls {
public:
    void showTask() override {}
    int getFreeGun() const override { return loan; }
    int loan = 0;
};

TEST_F(SceneTest, TheGunInHandIsTheLoanOrASlotGunElseTheFirstOwnedGunElseGunOne) {
    auto briefing = std::make_shared<Briefing>();
    // The factory hands out the same object each time, so changing loan through the test's own
    // pointer reaches the window the battle asks.
    ui().registerClass("CTask", [briefing](const WindowSpec&) { return briefing; });
    ui().create_window("CTask");
    struct Case {
        int loan;
        std::vector<int> slots;
        std::vector<int> owned;  // guns with a saved level
        int gun, use;
    };
    // In order: a loan beats the slots; 12 is lendable although the saved levels cover only ten
    // guns; 15 is no usable loan, so slot gun 2 is taken. Then empty slot 0 is passed over for 4,
    // and unknown gun 55 for 6. With no slot gun, the first owned gun of 5 and 8 wins, and with
    // nothing owned it is gun 1.
    for (Case c : {Case{3, {2}, {2}, 3, 9}, Case{12, {2, 4}, {2, 4}, 12, 9}, Case{15, {2, 4}, {2, 4}, 2, 2},
                   Case{0, {0, 4}, {4}, 4, 4},
                   Case{0, {55, 6}, {6}, 6, 6}, Case{0, {0}, {5, 8}, 5, 5}, Case{0, {0}, {}, 1, 1}}) {
        briefing->loan = c.loan;
        user().setScendGunLock(c.slots);
        std::vector<int> lock(10, 0);
        for (int g : c.owned) lock[size_t(g - 1)] = 1;
        user().setLock(lock);
        // No case picks gun 9, so a 9 afterwards means the gun in use was left alone, and another
        // number means the battle stored its choice.
        user().setUse(9);
        startBattle(1);
        EXPECT_EQ(battle().get_hero()->ID, c.gun) << "loan " << c.loan;
        EXPECT_EQ(user().getUse(), c.use) << "a loan leaves the gun in use as it was";
        battle().gameOut();
    }
}

TEST_F(SceneTest, EachLendOnlyGunComesToHandFromItsBonusLevelUnderTheNameItsBriefingGives) {
    // The player owns the gun of each kind at a level above its base.
    user().setLock({1, 0, 0, 0, 0, 3, 0, 3, 3, 3});
    user().setScendGunLock({1});
    user().setUse(1);
    struct Case {
        int level, gun;
        const char* name;
        int kind;
        const char* briefing;
    } cases[] = {
        {56, 11, "AAT", 8, "奖励关卡\n可以免费体验 AAT 重型机枪！！"},
        {61, 12, "AK47", 9, "奖励关卡\n可以免费体验 AK47 经典突击步枪！！"},
        {96, 13, "AUG", 6, "奖励关卡\n可以免费体验 AUG 突击步枪！！"},
        {101, 14, "M32", 10, "奖励关卡\n可以免费体验 M32 榴弹枪！！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Play takes the campaign level, while the bonus stage it opens is numbered 1000 higher:
        // 56 leads to checkpoint 1056. The briefing stays open until after the battle, since the
        // loan is read from it.
        ASSERT_TRUE(DlgTask::play(c.level));
        seconds(0.3);
        EXPECT_EQ(GameDataManager::instance().getCurrentCheckpoint(), 1000 + c.level);
        auto* text = dynamic_cast<eng::ui::Text*>(ui().find_widget("CTask", "Label3"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), c.briefing);
        startBattle(1000 + c.level, RaidKind::Bonus);
        const auto& hero = battle().get_hero();
        ASSERT_TRUE(hero);
        EXPECT_EQ(hero->ID, c.gun);
        ASSERT_NE(hero->m_heroCF, nullptr);
        EXPECT_EQ(hero->m_heroCF->name, c.name);
        // The figures and looks of its kind, at the base level: a lent gun is never owned.
        const GunConfig& kind = *findGun(c.kind);
        EXPECT_EQ(hero->m_model, kind.model);
        EXPECT_EQ(hero->harm, kind.harm);
        EXPECT_EQ(hero->bulletPack, kind.bulletPack);
        seconds(2);
        ui().hide_window("CGame");
        battle().gameOut();
        ui().hide_window("CTask");
        EXPECT_EQ(user().getUse(), 1) << "the gun in use stays the player's own";
        EXPECT_EQ(user().getLock(), (std::vector<int>{1, 0, 0, 0, 0, 3, 0, 3, 3, 3})) << "nothing is saved as owned";
    }
}

TEST_F(SceneTest, APartnerNotHiredOrWithoutALevelRowStaysHome) {
    struct Case {
        std::vector<int> levels;
        int index;
        bool fights;
    };
    // Partners are numbered from 1 and each has a level at index - 1, where 0 means not hired.
    // Only partner 2 at level 2 fights; the others fail on level 0, on an index past the five
    // entries, on a level 9 that has no row, and on index 0, which selects nobody even when all
    // are hired.
    for (Case c : {Case{{0, 2, 0, 0, 0}, 2, true}, Case{{0, 2, 0, 0, 0}, 1, false}, Case{{0, 2, 0, 0, 0}, 7, false},
                   Case{{0, 9, 0, 0, 0}, 2, false}, Case{{1, 1, 1, 1, 1}, 0, false}}) {
        user().setMercenaryData(c.levels);
        user().setMercenaryIndex(c.index);
        startBattle(1);
        EXPECT_EQ(scene().Mercenary != nullptr, c.fights) << c.index;
        EXPECT_EQ(battle().mercenary() != nullptr, c.fights);
        battle().gameOut();
    }
}

TEST_F(SceneTest, TheHealingPartnerHealsEveryTickAfterItsFallAndTheNextBattleWithoutItDoesNot) {
    const int healer = 2;
    ASSERT_EQ(data_partnerConfigs().find(healer)->skillType, 1);
    const double perTick = data_partnerConfigs().find(healer)->skillValue;
    user().setMercenaryData({0, 1, 0, 0, 0});
    user().setMercenaryIndex(healer);
    // A level without waves has no monsters to do damage, so a change in hit points can come only
    // from the healing.
    level(908, {});
    startBattle(908);
    // The partner is struck down before the first tick, so all three heals counted below happen
    // after its fall.
    battle().mercenary()->beAttack(100000);
    scene().fubenHp = 50;
    seconds(3.02);
    EXPECT_NEAR(scene().fubenHp, 50 + 3 * perTick, 1e-9);
    // Starting just below the maximum shows the cap: the next heal would pass 100 and is cut to
    // exactly 100.
    scene().fubenHp = 99.95;
    seconds(1);
    EXPECT_DOUBLE_EQ(scene().fubenHp, 100);
    battle().gameOut();
    user().setMercenaryIndex(0);
    startBattle(908);
    scene().fubenHp = 50;
    seconds(2.02);
    EXPECT_DOUBLE_EQ(scene().fubenHp, 50);
}

TEST_F(SceneTest, TheGrenadeShakesTheBattlefieldAndItComesBackWhereItWas) {
    startBattle(1);
    const eng::Vec2 start = scene().sence->getPosition();
    scene().BoomEff();
    // A tenth of a second lands in the middle of the shake, and by 0.4 s it is over. The return is
    // compared with a small tolerance because the position is moved away and back in floating
    // point.
    seconds(0.1);
    EXPECT_NE(scene().sence->getPosition(), start);
    seconds(0.3);
    EXPECT_NEAR(scene().sence->getPositionX(), start.x, 1e-3);
    EXPECT_NEAR(scene().sence->getPositionY(), start.y, 1e-3);
}

}  // namespace

namespace {

TEST_F(SceneTest, TheFirstCampaignLevelPlayedWithFireHeldIsWonAndSettled) {
    startBattle(1);
    int frames = 0;
    // The limit of 7200 frames is two minutes at 60 frames a second, and it keeps a battle that
    // never finishes from hanging the test. Aim and trigger are renewed before every frame so that
    // the shots follow moving monsters.
    while (battle().inBattle() && frames < 60 * 120) {
        battleAutoplay::aimAndHold(hud());
        // The local counter hides the fixture's method of the same name, so the call needs this->.
        this->frames(1);
        ++frames;
    }
    ASSERT_FALSE(battle().inBattle()) << "the level ended within two minutes";
    auto& gdm = GameDataManager::instance();
    EXPECT_EQ(gdm.winLoss, 0);
    // Kills may exceed the target, as several monsters can fall before the win is noticed, hence
    // the lower bound. font3 holds the shots and font4 the hits.
    EXPECT_GE(gdm.font7, findRaid(RaidKind::Campaign, 1)->winModeValue);
    EXPECT_GT(gdm.font3, 0);
    EXPECT_GE(gdm.font4, gdm.font7) << "every kill took a hit";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "show CSettlement"), 1);
}

}  // namespace
