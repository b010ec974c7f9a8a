// The battle HUD "CGame" over a real battle: its controls (fire, reload,
// ammunition, grenade, medkit, cool-down), its gauges and clock, the end
// banner, its 0.5 s tick with pause and resume, and what its show loads and
// its hide saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "../../BattleFixture.hpp"
#include "UI/Dlg/DlgGame.hpp"
#include "UI/Dlg/DlgPromptBox.hpp"
#include "UI/LogServerManager.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_raid_JConfig.hpp"
#include "utils/Utils.hpp"

namespace {

// A briefing that answers which gun the battle lends.
class LendingBriefing : public Dlgbase, public BriefingCalls {
public:
    // The returned lambda keeps the address, not the value, and every LendingBriefing made by it
    // reads the gun through that address. The caller's int must therefore live as long as the
    // window may be asked, and changing it later changes the answer.
    static GameUIManager::Factory factory(int* gun) {
        return [gun](const WindowSpec& row) {
            auto d = std::make_shared<LendingBriefing>();
            d->buildView(row);
            d->gun = gun;
            return d;
        };
    }
    void showTask() override {}
    // Dereferences without a check: the pointer is null until the factory sets it after buildView,
    // so make these windows through the factory.
    int getFreeGun() const override { return *gun; }
    int* gun = nullptr;
};

// Puts the real HUD, DlgGame, under the name "CGame" and gives gun 1 fixed supplies, on which the
// numbers expected below rest. A test first changes the saved data or the level tables, then
// starts a battle, because the HUD takes its own copies when it is shown; after that the test
// drives those copies, the battle and the clock directly.
class DlgGameTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        ui().registerClass("CGame", DlgGame::create);
        auto& u = user();
        // Stock and heat are indexed by gun id minus one, so gun 1 owns 45 bullets here. The HUD
        // splits them into a magazine of 20 and a reserve of 25.
        u.setbulletNum({45, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        u.setCooling({30, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        u.setkit(2);
        u.setGrenade(2);
    }
    // Dereferences the lookup's result at once, so call it only when the window exists. Tests also
    // use it after hide_window: hiding leaves the window object findable.
    DlgGame& game() { return *ui().find_window_as<DlgGame>("CGame"); }
    // A level that lasts, with nothing on the field.
    void quietBattle(int winMode = 1, int value = 1000, int id = 200) {
        // Win mode 1 counts kills, and with no wave there is nothing to kill, so the default
        // target of 1000 is not reached and the battle does not end under a test. Mode 2 takes the
        // value as seconds to survive.
        level(id, {}, winMode, value);
        startBattle(id);
        frames(15);  // the window has grown
    }
    std::string text(eng::ui::TextPtr& t) { return t->getString(); }
    void pressFire() {
        const eng::Vec2 c = game().fireButton->convertToWorldSpace(
            {game().fireButton->getContentSize().width / 2, game().fireButton->getContentSize().height / 2});
        // Sends just the start of a touch, at the button's centre. Fire stays held over any frames
        // run afterwards, until releaseFire ends the touch at the same point.
        touchBegan(c.x, c.y);
    }
    void releaseFire() {
        const eng::Vec2 c = game().fireButton->convertToWorldSpace(
            {game().fireButton->getContentSize().width / 2, game().fireButton->getContentSize().height / 2});
        touchEnded(c.x, c.y);
    }
    // Any action running on the button counts, not the pulse alone, so ask only when the button is
    // not sliding or otherwise moving.
    bool pulsing(GUIbuttonPtr& b) { return b->button->getNumberOfRunningActions() > 0; }
    // Matches the whole recorded call, so the sound's path must be exact. The count runs from the
    // last time the test cleared the recorder.
    size_t played(const std::string& sound) {
        return size_t(std::count(audio->calls.begin(), audio->calls.end(), "playEffect " + sound));
    }
};

TEST_F(DlgGameTest, ShowLoadsTheBattleCopiesAndHideSavesThem) {
    quietBattle();
    auto& g = game();
    EXPECT_EQ(g.bulletPack, 20) << "M92F at level 1";
    EXPECT_EQ(g.bullet, 20);
    EXPECT_EQ(g.Bullets, 25);
    EXPECT_EQ(g._Cooling, 30);
    EXPECT_EQ(g.kit, 2);
    EXPECT_EQ(g.Grenade, 2);
    EXPECT_EQ(text(g.magazineLabel), "20");
    EXPECT_EQ(text(g.reserveLabel), "/25");
    // The battle spends from the copies only; the hide writes them back, magazine included.
    g.bullet = 7;
    g.kit = 5;
    g._Cooling = 61.7;
    ui().hide_window("CGame");
    // The 7 left in the magazine plus the untouched reserve of 25.
    EXPECT_EQ(user().getbulletNum()[0], 32);
    // The saved heat is a whole number, so the fraction of 61.7 is cut off, not rounded up.
    EXPECT_EQ(user().getCooling()[0], 61);
    EXPECT_EQ(user().getkit(), 5);
    EXPECT_FALSE(g.getFireBtnIsHold());
}

TEST_F(DlgGameTest, ALoanedGunWritesNoAmmunitionNorHeatAndIgnoresTheHubsCooling) {
    int lent = 3;
    ui().registerClass("CTask", LendingBriefing::factory(&lent));
    ui().create_window("CTask");
    // The saved gun in use is 1 while the briefing lends gun 3. The two differ on purpose, so that
    // a mix-up between the gun in hand and the saved one shows in the numbers.
    user().setUse(1);
    startBattle(data_raid_JConfigs().front().id, RaidKind::Bonus);
    frames(15);
    auto& g = game();
    ASSERT_TRUE(g.loanedGun());
    EXPECT_EQ(battle().get_hero()->ID, 3) << "the lent gun is in hand";
    EXPECT_EQ(g.Bullets, 25) << "the HUD counts the saved gun's ammunition";
    // With a gun of the player's own this would lower the heat from 30 to 10; with a loan it must
    // change nothing.
    g.updateNowGunCool(20);
    EXPECT_EQ(g._Cooling, 30);
    // Values unlike the saved ones, so that a wrong write at the hide would be seen. Ammunition
    // and heat belong to the gun and are dropped with the loan; medkits belong to the player and
    // are saved as usual.
    g.Bullets = 3;
    g._Cooling = 90;
    g.kit = 7;
    ui().hide_window("CGame");
    EXPECT_EQ(user().getbulletNum()[0], 45);
    EXPECT_EQ(user().getCooling()[0], 30);
    EXPECT_EQ(user().getkit(), 7);
}

TEST_F(DlgGameTest, FillingAndEmptyingTheMagazine) {
    quietBattle();
    auto& g = game();
    // The amount moved is capacity minus magazine, limited by the reserve. For 15 of 20 with 3 in
    // reserve the need is 5 but 3 move, giving 18 and 0; for 25 of 20 the need is -5, so 5 go back
    // and the reserve grows from 10 to 15. Magazine plus reserve stays the same in each row.
    struct Case {
        int magazine, capacity, reserve, magazineAfter, reserveAfter;
    } cases[] = {
        {15, 20, 3, 18, 0},   // the need exceeds the reserve
        {0, 20, 45, 20, 25},  // an empty magazine takes a full one
        {0, 20, 7, 7, 0},     // or the whole, smaller reserve
        {25, 20, 10, 20, 15}, // a magazine above its capacity gives the surplus back
        {5, 20, 0, 5, 0},     // nothing to fill from
    };
    for (const Case& c : cases) {
        g.bullet = c.magazine;
        g.bulletPack = c.capacity;
        g.Bullets = c.reserve;
        g.inBullet();
        EXPECT_EQ(g.bullet, c.magazineAfter) << c.magazine << "/" << c.reserve;
        EXPECT_EQ(g.Bullets, c.reserveAfter) << c.magazine << "/" << c.reserve;
    }
    g.bullet = 6;
    g.Bullets = 4;
    // Emptying is the reverse move: all 6 go back onto the 4 in reserve, whatever the capacity.
    g.outBullet();
    EXPECT_EQ(g.bullet, 0);
    EXPECT_EQ(g.Bullets, 10);
}

TEST_F(DlgGameTest, SwitchingGunsKeepsEachGunsStock) {
    auto& u = user();
    u.setLock({1, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    u.setScendGunLock({1, 2});
    u.setbulletNum({115, 50, 0, 0, 0, 0, 0, 0, 0, 0});
    quietBattle();
    auto& g = game();
    EXPECT_TRUE(g.gunButton->button->isVisible());
    // Moves five bullets from the magazine to the reserve compared with a fresh load of 20 and 95.
    // The total stays 115, but the split is now one that a plain refill would not give, which the
    // switch back relies on below.
    g.bullet = 15;
    g.Bullets = 100;
    tapWidget("CGame", "Button_gun");
    EXPECT_EQ(u.getbulletNum()[0], 115) << "the gun leaving the hand keeps its whole stock";
    EXPECT_EQ(u.getUse(), 2);
    EXPECT_EQ(battle().get_hero()->ID, 2);
    EXPECT_EQ(g.bulletPack, 30);
    EXPECT_EQ(g.bullet, 30) << "the first switch gives a full magazine";
    // Gun 2 owns 50: 30 fill its magazine and 20 remain.
    EXPECT_EQ(g.Bullets, 20);
    tapWidget("CGame", "Button_gun");
    EXPECT_EQ(u.getbulletNum()[1], 50);
    EXPECT_EQ(u.getUse(), 1);
    // A reload from the saved total of 115 would give 20 and 95, so 15 and 100 prove that the
    // magazine is remembered for each gun during the battle.
    EXPECT_EQ(g.bullet, 15) << "back to the magazine it left with";
    EXPECT_EQ(g.Bullets, 100);
}

TEST_F(DlgGameTest, AnEmptyFirstSlotMakesTheSecondGunTheGunInUse) {
    auto& u = user();
    u.setLock({1, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    // Slot 0 holds no gun. The HUD then makes gun 2 the gun in use and hides the switch button, as
    // there is nothing to switch to; its 40 bullets split into 30 and 10.
    u.setScendGunLock({0, 2});
    u.setbulletNum({0, 40, 0, 0, 0, 0, 0, 0, 0, 0});
    quietBattle();
    EXPECT_EQ(u.getUse(), 2);
    EXPECT_FALSE(game().gunButton->button->isVisible());
    EXPECT_EQ(game().bullet, 30);
    EXPECT_EQ(game().Bullets, 10);
}

TEST_F(DlgGameTest, HoldingFireShootsAndReleasingStops) {
    quietBattle();
    pressFire();
    EXPECT_TRUE(game().getFireBtnIsHold());
    seconds(1);
    const int shots = battle().fire_all_indest;
    EXPECT_GT(shots, 2) << "M92F fires every 12 frames";
    // Each shot takes one bullet, and the second is too short to empty the magazine, so no reload
    // disturbs the sum.
    EXPECT_EQ(game().bullet, 20 - shots);
    releaseFire();
    EXPECT_FALSE(game().getFireBtnIsHold());
    EXPECT_TRUE(game().getFireFirst());
    EXPECT_EQ(scene().m_hero->state, "STAND");
    // Time has to pass after the release: a trigger still held inside the battle would show as
    // further shots here.
    seconds(1);
    EXPECT_EQ(battle().fire_all_indest, shots);
}

TEST_F(DlgGameTest, TheSpaceBarHoldsFireLikeTheButtonButNotUnderTheEndBanner) {
    quietBattle();
    auto& keys = eng::director().getEventDispatcher();
    keys.dispatchKey(eng::KeyCode::Space, true);
    EXPECT_TRUE(game().getFireBtnIsHold());
    seconds(1);
    const int shots = battle().fire_all_indest;
    EXPECT_GT(shots, 2);
    keys.dispatchKey(eng::KeyCode::Space, false);
    EXPECT_FALSE(game().getFireBtnIsHold());
    EXPECT_TRUE(game().getFireFirst());
    seconds(1);
    EXPECT_EQ(battle().fire_all_indest, shots);
    // Other keys do nothing; under the end banner the key is ignored like a touch.
    keys.dispatchKey(eng::KeyCode::Menu, true);
    EXPECT_FALSE(game().getFireBtnIsHold());
    // The end callback is empty because only the banner's hold on input matters; the battle itself
    // is not ended.
    game().gameEndrunAction(1, [] {});
    keys.dispatchKey(eng::KeyCode::Space, true);
    EXPECT_FALSE(game().getFireBtnIsHold());
}

TEST_F(DlgGameTest, ReloadRunsItsAnimationFillsAtTheEndAndBlocksFire) {
    quietBattle();
    auto& g = game();
    // Drops the sounds of the start, so that the counts below belong to this test's reloads.
    audio->calls.clear();
    EXPECT_FALSE(g.reload()) << "a full magazine";
    EXPECT_EQ(played("sounds/reloadSound.mp3"), 0u);
    g.bullet = 4;
    tapWidget("CGame", "Button_change");
    EXPECT_TRUE(g.getchangbuttle());
    EXPECT_TRUE(g.reloadArmature->isVisible());
    EXPECT_EQ(played("sounds/reloadSound.mp3"), 1u);
    EXPECT_FALSE(g.reload()) << "a reload under way";
    // The touch is kept down through the reload. Nothing is fired during it, yet shooting starts
    // by itself once the magazine is filled, without a second press.
    pressFire();
    seconds(1);
    EXPECT_EQ(battle().fire_all_indest, 0) << "no shot while reloading";
    EXPECT_EQ(g.bullet, 4);
    seconds(1);  // M92F reloads in 1.7 s
    EXPECT_FALSE(g.getchangbuttle());
    EXPECT_FALSE(g.reloadArmature->isVisible());
    EXPECT_GT(battle().fire_all_indest, 0);
    // Filling brought the magazine from 4 to 20 out of the reserve, and every shot since took one,
    // so the two add up to 20 however many were fired.
    EXPECT_EQ(g.bullet + battle().fire_all_indest, 20);
}

TEST_F(DlgGameTest, AReloadTimeOfZeroFillsAtOnce) {
    quietBattle();
    // Changed on the gun in hand after the start, since the reload reads its time from there. With
    // 0 the fill is done inside the call, so the reloading flag is already down when it returns.
    battle().get_hero()->bulletPackChangeTime = 0;
    game().bullet = 3;
    EXPECT_TRUE(game().reload());
    EXPECT_EQ(game().bullet, 20);
    EXPECT_FALSE(game().getchangbuttle());
}

TEST_F(DlgGameTest, ReloadWithAnEmptyReserveBuysAMagazine) {
    quietBattle();
    auto& g = game();
    const int64_t money = user().getMoney();
    g.Bullets = 0;
    // With a full magazine the bought 20 bullets stay in the reserve and no reload starts, so both
    // can be checked apart from the last case, where the empty magazine sets a reload going.
    g.bullet = 20;
    tapWidget("CGame", "Button_change");
    EXPECT_EQ(user().getMoney(), money - 50);
    EXPECT_EQ(g.Bullets, 20);
    EXPECT_EQ(text(g.bulletPriceLabel), "-50");
    EXPECT_FALSE(battle().timer->isIdle()) << "the battle resumed";
    // Too few dollars: nothing bought, the battle goes on.
    user().setMoney(10);
    g.Bullets = 0;
    g.FunButtle06();
    EXPECT_EQ(g.Bullets, 0);
    EXPECT_EQ(user().getMoney(), 10);
    EXPECT_FALSE(battle().timer->isIdle());
    // A magazine bought onto an empty one reloads it.
    user().setMoney(1000);
    g.bullet = 0;
    g.FunButtle06();
    EXPECT_TRUE(g.getchangbuttle());
}

// The magazine of a saved gun level is the battle's own reading of it; with
// the magazine and the reserve empty, holding fire buys one magazine at a
// time, and a magazine that holds nothing is neither sold nor charged.
struct GunLevelCase {
    const char* name;
    int lock;                       // the saved level of the M92F
    std::optional<int> rowMagazine;  // the magazine of its stat row at that level, changed
    int capacity;
    int64_t spent;  // dollars after two seconds of fire held
};

// GoogleTest finds this by the argument's type and prints the case's name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const GunLevelCase& c, std::ostream* os) { *os << c.name; }

class MagazineOfAGunLevel : public DlgGameTest, public ::testing::WithParamInterface<GunLevelCase> {};

TEST_P(MagazineOfAGunLevel, BuysOneMagazineAPressAndNoneThatHoldsNothing) {
    const GunLevelCase& c = GetParam();
    auto lock = user().getLock();
    lock[0] = c.lock;
    user().setLock(lock);
    if (c.rowMagazine) {
        GunConfig gun = *findGun(1);
        // Rows start at level 1, so a case that changes the magazine needs a saved level of at
        // least 1 that has a row: level 2 changes index 1. The changed copy must be registered
        // before the battle starts, so that the HUD and the gun in hand read the same row.
        gun.updatePropertyArray[size_t(c.lock - 1)].bulletPack = *c.rowMagazine;
        gunConfig(gun);
    }
    // No stock at all, so the first press finds both magazine and reserve empty and has to buy.
    user().setbulletNum(std::vector<int>(10, 0));
    user().setMoney(100000);
    quietBattle();
    auto& g = game();
    EXPECT_EQ(g.bulletPack, c.capacity);
    EXPECT_EQ(g.bulletPack, battle().get_hero()->bulletPack) << "the HUD and the gun in hand agree";
    pressFire();
    frames(1);
    EXPECT_EQ(user().getMoney(), 100000 - (c.capacity > 0 ? 50 : 0)) << "one magazine at most in the first frame";
    seconds(2);
    releaseFire();
    // A magazine of 20 lasts 240 frames at one shot every 12, longer than the hold, so one
    // purchase covers it.
    EXPECT_EQ(user().getMoney(), 100000 - c.spent);
    // Bullets bought minus bullets fired: 50 spent at 50 each is one magazine, 24 for the top
    // level. With a capacity of 0 both sides are 0, which also shows that nothing was fired.
    EXPECT_EQ(int64_t(g.bullet + g.Bullets), c.spent / 50 * c.capacity - (battle().fire_all_indest));
    tapWidget("CGame", "Button_9");
    // The ammunition button buys even when bullets are left, so the total becomes 100 dollars; a
    // magazine of nothing is again neither sold nor charged.
    EXPECT_EQ(user().getMoney(), 100000 - c.spent - (c.capacity > 0 ? 50 : 0));
}

// The M92F has levels 1 to 4 (magazines 20, 22, 23, 24) and fires every 12 frames.
INSTANTIATE_TEST_SUITE_P(, MagazineOfAGunLevel,
                         ::testing::Values(GunLevelCase{"LevelBeyondItsRowsReadsTheTopLevel", 9, std::nullopt, 24, 50},
                                           GunLevelCase{"NotOwnedReadsTheBaseMagazine", 0, std::nullopt, 20, 50},
                                           GunLevelCase{"AMagazineOfNothingIsNotSold", 2, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<GunLevelCase>& p) { return std::string(p.param.name); });

TEST_F(DlgGameTest, GrenadesAndMedkitsAreUsedOrBought) {
    quietBattle();
    auto& g = game();
    tapWidget("CGame", "Button_grenade");
    EXPECT_EQ(g.Grenade, 1);
    EXPECT_EQ(text(g.grenadeLabel), "1");
    EXPECT_TRUE(LogServerManager::instance().logData_Player().contains("cid_41011")) << "a grenade thrown is reported";

    scene().fubenHp = 30;
    tapWidget("CGame", "Button_Medical");
    EXPECT_EQ(g.kit, 1);
    EXPECT_EQ(scene().fubenHp, 100);
    EXPECT_TRUE(LogServerManager::instance().logData_Player().contains("cid_41012")) << "a medkit used is reported";
    tapWidget("CGame", "Button_Medical");  // also at full hit points
    EXPECT_EQ(g.kit, 0);

    // None left and no gold bricks: nothing opens and the battle goes on.
    user().setGold(0);
    tapWidget("CGame", "Button_Medical");
    EXPECT_EQ(g.kit, 0);
    EXPECT_FALSE(battle().timer->isIdle());
    // With gold bricks the confirm box asks, the battle waiting meanwhile.
    user().setGold(100);
    tapWidget("CGame", "Button_Medical");
    EXPECT_TRUE(battle().timer->isIdle());
    auto box = ui().find_window_as<DlgPromptBox>("CPromptBox");
    ASSERT_TRUE(box);
    // Answers the box directly. The answer takes effect only after a closing wait, hence the
    // second run before the pack of 10 and its price of 34 gold bricks are checked.
    box->out("ok");
    seconds(1);
    EXPECT_EQ(g.kit, 10);
    EXPECT_EQ(user().getGold(), 100 - 34);
    EXPECT_FALSE(battle().timer->isIdle());
    ui().hide_window("CGame");
    EXPECT_EQ(user().getkit(), 10);
    EXPECT_EQ(user().getGrenade(), 1);
}

TEST_F(DlgGameTest, TheCoolDownButtonComesAfterTenUpdatesAndCostsNothing) {
    user().setCooling({60, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    quietBattle();
    auto& g = game();
    auto& cool = *g.coolButton->button;
    // The show's own update and the frames since count; start the count again.
    g.cooltime = 0;
    g.set(100, 0, 0, "0/1");
    EXPECT_FALSE(cool.isVisible());
    for (int i = 0; i < 9; ++i) g.set(100, 0, 0, "0/1");
    EXPECT_FALSE(cool.isVisible()) << "ten updates counted, the eleventh shows it";
    g.set(100, 0, 0, "0/1");
    EXPECT_TRUE(cool.isVisible());
    // tapWidget aims at the button's centre, so let the slide finish first.
    seconds(0.6);  // slid in
    const int64_t money = user().getMoney();
    tapWidget("CGame", "Button_01");
    EXPECT_EQ(g._Cooling, 0);
    // The label still shows a price, 8 times 60, though the money checked next is unchanged.
    EXPECT_EQ(text(g.coolPriceLabel), "-480") << "superheatRepair 8 times heat 60";
    EXPECT_EQ(user().getMoney(), money);
    frames(1);
    EXPECT_FALSE(cool.isVisible());

    // The hub's cooling tick lowers the heat, never below 0.
    g._Cooling = 10;
    g.updateNowGunCool(4);
    EXPECT_EQ(g._Cooling, 6);
    // Taking 40 from 6 stops at 0; at the other end, 150 calls of addCooling stop at 100.
    g.updateNowGunCool(40);
    EXPECT_EQ(g._Cooling, 0);
    for (int i = 0; i < 150; ++i) g.addCooling();
    EXPECT_EQ(g._Cooling, 100);
}

TEST_F(DlgGameTest, GaugesAndClockFollowTheBattle) {
    user().setArmorlevel(2);  // 60 armour points
    quietBattle(2, 65, 201);
    auto& g = game();
    EXPECT_TRUE(g.clockFrame->isVisible());
    EXPECT_FALSE(g.killFrame->isVisible());
    // Minutes and seconds are written without padding: 65 seconds is 1 and 5, not "1:05".
    EXPECT_EQ(text(g.clockLabel), "1:5") << "65 seconds to survive";
    scene().fubenHp = 40;
    scene().armor = 30;
    frames(1);
    EXPECT_FLOAT_EQ(g.hpBar->getPercent(), 40);
    // The bar shows a share of the armour level's full points: 30 of 60 is 50 percent. The same 30
    // is kept in L2 and saved by the hide below.
    EXPECT_FLOAT_EQ(g.armourBar->getPercent(), 50);
    EXPECT_EQ(g.L2, 30);
    // Past its limit a survival clock stays at 0.
    g.set(40, 30, 70, "0/0");
    EXPECT_EQ(text(g.clockLabel), "0");
    ui().hide_window("CGame");
    EXPECT_EQ(user().getArmorHP(), 30);
}

TEST_F(DlgGameTest, AKillLevelShowsTheKillCounter) {
    quietBattle(1, 30, 202);
    EXPECT_FALSE(game().clockFrame->isVisible());
    EXPECT_TRUE(game().killFrame->isVisible());
    EXPECT_EQ(text(game().killLabel), "0/30");
}

TEST_F(DlgGameTest, TheComboFliesItsBannerAtMilestonesOnly) {
    quietBattle();
    battle().gamePusefun();  // the battle's own combo tick stays out of it
    auto& g = game();
    g.setCombo(3, 0, 100);
    EXPECT_TRUE(g.comboPanel->isVisible());
    EXPECT_EQ(g.strfont7, "3");
    EXPECT_FALSE(g.comboBanner->isVisible());
    g.setCombo(10, 20, 100);
    EXPECT_TRUE(g.comboBanner->isVisible());
    seconds(2.1);
    EXPECT_FALSE(g.comboBanner->isVisible());
    EXPECT_TRUE(g.comboBonusLabel->isVisible()) << "the bonus shows after the first milestone";
    // 100 is not a milestone, so the banner stays away even with a higher bonus. A combo of 0 then
    // clears both the panel and the bonus.
    g.setCombo(100, 60, 100);
    EXPECT_FALSE(g.comboBanner->isVisible());
    g.setCombo(0, 0, 0);
    EXPECT_FALSE(g.comboPanel->isVisible());
    EXPECT_FALSE(g.comboBonusLabel->isVisible());
}

TEST_F(DlgGameTest, TheTickPulsesButtonsStopsAtPauseAndRestartsAtContinue) {
    quietBattle();
    auto& g = game();
    scene().fubenHp = 40;
    // Just past one 0.5 s tick, in which the HUD sees the low hit points and starts the medkit
    // button's pulse.
    seconds(0.6);
    EXPECT_TRUE(g.Kitupdate);
    EXPECT_TRUE(pulsing(g.medicalButton));
    const int ticks = g.playebttime;

    tapWidget("CGame", "Button_pause");
    EXPECT_TRUE(g.time->isIdle());
    EXPECT_TRUE(battle().timer->isIdle());
    // Pausing stops the pulse but keeps Kitupdate, which is how continuing knows to start it
    // again.
    EXPECT_FALSE(pulsing(g.medicalButton));
    EXPECT_TRUE(g.Kitupdate) << "the flag stays";
    EXPECT_TRUE(logs->contains("CPause")) << "the pause menu is asked for";
    seconds(2);
    EXPECT_EQ(g.playebttime, ticks);

    if (ui().has_window_class("CPause"))
        tapWidget("CPause", "Button_04");  // the pause menu's continue
    else
        battle().gameContinue();
    EXPECT_FALSE(g.time->isIdle());
    EXPECT_TRUE(pulsing(g.medicalButton));
    // Two ticks of 0.5 s, with a little over so that rounding of frame times cannot lose the
    // second one.
    seconds(1.01);
    EXPECT_EQ(g.playebttime, ticks + 2);
    // A medkit ends its pulse.
    tapWidget("CGame", "Button_Medical");
    EXPECT_FALSE(g.Kitupdate);
    EXPECT_FALSE(pulsing(g.medicalButton));
}

TEST_F(DlgGameTest, TheEndBannerLandsBlocksTouchesAndRunsItsEndOnce) {
    quietBattle();
    int ends = 0;
    game().gameEndrunAction(1, [&] { ++ends; });
    EXPECT_EQ(game().TableList[0]->getString(), "任");
    pressFire();
    EXPECT_FALSE(game().getFireBtnIsHold()) << "the blocker swallows the touch";
    releaseFire();
    // Together with the next step this brackets the end: not yet run at 1.9 s, run by 2.1 s. The
    // later two seconds show that it does not repeat.
    seconds(1.9);
    EXPECT_EQ(ends, 0);
    seconds(0.2);
    EXPECT_EQ(ends, 1);
    std::string word;
    // Each label holds one character of the message, so the words are read by joining them in
    // order.
    for (auto& l : game().TableList) word += l->getString();
    EXPECT_EQ(word, "任务成功");
    seconds(2);
    EXPECT_EQ(ends, 1);
}

TEST_F(DlgGameTest, HideAfterTheBattleDestroyedTheGunInHand) {
    quietBattle();
    pressFire();
    // Destroys the gun in hand while fire is still held, so the hide that follows must release the
    // trigger and save without a hero. The saved 45 come from the HUD's own copies, 20 and 25, as
    // no shot was fired.
    battle().gameOut(std::nullopt);  // a quit tears the battle down first
    EXPECT_EQ(scene().m_hero, nullptr);
    ui().hide_window("CGame");
    EXPECT_FALSE(game().getFireBtnIsHold());
    EXPECT_TRUE(game().time == nullptr);
    EXPECT_EQ(user().getbulletNum()[0], 45);
}

TEST_F(DlgGameTest, AWonBattleEndsThroughTheBannerAndHidesTheHud) {
    // Mode 2 with a value of 2: the battle is won by surviving two seconds.
    level(203, {}, 2, 2);
    startBattle(203);
    // Long enough for the two seconds of survival but short of the banner's end, so the battle is
    // caught while ending. The next three seconds let the banner finish, which hides the HUD and
    // closes the battle.
    seconds(4);
    EXPECT_TRUE(scene().isEnding());
    EXPECT_TRUE(game().endBanner->isVisible());
    seconds(3);
    EXPECT_FALSE(ui().get_win_status("CGame"));
    EXPECT_FALSE(battle().inBattle());
}

}  // namespace
