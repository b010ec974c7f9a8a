// The prize machine "Lottery": menu draws (free, paid, refused when short),
// the post-battle spin the result screen opens, the reels' motion and where
// they stop, leaving mid-spin, and the odds of every wheel.
#include <cmath>

#include "RewardScreensFixture.hpp"
#include "UI/Dlg/DlgLottery.hpp"
#include "data/data_luckConfig.hpp"
#include "data/data_luckWinConfig.hpp"

namespace {
// Plays the prize machine by tapping its buttons and stepping frames, then compares the wallet,
// the saved draw counts and the reels with the wheel tables. The machine is reached from the hub
// or by handing over a raid kind before it is shown, and that choice decides which buttons,
// background and prize table are in use. A tap picks the prize and credits it at once; the reel
// then runs on frame ticks until that prize stands on row four, and a menu draw is counted at the
// stop. The last two tests leave the taps out and check how a roll maps to a prize and how often
// each prize comes up.
const char* kSuffix[4] = {"", "", "_0", "_1"};
}  // namespace

class PrizeMachineTest : public RewardScreensFixture {
protected:
    std::shared_ptr<DlgLottery> machine() { return ui().find_window_as<DlgLottery>("Lottery"); }
    void openFromHub() {
        // ASSERT inside a helper ends just the helper, so a failed opening is reported here while
        // the calling test runs on.
        tapEntry(8);
        ASSERT_TRUE(ui().get_win_status("Lottery"));
        ASSERT_FALSE(ui().get_win_status("Menu"));
    }
    // As the result screen leaves a won battle: every window hidden, the kind handed over, the machine shown.
    void openAfterWin(int kind) {
        // The order matters: the kind has to reach the machine before it is shown, because the
        // show lays out the post-battle look and reels.
        ui().hide_show_window({}, true);
        auto* calls = windowCalls<PrizeMachineCalls>("Lottery", "setLottotyDate");
        ASSERT_TRUE(calls);
        calls->setLottotyDate(kind);
        ui().show_window("Lottery");
    }
    void press(int wheel, bool postBattle = false) {
        // Wheels count from 1, so slot 0 of the suffix table is a filler. Wheel 1 has no suffix,
        // wheel 2 takes "_0" and wheel 3 "_1"; wheel 2 after a battle is thus "Button_36_0".
        tapAt("Lottery", std::string("Panel/Image_50/") + (postBattle ? "Button_36" : "Button_52") + kSuffix[wheel]);
    }
    eng::Node* startButton(int wheel) { return machine()->startButtons[size_t(wheel)]->button.get(); }
    // The caption and the price text share the name "Label_54". This one hangs directly under the
    // button, the price under the tag "Image_55", so the parent decides which one is read.
    std::string caption(int wheel) { return textOf(startButton(wheel)->getChildByName("Label_54").get()); }
    eng::Node* priceTag(int wheel) { return startButton(wheel)->getChildByName("Image_55").get(); }
    // Frames until the reel stops; the number of ticks it ran.
    int runUntilStopped(int reel) {
        int ticks = 0;
        // The limit of 400 ticks keeps a reel that fails to stop from hanging the test. It is well
        // above the 144 ticks that the longest spin may take.
        while (machine()->startRun[size_t(reel)] && ticks < 400) {
            frames(1);
            ++ticks;
        }
        return ticks;
    }
    // Row 4 of each reel holds prize 11 and stands at y 175.
    void expectPrize11OnRowFour() {
        for (int k = 1; k <= 3; ++k) {
            // Reels count from 1 in the machine's lists, while kReelX counts from 0, hence k here
            // and k - 1 below. Index 3 is the fourth cell from the top.
            auto& reel = machine()->showListView[size_t(k)];
            ASSERT_EQ(reel.size(), 5u);
            EXPECT_EQ(reel[3]->ids, 11) << "reel " << k;
            EXPECT_FLOAT_EQ(reel[3]->node->getPositionY(), 175) << "reel " << k;
            EXPECT_FLOAT_EQ(reel[3]->node->getPositionX(), DlgLottery::kReelX[k - 1]);
        }
    }
    // Entry 5 of the daily task list counts finished menu draws. Post-battle spins and spins left
    // midway do not raise it.
    int drawsCounted() { return user().getDayTask()[5]; }
};

TEST_F(PrizeMachineTest, MenuWheelsDrawFreeThenForGoldAndRefuseWhenShort) {
    openFromHub();
    EXPECT_FALSE(logs->contains("has no widget")) << logs->joined();
    EXPECT_EQ(audio->currentMusic(), "sounds/LuckBG.mp3");
    expectPrize11OnRowFour();
    struct Case {
        int wheel, price;
    } cases[] = {{1, 2}, {2, 5}, {3, 5}};
    // The expected count runs across all three wheels because they share one daily counter: two
    // finished draws on each wheel make six by the end.
    int counted = 0;
    for (auto& c : cases) {
        SCOPED_TRACE("wheel " + std::to_string(c.wheel));
        EXPECT_EQ(caption(c.wheel), "免费获取");
        EXPECT_FALSE(priceTag(c.wheel)->isVisible());
        // The free draw of the day.
        auto before = wallet();
        press(c.wheel);
        ASSERT_TRUE(machine()->startRun[size_t(c.wheel)]);
        // The saved number is the free draws left, so the day's single free draw takes it to 0 as
        // the reel starts, not when it stops.
        EXPECT_EQ(prefs().getInteger("Luckmout" + std::to_string(c.wheel)), 0);
        const DlgLottery::Cell* prize = machine()->result[size_t(c.wheel)];
        ASSERT_TRUE(prize);
        // Prize ids start at 1 and the table at 0, so prize 11 is read from index 10.
        const WheelEntry& entry = data_luckConfigs().find(c.wheel)->rewardProbability[size_t(prize->ids - 1)];
        EXPECT_EQ(gained(before), (std::map<int, int64_t>{{entry.item, entry.amount}})) << "credited as the reel starts";
        press(c.wheel);  // again while the reel runs: ignored
        EXPECT_EQ(gained(before), (std::map<int, int64_t>{{entry.item, entry.amount}}));
        EXPECT_EQ(prefs().getInteger("Luckmout" + std::to_string(c.wheel)), 0);
        EXPECT_EQ(caption(c.wheel), "立即获取");
        EXPECT_TRUE(priceTag(c.wheel)->isVisible());
        EXPECT_EQ(textOf(priceTag(c.wheel)->getChildByName("Label_54").get()), std::to_string(c.price));
        // The reel has to stop before the count is read, since the draw is counted at the stop and
        // not at the tap.
        runUntilStopped(c.wheel);
        EXPECT_EQ(drawsCounted(), ++counted) << "every finished menu draw counts";

        // Short of the price: nothing happens.
        user().setGold(c.price - 1);
        // The wallet is taken again after the gold was set, so that the test's own change does not
        // show up as a gain or a loss.
        before = wallet();
        press(c.wheel);
        EXPECT_FALSE(machine()->startRun[size_t(c.wheel)]);
        EXPECT_TRUE(gained(before).empty());
        EXPECT_EQ(caption(c.wheel), "立即获取");
        // 200 frames outlast the longest spin, so a draw that had started by mistake would have
        // finished and shown in the count.
        frames(200);
        EXPECT_EQ(drawsCounted(), counted);

        // Paid: the price goes, the prize comes.
        user().setGold(c.price);
        before = wallet();
        press(c.wheel);
        ASSERT_TRUE(machine()->startRun[size_t(c.wheel)]);
        prize = machine()->result[size_t(c.wheel)];
        const WheelEntry& paid = data_luckConfigs().find(c.wheel)->rewardProbability[size_t(prize->ids - 1)];
        auto change = gained(before);
        // Item 2 is gold, so the price enters as a negative amount of it. A gold prize falls on
        // the same key: a price of 5 and a prize of 20 gold would give a single entry of 15.
        std::map<int, int64_t> expected{{2, -c.price}};
        expected[paid.item] += paid.amount;
        // A gold prize equal to the price leaves the wallet as it was, so the entry of 0 is
        // dropped to match a list that holds changes alone.
        if (expected[2] == 0) expected.erase(2);
        EXPECT_EQ(change, expected);
        runUntilStopped(c.wheel);
        EXPECT_EQ(drawsCounted(), ++counted);
    }
    EXPECT_EQ(textOf(machine()->topBar.gold.get()), std::to_string(user().getGold())) << "the top bar follows";
}

TEST_F(PrizeMachineTest, EverySpinStopsWithItsPrizeOnRowFour) {
    openFromHub();
    // Thirty spins are ten on each wheel, at most 10 * (2 + 5 + 5) = 120 gold, so no spin is
    // refused for want of gold whatever the prizes are.
    user().setGold(100000);
    auto m = machine();
    for (int spin = 0; spin < 30; ++spin) {
        // The spins go round the reels 1, 2, 3, 1 and so on, so each reel is also tested from
        // where its own last spin left it.
        const int k = spin % 3 + 1;
        SCOPED_TRACE("spin " + std::to_string(spin) + " on reel " + std::to_string(k));
        press(k);
        ASSERT_TRUE(m->startRun[size_t(k)]);
        const int T = m->TotalFrame[size_t(k)];
        EXPECT_GE(T, 22);
        EXPECT_LE(T, 33);
        std::vector<float> speeds;
        while (m->startRun[size_t(k)] && speeds.size() < 400) {
            // The top cell is fetched anew on each tick because the front of the list changes as
            // the reel turns. Cells move down, so the old y minus the new y is the speed as a
            // positive number.
            auto* top = m->showListView[size_t(k)].front();
            float y = top->node->getPositionY();
            frames(1);
            speeds.push_back(y - top->node->getPositionY());
        }
        ASSERT_FALSE(m->startRun[size_t(k)]);
        // A spin starts at 7 units a tick, peaks at 48 and makes its last step at 19. The last
        // value matters for the resting place checked below.
        EXPECT_FLOAT_EQ(speeds.front(), 7);
        EXPECT_FLOAT_EQ(*std::max_element(speeds.begin(), speeds.end()), 48);
        EXPECT_FLOAT_EQ(speeds.back(), 19);
        EXPECT_GE(speeds.size(), 114u);
        EXPECT_LE(speeds.size(), 144u);
        EXPECT_EQ(m->runToFrame[size_t(k)], T + 2);
        auto& reel = m->showListView[size_t(k)];
        ASSERT_GE(reel.size(), 4u);
        // The very cell chosen at the tap is compared, not just its id, so another cell showing
        // the same prize would not pass.
        EXPECT_EQ(reel[3], m->result[size_t(k)]) << "the prize is the fourth cell from the top";
        const float y = reel[3]->node->getPositionY();
        EXPECT_LE(y, 175);
        // The reel stops on the tick that brings the prize to y 175 or past it. That last step is
        // 19, so the overshoot stays below 19 and the cell rests above 156 and at most at 175.
        EXPECT_GT(y, 175 - 19);
        // The reel's burst: dollars, gold bricks, or one kind for every other prize.
        const int item = m->result[size_t(k)]->type;
        // The burst follows the item type of the prize: 1 is dollars, 2 is gold bricks, and other
        // types share the star.
        const char* spark = item == 1 ? "spark_cash.png" : item == 2 ? "spark_gold.png" : "spark_star.png";
        ASSERT_TRUE(m->emitter[size_t(k)]);
        EXPECT_EQ(m->emitter[size_t(k)]->def().texture, std::string("CUI/CJ_Arma/") + spark);
        EXPECT_EQ(m->emitter[size_t(k)]->getPosition(), eng::Vec2(DlgLottery::kReelX[k - 1] + 100, 295));
        EXPECT_EQ(m->emitter[size_t(k)]->getParent(), m->view.get());
        // Every cell on the reel keeps the rows' spacing.
        for (size_t i = 1; i < reel.size(); ++i)
            EXPECT_FLOAT_EQ(reel[i - 1]->node->getPositionY() - reel[i]->node->getPositionY(), 120);
    }
}

TEST_F(PrizeMachineTest, AfterAWinOneFreeSpinTurnsAllThreeReels) {
    const float H = director().getWinSize().height;
    openAfterWin(RaidKind::Campaign);
    auto m = machine();
    EXPECT_TRUE(m->postBattle());
    EXPECT_FLOAT_EQ(m->view->getPositionY(), 2 * H) << "it drops in from above";
    seconds(0.4);
    EXPECT_FLOAT_EQ(m->view->getPositionY(), H / 2);
    EXPECT_EQ(m->luckBg->getFile(), "CUI/game/ImageView/choujiangdi2.png");
    EXPECT_FALSE(m->shopButton->isVisible());
    EXPECT_FALSE(m->shopPlaque->isVisible());
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FALSE(startButton(k)->isVisible());
        // After a battle the middle button alone is shown, and it turns all three reels.
        EXPECT_EQ(m->spinButtons[size_t(k)]->button->isVisible(), k == 2);
    }
    expectPrize11OnRowFour();
    // The menu and post-battle tables both put prize 11 on row four, so the ids cannot tell them
    // apart. The item types can: dollars on reel 1 and gold bricks on reel 2.
    ASSERT_TRUE(m->showListView[1][3]->type == 1 && m->showListView[2][3]->type == 2)
        << "the post-battle wheels are on the reels";

    auto before = wallet();
    press(2, true);
    // The spin uses up the middle entry of the saved list and leaves its neighbours at 1.
    EXPECT_EQ(user().getZPANFirst(), (std::vector<int>{1, 0, 1}));
    std::map<int, int64_t> expected;
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(m->startRun[size_t(k)]) << "reel " << k;
        const auto* prize = m->result[size_t(k)];
        const WheelEntry& e = data_luckWinConfigs().find(k)->rewardProbability[size_t(prize->ids - 1)];
        // Amounts are added by item, so two reels paying the same item would share one entry. That
        // is why the size of 3 checked below proves three different items.
        expected[e.item] += e.amount;
    }
    EXPECT_EQ(gained(before), expected);
    EXPECT_TRUE(expected.count(1) && expected.count(2) && expected.size() == 3)
        << "a dollar prize, a gold-brick prize and one of the rest";
    for (int k = 1; k <= 3; ++k) runUntilStopped(k);
    EXPECT_EQ(drawsCounted(), 0) << "post-battle spins are no lucky draws";
    EXPECT_FALSE(m->spinning->isVisible());

    // The one free spin of a saved game is used.
    before = wallet();
    // The middle entry is 0 by now, so this tap may neither start a reel nor pay anything.
    press(2, true);
    EXPECT_FALSE(m->startRun[2]);
    EXPECT_TRUE(gained(before).empty());

    // Leaving by the shop (which this build lacks: the hub) returns the machine to its menu mode.
    tapAt("Lottery", "Panel/ImageView_01_0/Button_04");
    EXPECT_FALSE(ui().get_win_status("Lottery"));
    EXPECT_TRUE(ui().get_win_status("Menu"));
    EXPECT_FALSE(m->postBattle());
    // The same machine object is opened again, so state left over from the post-battle show would
    // be seen here.
    openFromHub();
    EXPECT_TRUE(startButton(1)->isVisible());
    EXPECT_FALSE(m->spinButtons[2]->button->isVisible());
    EXPECT_EQ(m->luckBg->getFile(), "CUI/game/ImageView/choujiangdi.png");
}

TEST_F(PrizeMachineTest, ASavedSpinListCutShortReadsTheFirstRunSpinsItLacks) {
    // One entry is saved where three are needed. The two lacking ones read as 1, giving 0, 1, 1,
    // and the spin then takes the middle one, leaving 0, 0, 1.
    user().setZPANFirst({0});
    openAfterWin(RaidKind::Endless);
    press(2, true);
    EXPECT_TRUE(machine()->startRun[2]);
    EXPECT_EQ(user().getZPANFirst(), (std::vector<int>{0, 0, 1}));
}

TEST_F(PrizeMachineTest, LeavingMidSpinKeepsThePrizeAndTheNextShowStartsIdle) {
    openFromHub();
    auto m = machine();
    auto before = wallet();
    press(1);
    // 30 frames are far short of the shortest spin of 114 ticks, so the reel is surely still
    // turning when the machine is left.
    frames(30);
    ASSERT_TRUE(m->startRun[1]);
    tapAt("Lottery", "Panel/Button_Clear_0");
    EXPECT_TRUE(ui().get_win_status("Menu"));
    EXPECT_EQ(gained(before).size(), 1u) << "the prize was credited when the reel started";
    EXPECT_EQ(audio->currentMusic(), DlgMenu::kMusic);
    // Enough frames for the abandoned spin to have ended, had its tick gone on behind the hub.
    frames(200);
    EXPECT_EQ(drawsCounted(), 0) << "a spin left unfinished counts no draw";
    EXPECT_FALSE(m->emitter[1]);

    openFromHub();
    EXPECT_FALSE(m->startRun[1]);
    expectPrize11OnRowFour();
    // The reel tick of the last show ended with it: one tick a frame again.
    press(2);
    // A tick left over from the last show would run beside the new one and move the cell by more
    // than the 7 units of a first step.
    auto* top = m->showListView[2].front();
    float y = top->node->getPositionY();
    frames(1);
    EXPECT_FLOAT_EQ(y - top->node->getPositionY(), 7);
    // The lights switch every 0.3 s while the machine shows.
    bool lit = m->lights[0]->isVisible();
    // The two lights are shown in turn, so exactly one of them is visible at a time.
    EXPECT_NE(lit, m->lights[1]->isVisible());
    seconds(0.32);
    EXPECT_NE(m->lights[0]->isVisible(), lit);
}

TEST_F(PrizeMachineTest, ARollAlwaysLandsOnAPrize) {
    // Shares are given in ten-thousandths and stored as fractions, so 5000 becomes 0.5. Item and
    // amount are plain fillers, as the roll looks at the shares alone.
    auto wheel = [](std::vector<int> shares) {
        std::vector<WheelEntry> w;
        for (int s : shares) w.push_back({1, 1, s / 10000.0});
        return w;
    };
    const auto& w1 = data_luckConfigs().find(1)->rewardProbability;  // 4450, 1300, ...
    // A roll runs from 0 to 9999 and falls to the first prize whose running total of shares lies
    // above it. With a first share of 4450, roll 4449 gives prize 1 and roll 4450 prize 2. A
    // negative share takes no rolls, and an empty wheel gives 0, which means no prize.
    struct Case {
        std::vector<WheelEntry> prizes;
        int roll, prize;
    } cases[] = {
        {w1, 0, 1},
        {w1, 4449, 1},
        {w1, 4450, 2},
        {w1, 9989, 10},
        {w1, 9990, 11},
        {w1, 9999, 11},
        // Shares short of the whole: the last prize takes what is left.
        {wheel({5000, 4000, 990}), 9995, 3},
        // Shares beyond the whole: later prizes are cut short.
        {wheel({6000, 6000, 3000}), 9999, 2},
        {wheel({-5, 10000}), 0, 2},
        {{}, 0, 0},
    };
    for (auto& c : cases) EXPECT_EQ(DlgLottery::prizeOfRoll(c.prizes, c.roll), c.prize) << "roll " << c.roll;
}

TEST_F(PrizeMachineTest, EveryWheelGivesEveryPrizeAtItsShare) {
    auto m = machine();
    ASSERT_TRUE(m);
    constexpr int kDraws = 1'000'000;
    for (bool postBattle : {false, true}) {
        // The menu wheels go first, because this call switches the machine to the post-battle
        // tables for the rest of the test.
        if (postBattle) m->setLottotyDate(RaidKind::Campaign);
        for (int wheel = 1; wheel <= 3; ++wheel) {
            SCOPED_TRACE(std::string(postBattle ? "post-battle" : "menu") + " wheel " + std::to_string(wheel));
            const auto& prizes = postBattle ? data_luckWinConfigs().find(wheel)->rewardProbability
                                            : data_luckConfigs().find(wheel)->rewardProbability;
            // Twelve slots let prizes 1 to 11 index directly. The two assertions in the loop guard
            // that indexing.
            std::vector<int> seen(12, 0);
            for (int i = 0; i < kDraws; ++i) {
                int p = m->GenResults(wheel);
                ASSERT_GE(p, 1);
                ASSERT_LE(p, 11);
                ++seen[size_t(p)];
            }
            for (int j = 1; j <= 11; ++j) {
                const double q = prizes[size_t(j - 1)].tenThousandths() / 10000.0;
                const double expected = kDraws * q, sigma = std::sqrt(kDraws * q * (1 - q));
                // A prize with a share of 0 would satisfy the tolerance check below with no hits
                // at all, so it is caught here.
                EXPECT_GT(seen[size_t(j)], 0) << "prize " << j << " never came";
                // Six standard deviations keep chance failures practically out. For a share of 10
                // in 10000, a million draws expect 1000 hits with a deviation of about 31.6, so
                // roughly 809 to 1191 pass.
                EXPECT_NEAR(seen[size_t(j)], expected, 6 * sigma + 1) << "prize " << j;
            }
        }
    }
}
