// The wallet in the running game: immediate spends, spends confirmed through
// taps on the confirm box's own buttons, credits, and a battle's rewards list.
#include "manager/GameCom.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "../data/DesignTables.hpp"
#include "GameFixture.hpp"
#include "UI/GameUIManager.hpp"
#include "UI/LogServerManager.hpp"
#include "data/data_gunConfig.hpp"
#include "engine/engine.hpp"
#include "engine/ui/widgets.hpp"
#include "manager/UserManager.hpp"

namespace {
// The confirm box's window name, used for each lookup of it and its widgets.
constexpr const char* kBox = "CPromptBox";
}

// Runs the wallet against the real user data, confirm box and report queue. Each spend is judged
// by three things: what its callback was told and when, the balances afterwards, and the balances
// that were reported.
class WalletTest : public GameFixture {
protected:
    void SetUp() override {
        parkStartupScreens = true;
        GameFixture::SetUp();
        frames(1);
    }
    GameCom& wallet() { return GameCom::instance(); }
    UserManager& user() { return UserManager::instance(); }
    GameUIManager& ui() { return GameUIManager::instance(); }

    GameCom::Callback note(const std::string& who = "cb") {
        // Extra text is written only when there is some, so an unexpected extra makes a comparison
        // with "cb 1" fail.
        return [this, who](const std::string& code, const std::string& extra) {
            journal.push_back(who + " " + code + (extra.empty() ? "" : " extra " + extra));
        };
    }
    // The dollar balances reported so far, oldest first.
    std::vector<long long> reported() {
        std::vector<long long> out;
        const eng::Json& q = LogServerManager::instance().logData_Player();
        if (q.contains("cid_31001"))
            for (auto& e : q["cid_31001"]) out.push_back(e["v"].get<long long>());
        return out;
    }
    eng::Node* widget(const char* name) { return ui().find_widget(kBox, name); }
    // The cast is unchecked, so the box has to be open and the name has to be that of a text
    // widget.
    std::string text(const char* name) { return static_cast<eng::ui::Text*>(widget(name))->getString(); }
    std::string icon() { return static_cast<eng::ui::ImageView*>(widget("Image"))->getFile(); }
    // A window can stay known to the manager after it has left the screen, so this asks whether
    // its view still has a parent.
    bool boxOnScreen() {
        auto box = ui().find_window(kBox);
        return box && box->view && box->view->getParent();
    }
    // The box flies in within 0.4 s.
    void waitOpen() { seconds(0.5); }
    // Looks the button up at each press and stops if it is missing, so that a null widget is never
    // tapped.
    void press(const char* button) {
        eng::Node* n = widget(button);
        ASSERT_NE(n, nullptr) << kBox << " has no " << button;
        tapNode(*n);
    }
    // In this box Button_20 is OK and Button_25 is NO.
    void pressOK() { press("Button_20"); }
    void pressNO() { press("Button_25"); }
    // Frames after a press until the journal grows; the seconds it took, or nothing.
    std::optional<double> secondsUntilAnswer(double limit = 2) {
        const size_t before = journal.size();
        const double t0 = director().totalTime();
        while (director().totalTime() - t0 < limit) {
            frames(1);
            if (journal.size() > before) return director().totalTime() - t0;
        }
        return std::nullopt;
    }

    std::vector<std::string> journal;
};

// --- immediate spends -----------------------------------------------------------------

TEST_F(WalletTest, ImmediateSpendsAnswerBeforeTheyReturnAndReportOnlyDollars) {
    // Kinds 1 and 2 are dollars and gold bricks; 3 and 4 are packs, priced in gold bricks. A pack
    // that cannot be paid is refused at once and opens no box. An unknown kind gets no callback at
    // all, unlike a refusal, which answers 0. A negative amount is refused because subtracting -5
    // from 3000 would add 5.
    struct Case {
        const char* what;
        int kind;
        long long amount;
        long long money, gold;  // balances before
        bool result;
        // The expected order of events, joined by bars. "cb 1|return" means that the callback ran
        // before Goldmode returned.
        const char* journal;
        long long moneyAfter, goldAfter;
        std::optional<long long> reported;
        const char* logLine;  // a debug line the spend must write, or null
    } cases[] = {
        {"dollars", 1, 500, 3000, 0, true, "cb 1|return", 2500, 0, 2500, nullptr},
        {"all the dollars", 1, 3000, 3000, 0, true, "cb 1|return", 0, 0, 0, nullptr},
        {"dollars short by one", 1, 3001, 3000, 0, false, "cb 0|return", 3000, 0, std::nullopt, nullptr},
        {"gold bricks, never reported", 2, 5, 3000, 5, true, "cb 1|return", 3000, 0, std::nullopt, nullptr},
        {"gold bricks short", 2, 6, 3000, 5, false, "cb 0|return", 3000, 5, std::nullopt, nullptr},
        {"medkit pack short: no box", 3, 30, 3000, 29, false, "cb 0|return", 3000, 29, std::nullopt, nullptr},
        {"grenade pack short: no box", 4, 30, 3000, 0, false, "cb 0|return", 3000, 0, std::nullopt, nullptr},
        {"unknown kind: no answer", 7, 10, 3000, 50, false, "return", 3000, 50, std::nullopt, "unknown kind 7"},
        {"negative dollars", 1, -5, 3000, 50, false, "cb 0|return", 3000, 50, std::nullopt, "negative amount -5"},
        {"negative gold bricks", 2, -5, 3000, 50, false, "cb 0|return", 3000, 50, std::nullopt, "negative amount -5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user().setMoney(c.money);
        user().setGold(c.gold);
        // Reports from earlier rows stay in the queue, so each row checks how many were added, not
        // how many there are.
        const size_t reportsBefore = reported().size();
        journal.clear();
        logs->clear();
        const bool r = wallet().Goldmode(c.kind, c.amount, note());
        journal.push_back("return");
        std::string j;
        for (auto& s : journal) j += (j.empty() ? "" : "|") + s;
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(j, c.journal);
        EXPECT_EQ(user().getMoney(), c.moneyAfter);
        EXPECT_EQ(user().getGold(), c.goldAfter);
        auto now = reported();
        if (c.reported) {
            ASSERT_EQ(now.size(), reportsBefore + 1);
            EXPECT_EQ(now.back(), *c.reported);
        } else {
            EXPECT_EQ(now.size(), reportsBefore);
        }
        if (c.logLine) {
            EXPECT_TRUE(logs->contains(c.logLine)) << logs->joined();
        }
        // A box opened by mistake would get two frames to show up before this check.
        frames(2);
        EXPECT_FALSE(ui().get_win_status(kBox));
    }
    // No callback is fine either way.
    user().setMoney(100);
    EXPECT_TRUE(wallet().Goldmode(1, 40));
    EXPECT_FALSE(wallet().Goldmode(1, 400));
    EXPECT_EQ(user().getMoney(), 60);
}

// --- spends that ask first --------------------------------------------------------------

TEST_F(WalletTest, APackBoughtWithGoldAnswersSevenTenthsAfterOkOnceTheBoxHasLeft) {
    user().setGold(50);
    // For a pack the result true means only that the box was opened; payment is decided later, at
    // OK.
    EXPECT_TRUE(wallet().Goldmode(3, 20, note()));
    EXPECT_TRUE(journal.empty()) << "the answer waits for the box";
    EXPECT_TRUE(ui().get_win_status(kBox));
    waitOpen();
    EXPECT_EQ(text("Label"), "购买10个医疗包需花费");
    EXPECT_EQ(text("Label_Num"), "+20");
    // The pack is kind 3, but the box shows the gold brick icon because that is what the player
    // pays with.
    EXPECT_EQ(icon(), "CUI/game/ImageView/Stop/gold.png");
    EXPECT_EQ(user().getGold(), 50) << "nothing is spent before the answer";

    pressOK();
    // Stops just short of 0.7 s to show that neither the answer nor the debit comes early. The
    // helper then measures the rest, and both parts together are compared with 0.7.
    seconds(0.65);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(user().getGold(), 50);
    auto took = secondsUntilAnswer();
    ASSERT_TRUE(took);
    EXPECT_NEAR(0.65 + *took, 0.7, 1.0 / 60 + 1e-6);
    EXPECT_EQ(journal, std::vector<std::string>{"cb 1"});
    EXPECT_EQ(user().getGold(), 30);
    EXPECT_FALSE(boxOnScreen());
    EXPECT_TRUE(reported().empty()) << "gold bricks are never reported";
}

TEST_F(WalletTest, NoOnAPackAnswersZeroAndSpendsNothing) {
    user().setGold(50);
    EXPECT_TRUE(wallet().Goldmode(4, 30, note()));
    waitOpen();
    EXPECT_EQ(text("Label"), "购买5个手雷需花费");
    EXPECT_EQ(text("Label_Num"), "+30");
    // NO on a pack takes the same 0.7 s as OK and does answer, with 0; a spend through setGoldes
    // stays silent after NO.
    pressNO();
    auto took = secondsUntilAnswer();
    ASSERT_TRUE(took);
    EXPECT_NEAR(*took, 0.7, 1.0 / 60 + 1e-6);
    EXPECT_EQ(journal, std::vector<std::string>{"cb 0"});
    EXPECT_EQ(user().getGold(), 50);
}

TEST_F(WalletTest, ALabelledSpendOfDollarsReportsTheNewBalanceAtOk) {
    // The balance a new player starts with, on which the expected sums of this and other tests
    // rest: 3000 - 400 = 2600.
    EXPECT_EQ(user().getMoney(), 3000);
    wallet().setGoldes(1, 400, note(), "升级护甲需要花费");
    EXPECT_TRUE(journal.empty());
    waitOpen();
    EXPECT_EQ(text("Label"), "升级护甲需要花费");
    EXPECT_EQ(text("Label_Num"), "+400");
    EXPECT_EQ(icon(), "CUI/game/ImageView/Stop/cash.png");
    // Opening the box changes no balance, so nothing may be reported until OK has taken the
    // dollars.
    EXPECT_TRUE(reported().empty());
    pressOK();
    auto took = secondsUntilAnswer();
    ASSERT_TRUE(took);
    EXPECT_NEAR(*took, 0.7, 1.0 / 60 + 1e-6);
    EXPECT_EQ(journal, std::vector<std::string>{"cb 1"});
    EXPECT_EQ(user().getMoney(), 2600);
    EXPECT_EQ(reported(), std::vector<long long>{2600});
}

TEST_F(WalletTest, NoOnALabelledSpendClosesTheBoxAndAnswersNothing) {
    user().setGold(30);
    wallet().setGoldes(2, 25, note(), "解锁第二个武器栏");
    waitOpen();
    EXPECT_EQ(icon(), "CUI/game/ImageView/Stop/gold.png");
    pressNO();
    // Twice the time an answer takes, so the empty journal means that none is coming.
    seconds(1.5);
    EXPECT_FALSE(boxOnScreen());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(user().getGold(), 30);
    // The box takes the next request normally.
    wallet().setGoldes(2, 25, note(), "解锁第二个武器栏");
    waitOpen();
    pressOK();
    seconds(1);
    // One entry, not two: the callback of the request ended by NO was dropped and does not run
    // with this one. The balance agrees, 30 - 25 = 5.
    EXPECT_EQ(journal, std::vector<std::string>{"cb 1"});
    EXPECT_EQ(user().getGold(), 5);
}

TEST_F(WalletTest, ALabelledSpendShortAtTheStartAsksNothing) {
    // One gold brick too few, so the refusal comes at once and the player is never asked.
    user().setGold(24);
    wallet().setGoldes(2, 25, note(), "解锁第二个武器栏");
    EXPECT_EQ(journal, std::vector<std::string>{"cb 0"});
    EXPECT_FALSE(ui().get_win_status(kBox));
    journal.clear();
    // Neither call opens a box, but they differ for the caller: an unknown currency is ignored
    // without an answer, a negative amount is answered with 0. The single entry in the journal is
    // from the second call.
    wallet().setGoldes(5, 1, note(), "x");  // not a currency: nothing at all
    wallet().setGoldes(1, -1, note(), "x");
    EXPECT_EQ(journal, std::vector<std::string>{"cb 0"});
    EXPECT_TRUE(logs->contains("negative amount -1"));
    EXPECT_FALSE(ui().get_win_status(kBox));
    EXPECT_EQ(user().getMoney(), 3000);
}

TEST_F(WalletTest, OkReadsTheBalanceAgainSoACreditWhileTheBoxIsOpenIsKept) {
    // Gold bricks, through a pack.
    user().setGold(50);
    wallet().Goldmode(3, 20, note("pack"));
    waitOpen();
    // The credit arrives while the box is waiting: 50 + 100 - 20 = 130. A balance remembered from
    // the opening would give 30 and lose the credit.
    wallet().GetGold(2, 100);
    pressOK();
    seconds(1);
    EXPECT_EQ(journal, std::vector<std::string>{"pack 1"});
    EXPECT_EQ(user().getGold(), 130);

    // Dollars, through a labelled spend: both changes are reported.
    wallet().setGoldes(1, 400, note("armour"), "修复护甲需要花费");
    waitOpen();
    wallet().GetGold(1, 1000);
    pressOK();
    seconds(1);
    EXPECT_EQ(user().getMoney(), 3600);
    // Each dollar change is reported with the balance it left: 3000 + 1000 = 4000 for the credit,
    // then 4000 - 400 = 3600 for the spend.
    EXPECT_EQ(reported(), (std::vector<long long>{4000, 3600}));
}

TEST_F(WalletTest, OkWithABalanceNowShortAnswersZeroAndSpendsNothing) {
    user().setGold(30);
    wallet().setGoldes(2, 25, note("slot"), "解锁第二个武器栏");
    waitOpen();
    // An immediate spend goes through while the box is open and leaves its request waiting. It
    // brings the balance from 30 to 20, so the 25 asked for in the box can no longer be paid, and
    // OK answers 0.
    EXPECT_TRUE(wallet().Goldmode(2, 10, note("elsewhere")));
    pressOK();
    seconds(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"elsewhere 1", "slot 0"}));
    EXPECT_EQ(user().getGold(), 20);
    EXPECT_TRUE(logs->contains("nothing spent"));

    user().setMoney(500);
    wallet().setGoldes(1, 400, note("cool"), "立即冷却枪支需要花费");
    waitOpen();
    // Short by one dollar. The balance is set directly, which reports nothing, so the empty report
    // list below shows that the failed spend did not report either.
    user().setMoney(399);
    pressOK();
    seconds(1);
    EXPECT_EQ(journal.back(), "cool 0");
    EXPECT_EQ(user().getMoney(), 399);
    EXPECT_TRUE(reported().empty());

    // A pack: the same.
    user().setGold(20);
    wallet().Goldmode(4, 20, note("pack"));
    waitOpen();
    // The pack could be paid exactly when the box opened, and is one gold brick short at OK.
    user().setGold(19);
    pressOK();
    seconds(1);
    EXPECT_EQ(journal.back(), "pack 0");
    EXPECT_EQ(user().getGold(), 19);
}

TEST_F(WalletTest, TwoQuickPressesGiveOneAnswerAndOneDebit) {
    user().setGold(100);
    wallet().Goldmode(3, 20, note());
    waitOpen();
    // The first press decides. The later presses fall while the box is leaving and must add
    // neither a second debit nor an answer 0: 100 - 20 = 80.
    pressOK();
    pressOK();
    pressNO();
    seconds(1.5);
    EXPECT_EQ(journal, std::vector<std::string>{"cb 1"});
    EXPECT_EQ(user().getGold(), 80);
}

// --- credits ---------------------------------------------------------------------------------

// Whatever a "1" answer saves (the goods) is committed with the payment: the
// store's commit log shows no commit between the spend and the answer, and
// one for both.
TEST_F(WalletTest, ASpendAndTheGoodsItsAnswerSavesAreOneCommit) {
    // Six ways to pay 40, at once or through the box, with the stored key and the value it should
    // hold: 1000 - 40 = 960 dollars or 100 - 40 = 60 gold bricks.
    struct Case {
        const char* what;
        int kind;
        bool labelled, box;
        const char* balance;
        int64_t after;
    } cases[] = {
        {"dollars at once", 1, false, false, "Money", 960},
        {"gold bricks at once", 2, false, false, "Gold", 60},
        {"a medkit pack at OK", 3, false, true, "Gold", 60},
        {"a grenade pack at OK", 4, false, true, "Gold", 60},
        {"labelled dollars at OK", 1, true, true, "Money", 960},
        {"labelled gold bricks at OK", 2, true, true, "Gold", 60},
    };
    const char* kCommit = "preference store: commit ";
    auto& store = eng::engine().prefs();
    store.exitAfterCommit(0);  // logs the commits, ends nothing
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user().setMoney(1000);
        user().setGold(100);
        user().setGrenade(0);
        // Cleared after the starting balances are set, so that only commits made by the spend are
        // counted.
        logs->clear();
        std::optional<size_t> commitsAtAnswer;
        // Plays the part of a shop: it notes how many commits there were when the answer came,
        // then saves the goods. It captures locals of this round by reference, so the answer has
        // to arrive before the round ends; the second waited after OK covers the 0.7 s.
        auto giveGoods = [&](const std::string& code, const std::string&) {
            EXPECT_EQ(code, "1");
            commitsAtAnswer = logs->count(kCommit);
            user().setGrenade(user().getGrenade() + 5);
        };
        if (c.labelled) wallet().setGoldes(c.kind, 40, giveGoods, "购买5个需要花费");
        else wallet().Goldmode(c.kind, 40, giveGoods);
        if (c.box) {
            waitOpen();
            pressOK();
            seconds(1);
        }
        // Empty if the callback never ran, in which case there would be nothing to compare.
        ASSERT_TRUE(commitsAtAnswer);
        EXPECT_EQ(*commitsAtAnswer, 0u) << "the payment was committed before the goods were saved";
        EXPECT_EQ(logs->count(kCommit), 1u) << logs->joined();
        // Read from the store itself, so both halves of the purchase are known to have been
        // written, and not just held in the user data.
        EXPECT_EQ(store.getInteger(c.balance), c.after);
        EXPECT_EQ(store.getInteger("Grenade"), 5);
    }
    // Switches the commit logging off again.
    store.exitAfterCommit(std::nullopt);
}

TEST_F(WalletTest, GetGoldReportsTheDollarBalanceAfterTheCredit) {
    wallet().GetGold(1, 250);
    EXPECT_EQ(user().getMoney(), 3250);
    EXPECT_EQ(reported(), std::vector<long long>{3250});
    wallet().GetGold(2, 7);
    // Kind 3 is no currency here, so the call is ignored and the medkits stay at 2.
    wallet().GetGold(3, 7);
    EXPECT_EQ(user().getGold(), 7);
    EXPECT_EQ(user().getkit(), 2);
    EXPECT_EQ(reported().size(), 1u);
}

TEST_F(WalletTest, PropAndBuyGold) {
    // Prop knows two kinds: 3 adds medkits (2 + 2 = 4) and 4 adds grenades (2 + 3 = 5). Kind 5
    // changes nothing, although addProp would take the same number as an item id.
    wallet().Prop(3, 2);
    wallet().Prop(4, 3);
    wallet().Prop(5, 9);
    EXPECT_EQ(user().getkit(), 4);
    EXPECT_EQ(user().getGrenade(), 5);
    EXPECT_EQ(user().getProps(), std::vector<int>(8, 0));
    // Each purchase adds 10 gold bricks, without a dollar report.
    for (int i = 0; i < 3; ++i) wallet().BuyGold();
    EXPECT_EQ(user().getGold(), 30);
    EXPECT_TRUE(reported().empty());
}

TEST_F(WalletTest, AddPropCreditsByItemIdAndReportsNothing) {
    // Ids 1 to 4 are dollars, gold bricks, medkits and grenades. Ids 5 to 12 go to the eight-entry
    // prop list at id - 5, so 7 lands at index 2 and 12 at index 7, the last one.
    struct Case {
        int id;
        long long money, gold, kit, grenade;
        std::vector<int> props;
    } cases[] = {
        {1, 3002, 0, 2, 2, std::vector<int>(8, 0)},
        {2, 3000, 2, 2, 2, std::vector<int>(8, 0)},
        {3, 3000, 0, 4, 2, std::vector<int>(8, 0)},
        {4, 3000, 0, 2, 4, std::vector<int>(8, 0)},
        {5, 3000, 0, 2, 2, {2, 0, 0, 0, 0, 0, 0, 0}},
        {7, 3000, 0, 2, 2, {0, 0, 2, 0, 0, 0, 0, 0}},
        {12, 3000, 0, 2, 2, {0, 0, 0, 0, 0, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Every balance is reset for each row, so a credit that went to the wrong place shows up
        // in that row.
        user().setMoney(3000);
        user().setGold(0);
        user().setkit(2);
        user().setGrenade(2);
        user().setProps(std::vector<int>(8, 0));
        wallet().addProp(c.id, 2);
        EXPECT_EQ(user().getMoney(), c.money);
        EXPECT_EQ(user().getGold(), c.gold);
        EXPECT_EQ(user().getkit(), c.kit);
        EXPECT_EQ(user().getGrenade(), c.grenade);
        EXPECT_EQ(user().getProps(), c.props);
    }
    // Even dollars are credited silently here, while GetGold reports them.
    EXPECT_TRUE(reported().empty());
}

TEST_F(WalletTest, AddPropOfAnIdWithNoPlaceChangesNothingAndSaysSo) {
    // A snapshot of the saved prop list and both balances, compared as a whole after all the
    // refused ids.
    const std::string before = prefs().getString("Props") + "/" + std::to_string(user().getMoney()) + "/" +
                               std::to_string(user().getGold());
    // Takes in the ids just outside the accepted range, 0 below and 13 above, along with ids from
    // the clip and 101 ranges that creditRewards handles but addProp does not.
    for (int id : {13, 18, 0, -1, 19, 51, 101}) {
        logs->clear();
        wallet().addProp(id, 3);
        EXPECT_TRUE(logs->contains("item " + std::to_string(id) + " has no place")) << id;
    }
    EXPECT_EQ(prefs().getString("Props") + "/" + std::to_string(user().getMoney()) + "/" +
                  std::to_string(user().getGold()),
              before);
}

TEST_F(WalletTest, AShortSavedPropListIsLengthenedWithZeros) {
    user().setProps({1, 1});
    // Item 8 belongs at index 8 - 5 = 3, so the list grows from two entries to four, with a zero
    // in the gap. It is not filled up to eight.
    wallet().addProp(8, 3);
    EXPECT_EQ(user().getProps(), (std::vector<int>{1, 1, 0, 3}));
}

// --- a battle's rewards ------------------------------------------------------------------

TEST_F(WalletTest, ABattlesRewardsAreSummedPerIdAndCreditedByRange) {
    const GunConfig* gun3 = findGun(3);
    const GunConfig* gun9 = findGun(9);
    ASSERT_TRUE(gun3 && gun9);
    // Pins the clip size that the expected bullet count is worked out from.
    ASSERT_EQ(gun3->bulletPack, 20);
    const std::vector<int> bulletsBefore = user().getbulletNum();
    ASSERT_EQ(bulletsBefore.size(), 10u);

    // Repeated ids are summed first: 53 comes to 5 + 3 = 8 clips. Ids from 51 on are clips for gun
    // id - 50, so 53 is gun 3, 59 gun 9, and 61 a gun that does not exist. 101 pays 500 dollars
    // and 103 pays 2 gold bricks. The last three ids are in no table and are skipped without
    // stopping the rest.
    RewardList rewards = {{53, 53, 5}, {7, 7, 2}, {53, 53, 3}, {101, 101, 500}, {103, 103, 2}, {59, 59, 1},
                          {1, 1, 100}, {13, 13, 1}, {61, 61, 2}, {0, 0, 4}, {200, 200, 1}, {30, 30, 1}};
    auto shown = wallet().creditRewards(rewards);

    // Only items with a place are listed, in order of id and not of arrival. The amounts from 101
    // and 103 are credited but appear in neither list.
    ASSERT_EQ(shown.items.size(), 2u);
    EXPECT_EQ(shown.items[0].item->id, 1);
    EXPECT_EQ(shown.items[0].count, 100);
    EXPECT_EQ(shown.items[1].item->id, 7);
    EXPECT_EQ(shown.items[1].count, 2);
    ASSERT_EQ(shown.clips.size(), 2u);
    EXPECT_EQ(shown.clips[0].item->itemName, "DE弹夹");
    EXPECT_EQ(shown.clips[0].count, 8);
    EXPECT_EQ(shown.clips[1].item->itemName, "SCAR弹夹");  // credited to gun 9 by id

    std::vector<int> bullets = user().getbulletNum();
    std::vector<int> want = bulletsBefore;
    // Gun n keeps its bullets at index n - 1. Eight clips of 20 put 160 at index 2, and one clip
    // of gun 9 goes to index 8.
    want[2] += 8 * 20;
    want[8] += gun9->bulletPack;
    EXPECT_EQ(bullets, want);
    // 100 dollars come from item 1 and 500 from id 101.
    EXPECT_EQ(user().getMoney(), 3000 + 100 + 500);
    EXPECT_EQ(user().getGold(), 2);
    EXPECT_EQ(user().getProps(), (std::vector<int>{0, 0, 2, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(reported().empty()) << "credited through addProp";
    for (const char* line : {"reward item 13 has no place", "clip 61 is for gun 11, which does not exist",
                             "reward item 0 does not exist", "reward item 200 does not exist",
                             "reward item 30 does not exist"})
        EXPECT_TRUE(logs->contains(line)) << line;
}

TEST_F(WalletTest, AClipForAGunBeyondAShortSavedListLengthensIt) {
    user().setbulletNum({7, 7});
    auto shown = wallet().creditRewards({{53, 53, 1}});
    EXPECT_EQ(shown.clips.size(), 1u);
    // Gun 3 needs index 2, one past the end of the saved list, so an entry is appended: one clip
    // of 20 bullets.
    EXPECT_EQ(user().getbulletNum(), (std::vector<int>{7, 7, 20}));
    EXPECT_TRUE(wallet().creditRewards({}).items.empty());
}

TEST_F(WalletTest, CreditsSaturateAtTheTopOfTheAmountsKept) {
    const int64_t L = UserManager::kAmountLimit;
    // Written straight to the store to start above the limit, where adding 500 would overflow 64
    // bits. The credit has to leave the limit itself.
    prefs().setInteger("Money", INT64_MAX);
    wallet().GetGold(1, 500);
    EXPECT_EQ(user().getMoney(), L);
    wallet().addProp(2, INT64_MAX);
    // The second credit meets a balance that is already full and must leave it there.
    wallet().addProp(2, INT64_MAX);
    EXPECT_EQ(user().getGold(), L);
    // Two equal ids are summed before crediting, and the sum of two INT32_MAX no longer fits 32
    // bits; for clips it is multiplied by the clip size as well. Bullets and props both have to
    // end at INT32_MAX, not wrap to a negative number.
    wallet().creditRewards({{53, 53, INT32_MAX}, {53, 53, INT32_MAX}, {7, 7, INT32_MAX}, {7, 7, INT32_MAX}});
    EXPECT_EQ(user().getbulletNum()[2], INT32_MAX);
    EXPECT_EQ(user().getProps()[2], INT32_MAX);
    EXPECT_TRUE(logs->contains("it stops at"));
    // The limit is still an amount that can be spent in full.
    EXPECT_TRUE(wallet().Goldmode(1, L));
    EXPECT_EQ(user().getMoney(), 0);
}

// A run killed while a battle's rewards are credited keeps all of one credit
// or none of it: dollars, gold bricks and clips go to the store together.
TEST(WalletOnDisk, AKillDuringARewardsCreditLeavesAllOfItOrNone) {
    eng::LogCapture quiet;
    // Loaded before the first fork, so that each child inherits the tables.
    loadDesignTables();
    const GunConfig* gun1 = findGun(1);
    ASSERT_TRUE(gun1);
    // One directory serves all the rounds, so every child continues from the balances the one
    // before it left behind.
    TempDir dir;
    const RewardList reward = {{1, 1, 100}, {2, 2, 3}, {51, 51, 2}};
    // How many credits the store is known to hold, carried over from round to round.
    long done = 0;
    for (int round = 0; round < 30; ++round) {
        int fd[2];
        ASSERT_EQ(pipe(fd), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child opens its own engine on the directory and credits the same rewards in an
        // endless loop. It leaves through _exit or is killed, so it never returns into the test
        // runner.
        if (pid == 0) {
            close(fd[0]);
            eng::Engine::Options o;
            o.dataDir = dir.path();
            eng::Engine e(o);
            UserManager::instance().init();
            char c = 'r';
            // One byte says that the engine and the user data are ready. The parent waits for it,
            // so the kill falls into the crediting and not into the start-up.
            if (write(fd[1], &c, 1) != 1) _exit(1);
            for (c = 'c';;) {
                GameCom::instance().creditRewards(reward);
                // Reported only once the credit returned.
                if (write(fd[1], &c, 1) != 1) _exit(1);
            }
        }
        // The parent must give up its copy of the write end; otherwise the reading loop after the
        // kill would never see the end of the pipe and would hang.
        close(fd[1]);
        char c;
        ASSERT_EQ(read(fd[0], &c, 1), 1);
        // Spread over the first milliseconds of crediting.
        usleep(useconds_t((round * 7919) % 15000));
        kill(pid, SIGKILL);
        while (read(fd[0], &c, 1) == 1) done += c == 'c';
        close(fd[0]);
        // The child is reaped before its files are opened, so it is certainly gone by then.
        waitpid(pid, nullptr, 0);

        eng::PreferenceStore p;
        ASSERT_TRUE(p.open(dir.path()));
        // The number of credits is derived from the dollars: 3700 means 7. The division drops a
        // remainder, so the next check multiplies back to catch a partial sum. Gold bricks (7 * 3
        // = 21) and bullets then have to match the same number.
        const int64_t credits = (p.getInteger("Money") - 3000) / 100;
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(p.getInteger("Money"), 3000 + 100 * credits);
        EXPECT_EQ(p.getInteger("Gold"), 3 * credits) << "gold bricks of every credited reward, no more";
        EXPECT_EQ(UserManager::decodeList(p.getString("bulletNum")).at(0), 2 * gun1->bulletPack * credits);
        EXPECT_GE(credits, done) << "a credit that returned is never lost";
        // The child can be killed after a credit is stored but before its byte is written, so the
        // store may be ahead of the reports by one, but not by more.
        EXPECT_LE(credits, done + 1);
        // Continues from what the store really holds, since an unreported credit is part of the
        // balance the next round starts with.
        done = credits;
    }
    // Without a single finished credit the checks above would have proved nothing.
    EXPECT_GT(done, 0);
}
