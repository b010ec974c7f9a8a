// What a battle leaves behind when it ends, with the game's own HUD, pause
// menu, popups and result screen: the popups it opened close unanswered
// however it ends, a popup acts only for its own battle, and what was bought
// or used in it is in the store when the program ends during it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "BattleEndFixture.hpp"
#include "UI/Dlg/DlgBuyPro.hpp"
#include "UI/Dlg/DlgGame.hpp"
#include "UI/Dlg/DlgPromptBox.hpp"

namespace {

class BattleEndsTest : public BattleEndFixture {
public:
    // For the tables' steps.
    using BattleEndFixture::scene;
    using BattleRoadFixture::isShown;
    using BattleRoadFixture::tapWidget;
    using GameFixture::frames;
    using GameFixture::seconds;

protected:
    void SetUp() override {
        BattleEndFixture::SetUp();
        ui().registerClass("CGame", DlgGame::create);
        RaidConfig r = *findRaid(RaidKind::Campaign, kLevel);
        r.raidRewardGold = 0;  // a won battle pays no gold bricks here
        raidConfig(r);
        user().setGold(100);
        user().setMoney(1000);
        user().setkit(0);
        user().setGrenade(2);
        user().setbulletNum({45, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    void startBattle() {
        BattleEndFixture::startBattle();
        frames(15);  // the HUD has grown
    }

public:
    DlgGame& game() { return *ui().find_window_as<DlgGame>("CGame"); }
    std::shared_ptr<DlgBuyPro> giftPopup() { return ui().find_window_as<DlgBuyPro>("buyView"); }
    std::shared_ptr<DlgPromptBox> box() { return ui().find_window_as<DlgPromptBox>("CPromptBox"); }
    bool onScreen(const DlgPtr& d) { return d && d->view && d->view->getParent(); }
    // A gift carrier's drop, as its death reports it.
    void dropGift() {
        battle().Destroy_monster_Item_reward(101, 500);
        frames(1);
    }
    void quitFromThePauseMenu() {
        tapWidget("CGame", "Button_pause");
        seconds(1);
        tapWidget("CPause", "Button_01");
        seconds(1);
    }
};

struct Opening {
    const char* name;
    std::function<void(BattleEndsTest&)> open;
    bool answeredOk = false;  // a medkit pack confirmed right before the end
};
struct Ending {
    const char* name;
    std::function<void(BattleEndsTest&)> end;
    bool programEnds = false;
    // The battle still runs for a while after the first step of its end (the
    // pause menu's second, the end banner's two), long enough for an answer
    // on its way to land in it.
    bool runsOn = true;
};

void PrintTo(const Opening& o, std::ostream* os) { *os << o.name; }
void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class EveryEndClosesThePopups : public BattleEndsTest,
                                public ::testing::WithParamInterface<std::tuple<Opening, Ending>> {};

TEST_P(EveryEndClosesThePopups, UnansweredAndNothingOfThemReachesTheNextBattle) {
    const auto& [opening, ending] = GetParam();
    startBattle();
    tapWidget("CGame", "Button_grenade");
    tapWidget("CGame", "Button_grenade");
    opening.open(*this);
    ASSERT_TRUE(scene().timer->isIdle()) << "the popup holds the battle";
    ending.end(*this);
    if (ending.programEnds) {
        restartWith(nullptr);
    } else {
        ASSERT_FALSE(battle().inBattle());
        EXPECT_FALSE(isShown("buyView"));
        EXPECT_FALSE(isShown("CPromptBox"));
        EXPECT_FALSE(onScreen(giftPopup()));
        EXPECT_FALSE(onScreen(box()));
        for (const auto& e : books().propTable) EXPECT_NE(e.id, 101) << "the gift was not claimed";
        seconds(1);  // longer than any answer's closing wait
        // The next battle starts clean.
        startBattle();
        seconds(1);
        EXPECT_FALSE(isShown("buyView"));
        EXPECT_FALSE(isShown("CPromptBox"));
        EXPECT_FALSE(scene().timer->isIdle()) << "nothing holds the next battle";
        EXPECT_TRUE(scene().getRawer().empty());
    }
    // An answer given before the end lands only while its battle still runs;
    // then the pack is paid and kept, else neither.
    const bool bought = opening.answeredOk && ending.runsOn;
    EXPECT_EQ(user().getGold(), bought ? 100 - 34 : 100);
    EXPECT_EQ(user().getkit(), bought ? 10 : 0);
    EXPECT_EQ(user().getGrenade(), 0) << "both grenades were thrown before the popups";
}

const Opening kOpenings[] = {
    {"GiftPopup", [](BattleEndsTest& t) { t.dropGift(); }},
    {"MedkitConfirm",
     [](BattleEndsTest& t) {
         t.tapWidget("CGame", "Button_Medical");
         t.seconds(0.5);
     }},
    {"GrenadeConfirmOverTheGiftPopup",
     [](BattleEndsTest& t) {
         t.dropGift();
         t.tapWidget("CGame", "Button_grenade");  // the HUD stays live under the gift popup
         t.seconds(0.5);
         ASSERT_TRUE(t.isShown("CPromptBox"));
     }},
    {"ConfirmAnsweredJustBeforeTheEnd",
     [](BattleEndsTest& t) {
         t.tapWidget("CGame", "Button_Medical");
         t.seconds(0.5);
         t.box()->out("ok");  // its answer is on its way for 0.7 s
         t.frames(2);
     },
     true},
};
const Ending kEndings[] = {
    {"PauseMenuQuit", [](BattleEndsTest& t) { t.quitFromThePauseMenu(); }},
    {"Win",
     [](BattleEndsTest& t) {
         t.scene().gameResult("win");
         t.seconds(3);
     }},
    {"Loss",
     [](BattleEndsTest& t) {
         t.scene().gameResult("lost");
         t.seconds(3);
     }},
    {"ProgramEnd", [](BattleEndsTest&) {}, true, false},
};

INSTANTIATE_TEST_SUITE_P(
    , EveryEndClosesThePopups,
    ::testing::Combine(::testing::ValuesIn(kOpenings), ::testing::ValuesIn(kEndings)),
    [](const ::testing::TestParamInfo<std::tuple<Opening, Ending>>& p) {
        return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).name;
    });

// The issue's own walk: the grenade kills the gift carrier, the pause menu's
// continue and then its quit; nothing of the battle stands over the hub.
TEST_F(BattleEndsTest, AfterTheQuitOnlyTheHubIsShown) {
    startBattle();
    dropGift();
    tapWidget("CGame", "Button_pause");
    seconds(1);
    tapWidget("CPause", "Button_04");
    seconds(1);
    quitFromThePauseMenu();
    EXPECT_EQ(shown(), (std::vector<std::string>{"CLandingUI", "Menu"}));
}

TEST_F(BattleEndsTest, AGiftClaimActsOnlyForTheBattleItWasFoundIn) {
    startBattle();
    const uint64_t first = battle().battleNumber();
    dropGift();
    const auto claim = giftPopup()->LeftCallBackFun;
    ASSERT_TRUE(claim);
    quitFromThePauseMenu();
    startBattle();
    ASSERT_NE(battle().battleNumber(), first);
    battle().gamePusefun();
    claim();
    battle().Destroy_monster_Item_reward_gif(101, 500, first);
    EXPECT_TRUE(scene().getRawer().empty()) << "the first battle's gift stays out of the second";
    EXPECT_TRUE(scene().timer->isIdle()) << "nor does it resume the second";
    battle().Destroy_monster_Item_reward_gif(101, 500, battle().battleNumber());
    EXPECT_EQ(scene().getRawer(), (RewardList{{101, 101, 500}}));
}

// Goods bought in a battle are in the store with their payment at once, and
// the end of the program during the battle saves what it used.
struct Purchase {
    const char* name;
    std::function<void(BattleEndsTest&)> buy;  // with nothing of the kind left
    std::function<void(BattleEndsTest&)> use;  // after the purchase
    int64_t gold, money, kit, grenades, stock;                      // in the store after the purchase
    int64_t kitAtEnd, grenadesAtEnd, stockAtEnd;                    // after the program ended
};

void PrintTo(const Purchase& p, std::ostream* os) { *os << p.name; }

class PurchasesInABattle : public BattleEndsTest, public ::testing::WithParamInterface<Purchase> {};

TEST_P(PurchasesInABattle, AreSavedWithTheirPaymentAndTheProgramsEndSavesWhatWasUsed) {
    const Purchase& p = GetParam();
    startBattle();
    tapWidget("CGame", "Button_grenade");
    tapWidget("CGame", "Button_grenade");
    p.buy(*this);
    EXPECT_EQ(user().getGold(), p.gold);
    EXPECT_EQ(user().getMoney(), p.money);
    EXPECT_EQ(user().getkit(), p.kit);
    EXPECT_EQ(user().getGrenade(), p.grenades);
    EXPECT_EQ(user().getbulletNum()[0], p.stock);
    ASSERT_TRUE(battle().inBattle());
    p.use(*this);
    restartWith(nullptr);
    EXPECT_EQ(user().getGold(), p.gold);
    EXPECT_EQ(user().getMoney(), p.money);
    EXPECT_EQ(user().getkit(), p.kitAtEnd);
    EXPECT_EQ(user().getGrenade(), p.grenadesAtEnd);
    EXPECT_EQ(user().getbulletNum()[0], p.stockAtEnd);
}

void confirmWith(BattleEndsTest& t, const char* button) {
    t.tapWidget("CGame", button);
    t.seconds(0.5);
    t.tapWidget("CPromptBox", "Button_20");
    t.seconds(1);
}

INSTANTIATE_TEST_SUITE_P(
    , PurchasesInABattle,
    ::testing::Values(
        // The two grenades thrown before the purchase are saved as used.
        Purchase{"GrenadePack", [](BattleEndsTest& t) { confirmWith(t, "Button_grenade"); },
                 [](BattleEndsTest& t) { t.tapWidget("CGame", "Button_grenade"); },  //
                 77, 1000, 0, 7, 45, 0, 4, 45},
        Purchase{"MedkitPack", [](BattleEndsTest& t) { confirmWith(t, "Button_Medical"); },
                 [](BattleEndsTest& t) { t.tapWidget("CGame", "Button_Medical"); },  //
                 66, 1000, 10, 2, 45, 9, 0, 45},
        // A magazine of the M92F at level 1 holds 20; 15 shots are fired after it.
        Purchase{"Magazine", [](BattleEndsTest& t) { t.tapWidget("CGame", "Button_9"); },
                 [](BattleEndsTest& t) { t.game().setBullet(15); },  //
                 100, 950, 0, 2, 65, 0, 0, 50}),
    [](const ::testing::TestParamInfo<Purchase>& p) { return std::string(p.param.name); });

}  // namespace
