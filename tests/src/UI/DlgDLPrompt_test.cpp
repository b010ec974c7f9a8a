// The seven-day login reward "CDLPrompt" over seven days of play by the day of
// the year: what each day pays and where its icons fly, the day-2 hire, a
// quit right after the tap, the days it does not show, and the daily
// missions it starts again.
#include "RewardScreensFixture.hpp"
#include "UI/Dlg/DlgDLPrompt.hpp"
#include "data/data_everydayConfig.hpp"

// The tests claim in one run and look at the next: playOn() starts the program again on the same
// saved game, so what they check afterwards is what the claim really stored.
class LoginRewardTest : public RewardScreensFixture {
protected:
    // Level 4 is the lowest that shows the popup, as the level 3 cases below confirm. It is in the
    // store before the first start, so that the first hub already brings the popup up.
    void beforeStart() override { prefs().setInteger("level", 4); }
    std::shared_ptr<DlgDLPrompt> popup() { return ui().find_window_as<DlgDLPrompt>("CDLPrompt"); }
    bool shown() { return ui().get_win_status("CDLPrompt"); }
    // The program started again on a day of the year, on the saved game, changed by `edit`.
    void playOn(int day, const std::function<void(eng::PreferenceStore&)>& edit = {}) {
        // The clock is moved before `edit` changes the saved game. Without an edit the store goes
        // on as the last run left it; the test for an empty function is needed because calling one
        // throws.
        restartWith([&](eng::PreferenceStore& p) {
            clock->setDayOfYear(day);
            if (edit) edit(p);
        });
    }
    void claim() { tapAt("CDLPrompt", "Panel/Button_75"); }
    int greyed() {
        int n = 0;
        // A cell counts only when both its icon and its background are grey.
        for (auto& cell : popup()->AwardList) n += cell->Icon->isGrey() && cell->ImageBack->isGrey();
        return n;
    }
    // Index 1 is mercenary 2. The value is the level, with 0 for not hired.
    int partner2() { return user().getMercenaryData()[1]; }
};

TEST_F(LoginRewardTest, SevenDaysOfPlayTakeTheSevenRewardsInTurn) {
    // The end point follows the item: 1 flies to x 180, 2 to x 375, and both 3 and 4 to x 570.
    struct Case {
        int item, amount;
        eng::Vec2 to;
    } days[] = {
        {1, 2000, {180, 585}}, {2, 5, {375, 585}},    {4, 2, {570, 585}},     {1, 10000, {180, 585}},
        {2, 10, {375, 585}},   {3, 3, {570, 585}},    {1, 30000, {180, 585}},
    };
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE("day " + std::to_string(i));
        // Day 1 uses the start made by the fixture; each later day is a restart one calendar day
        // on.
        if (i > 1) playOn(kStartDay + i - 1);
        ASSERT_TRUE(shown());
        EXPECT_TRUE(ui().get_win_status("Menu")) << "over the hub";
        EXPECT_FALSE(logs->contains("has no widget")) << logs->joined();
        auto& cells = popup()->AwardList;
        ASSERT_EQ(cells.size(), 7u);
        EXPECT_EQ(greyed(), i - 1);
        EXPECT_FLOAT_EQ(cells[size_t(i - 1)]->Panel->getScale(), 1.2f) << "the day's cell is enlarged";
        EXPECT_EQ(cells[size_t(i - 1)]->Label_Day->getTextColor(), eng::Color4B(255, 255, 255, 255));
        EXPECT_EQ(cells[size_t(i - 1)]->Label_Day->getString(), "第" + std::to_string(i) + "天");
        // The strip scrolls in sixths, as seven cells have six steps between them: day 1 stands at
        // 0%, day 4 at 50%, day 7 at 100%.
        EXPECT_NEAR(popup()->ScrollView->getScrolledPercentHorizontal(), (i - 1) / 6.0 * 100, 0.5);
        EXPECT_EQ(cells[6]->ImageBack->getFile(), "CUI/game/ImageView/qita/ship_2.png");

        auto before = wallet();
        const int hired = partner2();
        // Wallet, mercenary and log are noted before the tap, since only their change belongs to
        // this day.
        const size_t claimsLogged = playerEvents("id_21001").size();
        claim();
        // Calls the button's handler directly; the exact wallet difference and the single new log
        // entry below show that it added nothing.
        popup()->FungetButton();  // a second tap
        EXPECT_EQ(gained(before), (std::map<int, int64_t>{{days[i - 1].item, days[i - 1].amount}}));
        // All of the claim is in the store at the tap.
        EXPECT_EQ(prefs().getInteger("day"), i);
        EXPECT_EQ(prefs().getInteger("dayend"), 1);
        // On the other days the level must equal the one noted before the tap, so the hire of day
        // 2 also has to last through the later restarts.
        EXPECT_EQ(partner2(), i == 2 ? 1 : hired) << "day 2 hires mercenary 2";
        EXPECT_EQ(playerEvents("id_21001").size(), claimsLogged + 1);
        auto& burst = *popup()->burst->icons;
        EXPECT_EQ(burst.mode, days[i - 1].item);
        EXPECT_EQ(burst.endPoint, days[i - 1].to);
        EXPECT_EQ(textOf(menu->moneyLabel.get()), std::to_string(user().getMoney())) << "the hub's bar follows";
        seconds(4.5);
        EXPECT_FALSE(shown()) << "it closes when the icons land";
        EXPECT_TRUE(ui().get_win_status("Menu"));
    }
    playOn(kStartDay + 7);
    EXPECT_FALSE(shown()) << "all seven are taken";
    // A new day does not open another claim once the seventh is taken.
    EXPECT_EQ(prefs().getInteger("dayend"), 1);
}

TEST_F(LoginRewardTest, AQuitRightAfterTheTapPaysTheDayOnce) {
    ASSERT_TRUE(shown());
    claim();
    // No time passes between tap and restart, so a reward paid only when the icons land would be
    // lost here.
    playOn(kStartDay);  // quit before the icons land, come back the same day
    EXPECT_FALSE(shown());
    EXPECT_EQ(user().getMoney(), 3000 + 2000);
    EXPECT_EQ(prefs().getInteger("day"), 1);

    // Day 2, with mercenary 2 already hired at level 3: its level stays.
    playOn(kStartDay + 1, [](eng::PreferenceStore& p) { p.setString("MercenaryData", "0,3,0,0,0"); });
    ASSERT_TRUE(shown());
    EXPECT_EQ(greyed(), 1);
    claim();
    // Started again on the same day, so that gold and mercenary are read back from the store.
    playOn(kStartDay + 1);
    EXPECT_FALSE(shown());
    EXPECT_EQ(user().getGold(), 5);
    // The day 2 hire would give level 1; a mercenary already at 3 must not fall back to it.
    EXPECT_EQ(partner2(), 3);
    playOn(kStartDay + 2);
    ASSERT_TRUE(shown());
    EXPECT_FLOAT_EQ(popup()->AwardList[2]->Panel->getScale(), 1.2f) << "day 3 is next";
}

TEST_F(LoginRewardTest, TheDaysItDoesNotShow) {
    claim();
    seconds(4.5);
    // Edits stay in the store from case to case. The last case therefore puts the level back to 4,
    // otherwise the level 3 of the case before would hide the popup by itself.
    struct Case {
        const char* why;
        int dayOfYear;
        std::function<void(eng::PreferenceStore&)> edit;
    } cases[] = {
        {"today's reward is taken", kStartDay, {}},
        {"below level 4", kStartDay + 1, [](eng::PreferenceStore& p) { p.setInteger("level", 3); }},
        {"all seven taken", kStartDay + 2, [](eng::PreferenceStore& p) {
             // As the seventh claim leaves it.
             p.setInteger("level", 4);
             p.setInteger("day", 7);
             p.setInteger("dayend", 1);
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.why);
        playOn(c.dayOfYear, c.edit);
        EXPECT_FALSE(shown());
    }
}

TEST_F(LoginRewardTest, ShowingItStartsTheDailyMissionsAgain) {
    struct Case {
        int level;
        bool reset;
    } cases[] = {{4, true}, {3, false}};
    for (auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The level also picks the day, so the two passes run on different days. Both lists are
        // written anew in each pass, so the reset of the first does not reach into the second.
        playOn(kStartDay + c.level, [&](eng::PreferenceStore& p) {
            p.setInteger("level", c.level);
            p.setString("DayTask", "700,600,5,0,0,0,0,0,0,0,9,0,0,0,0,0");
            p.setString("UnlockDayTask", "3,2,1,1,1,1,1,1,1,1,2,1,1,1,1,1");
        });
        EXPECT_EQ(shown(), c.reset);
        auto progress = user().getDayTask();
        auto stages = user().getUnlockDayTask();
        EXPECT_EQ(progress[0], c.reset ? 0 : 700) << "saved at once";
        EXPECT_EQ(stages[0], c.reset ? 1 : 3);
        EXPECT_EQ(stages[1], c.reset ? 1 : 2);
        EXPECT_EQ(progress[10], 9) << "one-time missions keep their progress";
        // Entry 10 holds a one-time mission: its stage stays 2 while the stages of entries 0 and 1
        // return to 1.
        EXPECT_EQ(stages[10], 2);
        EXPECT_EQ(books().getTask(1), c.reset ? 0 : -1) << "700 kills reach the third stage's 600";
    }
}

TEST_F(LoginRewardTest, ASavedDayBeyondTheStripPaysNothingAndCloses) {
    playOn(kStartDay + 1, [](eng::PreferenceStore& p) {
        // Day 9 is past the seven cells, while dayend 0 says that today's reward is still open, so
        // the popup comes up with nothing left to give.
        p.setInteger("day", 9);
        p.setInteger("dayend", 0);
        p.setInteger("fisttimedata", kStartDay + 1);
    });
    ASSERT_TRUE(shown()) << "a damaged saved game still shows the popup";
    EXPECT_EQ(greyed(), 7);
    auto before = wallet();
    claim();
    // It closes at the tap itself, with no wait, as there are no icons to land.
    EXPECT_FALSE(shown());
    EXPECT_TRUE(gained(before).empty());
    // The count is neither raised to 10 nor brought back into range.
    EXPECT_EQ(prefs().getInteger("day"), 9);
}
