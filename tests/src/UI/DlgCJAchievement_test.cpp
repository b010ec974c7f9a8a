// "CJAchievement": the combat record after battles, the achievements reached
// and claimed (medal board, wallet, saved states), the page choice and tabs,
// and what leaving reports.
#include "RewardScreensFixture.hpp"
#include "UI/Dlg/DlgCJAchievement.hpp"
#include "data/data_achievementConfig.hpp"

namespace {
// One state per achievement, at index id - 1. The tests below write 1 for reached and read 2 once
// it is claimed.
std::vector<int> savedStates() { return UserManager::instance().getachievement(); }
}  // namespace

// The tests reach the screen through the hub, as open() taps controls of the Menu window.
// Achievement ids count from 1 and the screen's lists from 0, so the helpers that take an id
// subtract 1.
class AchievementsTest : public RewardScreensFixture {
protected:
    // Looked up on each call rather than kept, because the tests close the screen and open it
    // again.
    std::shared_ptr<DlgCJAchievement> screen() { return ui().find_window_as<DlgCJAchievement>("CJAchievement"); }
    // Opens the screen from the hub: its button (the record) or its medal board (the achievements).
    void open(bool fromMedalBoard = false) {
        // Both ways in need the hub in front. A failed ASSERT below leaves only this helper, not
        // the test that called it.
        if (fromMedalBoard) tapNode(*menu->medalBoard->button);
        else tapEntry(5);
        ASSERT_TRUE(ui().get_win_status("CJAchievement"));
        ASSERT_FALSE(ui().get_win_status("Menu"));
    }
    // Relies on the rows standing in id order from 1 without gaps. The pointer does not own the
    // row, so it is good only while the screen keeps that row.
    eng::Node* row(int id) { return screen()->listscrollview[size_t(id - 1)].get(); }
    std::string percentOf(int id) {
        return textOf(eng::ui::seekByName(row(id)->getChildByName("Image_02").get(), "BitmapLabel"));
    }
    // Judged by the button the player sees, not by the saved state.
    bool claimable(int id) { return row(id)->getChildByName("Button")->isVisible(); }
    void claim(int id) {
        eng::Node* b = row(id)->getChildByName("Button").get();
        // The screen's claim() is called directly further down, so this check stands in for the
        // button: without it a row that offers nothing would be claimed too.
        ASSERT_TRUE(b->isVisible()) << "achievement " << id << " is not claimable";
        // The row may lie outside the list's window: press the wrapper as a tap would.
        screen()->claim(id);
    }
    // Counted from 0: shots, hits with their rate, headshots with their rate, summed best streaks,
    // kills.
    std::string stat(int i) { return textOf(screen()->statLabels[size_t(i)].get()); }
    // Grades count from 1, unlike the index of stat().
    std::string grade(int g) { return textOf(screen()->gradeLabels[size_t(g - 1)].get()); }
};

TEST_F(AchievementsTest, TheCombatRecordAfterTwoBattles) {
    open();
    EXPECT_FALSE(logs->contains("has no widget")) << logs->joined();
    EXPECT_TRUE(screen()->bg1->isVisible()) << "the hub's button opens the record";
    EXPECT_EQ(textOf(screen()->levelLabel.get()), "Lv1");
    EXPECT_EQ(textOf(screen()->expLabel.get()), "0/50");
    EXPECT_EQ(stat(0), "0");
    EXPECT_EQ(stat(1), "0(0.00%)") << "no shot: no division by zero";
    EXPECT_EQ(stat(2), "0(0.00%)");

    // A win, 70 + 1.6 + 4 points: grade 2; a loss, 1.33 + 3.33 points: grade 4.
    BattleStats won{.shots = 50, .hits = 20, .headshots = 4, .bestStreak = 3, .kills = 9, .hp = 100, .result = 0};
    BattleStats lost{.shots = 30, .hits = 10, .headshots = 2, .bestStreak = 1, .kills = 4, .result = 1};
    settleBattle(won);
    settleBattle(lost);
    user().setExperience(20);
    // The screen stayed open while the battles were settled, so it is closed and shown again
    // before the totals are read.
    tapAt("CJAchievement", "Panel/Button_Clear");
    open();
    EXPECT_EQ(stat(0), "80");
    // 20 + 10 hits over 50 + 30 shots: 30 / 80 = 37.50%.
    EXPECT_EQ(stat(1), "30(37.50%)");
    // The headshot rate is taken over shots too, not over hits: 6 / 80 = 7.50%, where 6 / 30 would
    // give 20%.
    EXPECT_EQ(stat(2), "6(7.50%)");
    EXPECT_EQ(stat(3), "4") << "the sum of the battles' best streaks";
    EXPECT_EQ(stat(4), "13");
    EXPECT_EQ(grade(1), "0");
    EXPECT_EQ(grade(2), "1");
    EXPECT_EQ(grade(4), "1");
    EXPECT_EQ(textOf(screen()->expLabel.get()), "20/50");
    EXPECT_FLOAT_EQ(screen()->expBar->getPercent(), 40);
}

TEST_F(AchievementsTest, ReachedAchievementsAreClaimedOnceAndFillTheMedalBoard) {
    // The career counts as the battles leave them in the bookkeeping.
    books().Zombies = 200;
    books().boss = 5;
    showMenuAgain();  // the hub saves them and marks what is reached
    // The badge counts what is reached and not yet claimed, the same number fnt1 shows on the
    // screen below.
    EXPECT_EQ(menu->Buttle[5]->badgeText(), "5") << "11, 12, 13, 17 and 18";
    open(true);
    EXPECT_TRUE(screen()->bg2->isVisible()) << "the medal board opens the achievements";
    EXPECT_TRUE(screen()->png->isVisible());
    EXPECT_EQ(textOf(screen()->fnt1.get()), "5");
    EXPECT_TRUE(claimable(11) && claimable(12) && claimable(13) && claimable(17) && claimable(18));
    EXPECT_EQ(percentOf(14), "40%") << "200 of 500";
    EXPECT_EQ(percentOf(19), "25%");

    // The board holds three medal ids and then the place the next medal takes, 1 to 3. Medal 12
    // goes to place 1 and 17 to place 2; 13 fills place 3 and turns the next place back to 1, so
    // 18 replaces 12. Each case builds on the board the one before it left, so their order
    // matters.
    struct Case {
        int id;
        int64_t dollars;
        std::vector<int> board;
    } cases[] = {
        {12, 1000, {12, 1, 1, 2}},
        {17, 2000, {12, 17, 1, 3}},
        {13, 3000, {12, 17, 13, 1}},
        {18, 5000, {18, 17, 13, 2}},
    };
    // Four of the five are claimed, so the count ends at 1: achievement 11 stays open.
    int left = 5;
    for (auto& c : cases) {
        SCOPED_TRACE("achievement " + std::to_string(c.id));
        auto before = wallet();
        claim(c.id);
        screen()->claim(c.id);  // tapped twice
        // The whole difference is compared: a second payment would show as double the dollars, and
        // any other item paid as an extra entry. Item 1 is money, item 2 gold.
        EXPECT_EQ(gained(before), (std::map<int, int64_t>{{1, c.dollars}}));
        EXPECT_EQ(savedStates()[size_t(c.id - 1)], 2) << "saved at the tap";
        EXPECT_EQ(user().getAchievementpngid(), c.board);
        EXPECT_FALSE(claimable(c.id));
        EXPECT_EQ(textOf(screen()->fnt1.get()), std::to_string(--left));
        EXPECT_EQ(screen()->ac[size_t(c.id - 1)]->icons->endPoint, eng::Vec2(180, 585));
        seconds(4.2);
    }
    EXPECT_EQ(textOf(screen()->topBar.money.get()), std::to_string(user().getMoney()));

    // The board keeps its medals in the hub.
    tapAt("CJAchievement", "Panel/Button_Clear");
    // Image_1 shows place 1, where 18 has replaced 12. The cast is unchecked, so the node must
    // exist and be an ImageView.
    auto* first = static_cast<eng::ui::ImageView*>(eng::ui::seekByName(menu->medalBoard->button.get(), "Image_1"));
    EXPECT_EQ(first->getFile(), "CUI/game/ImageView/chenjiu/" + data_achievementConfigs().find(18)->iconPng);
}

TEST_F(AchievementsTest, GunsAndBoughtMedalsPayWithoutTouchingTheMedalBoard) {
    // Gun 1 at its top level, and the medal of prop slot 1 sold by the shop.
    auto lock = user().getLock();
    // Entry 0 belongs to gun 1, whose achievement is id 1; level 5 is what makes that row
    // claimable.
    lock[0] = 5;
    user().setLock(lock);
    auto states = user().getachievement();
    // Index 20 is achievement 21. Here the state itself is set to reached, as no career count
    // stands behind a bought medal.
    states[20] = 1;
    user().setachievement(states);
    showMenuAgain();
    open(true);
    EXPECT_EQ(percentOf(22), "0%") << "a medal not bought shows no progress";
    ASSERT_TRUE(claimable(1));
    ASSERT_TRUE(claimable(21)) << "a bought medal is claimable";
    EXPECT_FALSE(row(1)->getChildByName("Image")->isVisible()) << "a gun row shows the gun";

    auto before = wallet();
    claim(1);
    EXPECT_EQ(gained(before), (std::map<int, int64_t>{{1, 1000}}));
    EXPECT_EQ(user().getAchievementpngid(), (std::vector<int>{11, 1, 1, 1})) << "guns never stand on the board";
    // A board saved with its next place out of range starts again at place 1.
    user().setAchievementpngid({11, 1, 1, 9});
    // Place 9 is outside 1 to 3, so medal 21 must land in place 1 and leave 2 as the next place.
    before = wallet();
    claim(21);
    EXPECT_EQ(gained(before), (std::map<int, int64_t>{{2, 100}}));
    // Gold flies to its own point, away from the (180, 585) of the dollar rewards.
    EXPECT_EQ(screen()->ac[20]->icons->endPoint, eng::Vec2(375, 590));
    EXPECT_EQ(user().getAchievementpngid(), (std::vector<int>{21, 1, 1, 2}));
}

TEST_F(AchievementsTest, ThePageOfEachShowAndTheTabs) {
    open(true);
    EXPECT_TRUE(screen()->bg2->isVisible());
    EXPECT_TRUE(screen()->checkBox02->isSelected());
    tapAt("CJAchievement", "Panel/Button_Clear");
    open();
    // The page shown last was the achievements, so this fails if the screen remembers its page
    // between shows.
    EXPECT_TRUE(screen()->bg1->isVisible()) << "back to the record without setMode";
    // The selected tab turns the page; the other changes nothing.
    tapAt("CJAchievement", "Panel/Image_1/CheckBox_02");
    EXPECT_TRUE(screen()->bg1->isVisible());
    EXPECT_FALSE(screen()->bg2->isVisible());
    EXPECT_FALSE(screen()->checkBox02->isSelected());
    // The box to tap is the one not named after the page it opens: from the record CheckBox_01
    // leads to the achievements and ticks CheckBox_02, and a tap on the ticked CheckBox_02 leads
    // back.
    tapAt("CJAchievement", "Panel/Image_1/CheckBox_01");
    EXPECT_TRUE(screen()->bg2->isVisible());
    EXPECT_FALSE(screen()->bg1->isVisible());
    EXPECT_TRUE(screen()->checkBox02->isSelected());
    tapAt("CJAchievement", "Panel/Image_1/CheckBox_02");
    EXPECT_TRUE(screen()->bg1->isVisible());

    // The add-gold button gives ten gold bricks each time.
    for (int n = 1; n <= 2; ++n) {
        tapAt("CJAchievement", "Panel/ImageView_01/Button_04");
        // The totals are absolute, 10 and then 20, so the player must start without gold.
        EXPECT_EQ(user().getGold(), 10 * n);
        EXPECT_EQ(textOf(screen()->topBar.gold.get()), std::to_string(10 * n));
    }
}

TEST_F(AchievementsTest, GunRowsPlayTheGunFromTheFrameOfItsUpgradedLook) {
    open(true);
    int guns = 0;
    for (const AchievementConfig& a : data_achievementConfigs()) {
        if (a.type != 1) continue;
        SCOPED_TRACE(a.name);
        eng::ArmatureNode* picture = nullptr;
        // The search does not stop at the first match: with several armatures in a row the last
        // one is checked, and with none the pointer stays null for the ASSERT.
        for (auto& child : row(a.id)->getChildren())
            if (auto* arm = dynamic_cast<eng::ArmatureNode*>(child.get())) picture = arm;
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->currentAnimation(), "Animation-" + a.name);
        // A lower bound, as the animation may have run on since it started.
        EXPECT_GE(picture->currentFrame(), 55);
        ++guns;
    }
    // Without this count the test would pass even if the loop met no gun at all.
    EXPECT_EQ(guns, 10);
}

TEST_F(AchievementsTest, TheSliderThumbStandsWhereTheListStandsWhenTheScreenOpensAgain) {
    // The second pass runs on the same game with achievement 1 now claimable, which makes the list
    // open at its top instead. The final check compares thumb and list with each other, so it
    // holds for both places.
    for (bool claimable : {false, true}) {
        SCOPED_TRACE(claimable ? "a row to claim" : "nothing to claim");
        if (claimable) {
            auto states = books().getchievement();
            states[0] = 1;  // the list opens at its top, where this row stands
            books().setachievement(states);
        }
        open(true);
        // The thumb's middle: half the list.
        tapNode(*screen()->Slider);
        seconds(0.6);
        // Shows that the tap really moved the list; if both stayed at 0, the comparison after
        // reopening would prove little.
        ASSERT_NEAR(screen()->LayerView->getScrolledPercentVertical(), 50, 2);
        tapAt("CJAchievement", "Panel/Button_Clear");
        open(true);
        seconds(0.6);
        EXPECT_NEAR(screen()->Slider->getPercent(), screen()->LayerView->getScrolledPercentVertical(), 2);
        tapAt("CJAchievement", "Panel/Button_Clear");
    }
}

TEST_F(AchievementsTest, TappingTheAchievementsTabStopsTheFlyingIcons) {
    books().Zombies = 1;
    showMenuAgain();
    open(true);
    auto before = wallet();
    claim(11);
    seconds(1);
    // The icons must still be in the air here, or the check after the tab tap would pass without
    // the tab stopping anything.
    ASSERT_TRUE(screen()->ac[10]->flying());
    tapAt("CJAchievement", "Panel/Image_1/CheckBox_02");
    EXPECT_FALSE(screen()->ac[10]->flying());
    EXPECT_TRUE(screen()->bg1->isVisible());
    EXPECT_EQ(gained(before), (std::map<int, int64_t>{{1, 500}})) << "the reward was paid at the tap";
}

TEST_F(AchievementsTest, LeavingReportsTheClaimedCount) {
    auto states = user().getachievement();
    for (int id : {11, 12, 13, 14, 15}) states[size_t(id - 1)] = 2;
    user().setachievement(states);
    showMenuAgain();
    struct Case {
        // The exit to CWq has to come last: open() needs the hub, and only the first exit returns
        // there.
        const char* button;
        const char* lands;
    } cases[] = {{"Panel/Button_Clear", "Menu"}, {"Panel/ImageView_01/Button_03", "CWq"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.button);
        open();
        // Events pile up over both passes, so each one is checked as exactly one more than before.
        // The value is the five states set to 2 above.
        const size_t reported = playerEvents("id_61001").size();
        tapAt("CJAchievement", c.button);
        EXPECT_FALSE(ui().get_win_status("CJAchievement"));
        EXPECT_TRUE(ui().get_win_status(c.lands));
        auto values = playerEvents("id_61001");
        ASSERT_EQ(values.size(), reported + 1);
        EXPECT_EQ(values.back(), 5);
    }
}
