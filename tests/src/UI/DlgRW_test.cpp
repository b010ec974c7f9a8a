// The missions screen "CRW": which missions it lists, missions moved on by
// battle results and claimed stage by stage (wallet, saved stage, the burst's
// way), a claim tapped twice, and closing while the icons fly.
#include "RewardScreensFixture.hpp"
#include "UI/Dlg/DlgRW.hpp"
#include "data/data_missionConfig.hpp"

// Sets mission progress and stages in the player's books, shows the missions screen and reads its
// rows back by mission number, counted from 1 while the lists behind them count from 0. A claim
// pays and saves the next stage at once, then its icons fly; the row moves on to that stage only
// when they land. Tests therefore compare the wallet right after the claim and wait 4.2 seconds
// before the next one. Values written to the books while the screen is open need reopen() before
// the rows are read.
class MissionsScreenTest : public RewardScreensFixture {
protected:
    std::shared_ptr<DlgRW> screen() { return ui().find_window_as<DlgRW>("CRW"); }
    void open() {
        tapEntry(9);
        ASSERT_TRUE(ui().get_win_status("CRW"));
        ASSERT_TRUE(ui().get_win_status("Menu")) << "the missions open over the hub";
    }
    void reopen() {
        ui().hide_window("CRW");
        ui().show_window("CRW");
    }
    // The vector keeps a row for missions that are not listed too, so this works for a hidden
    // mission as well.
    eng::Node* row(int mission) { return screen()->listScrollView[size_t(mission - 1)].get(); }
    // Names are looked up under the row's outer "Image"; part(1, "Image") is thus a second node of
    // that name inside it, the reward's currency icon.
    eng::Node* part(int mission, const std::string& name) {
        return row(mission)->getChildByName("Image")->getChildByName(name).get();
    }
    // An unlisted row still exists but hangs under no parent, so having a parent is the sign of
    // being listed.
    bool isListed(int mission) { return row(mission)->getParent() != nullptr; }
    std::vector<int> listedMissions() {
        std::vector<int> out;
        for (int i = 1; i <= DlgRW::kMissions; ++i)
            if (isListed(i)) out.push_back(i);
        return out;
    }
    // What the row shows: "claim", "done" (the check mark) or the percent.
    std::string status(int mission) {
        if (part(mission, "Button_01")->isVisible()) return "claim";
        auto* image = static_cast<eng::ui::ImageView*>(part(mission, "Image_02"));
        if (!image->isVisible()) return "nothing";
        if (image->getFile() == "CUI/game/Button/gou.png") return "done";
        return textOf(image->getChildByName("BitmapLabel").get());
    }
    // Stages count from 1, and 4 means that the three stages are claimed. This writes the books
    // only; an open screen shows it after reopen().
    void setProgress(int mission, int progress, int stage) {
        books().getDayTask()[size_t(mission - 1)] = progress;
        books().getUnlockDayTask()[size_t(mission - 1)] = stage;
    }
    void setFurthestLevel(int level) { books().CheckpointData = {level, level, level}; }
};

TEST_F(MissionsScreenTest, ListsTheMissionsWhoseStageIsOpen) {
    struct Case {
        int furthest;
        std::vector<std::pair<int, int>> stages;  // mission, stage
        std::vector<int> listed;
        const char* why;
    } cases[] = {
        {3, {}, {1, 2}, "a new game: missions 3 and 4 open at 4 and 5"},
        {5, {}, {1, 2, 3, 4}, ""},
        {9, {{5, 2}}, {1, 2, 3, 4, 5, 6}, "mission 5's second stage opens at 9"},
        {8, {{5, 2}}, {1, 2, 3, 4, 6}, "stage 1 was open, stage 2 is not yet"},
        {123, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "the one-time missions open at 150, beyond the last level"},
        {123, {{1, 4}, {5, 4}}, {1, 2, 3, 4, 6, 7, 8, 9, 10}, "all claimed: 1 stays with its mark, 5 goes"},
        {1, {{1, 4}}, {1}, "the first four stay only once their first stage is open"},
    };
    open();
    for (auto& c : cases) {
        SCOPED_TRACE(c.why);
        setFurthestLevel(c.furthest);
        // Puts the 16 missions back to the first stage, so that no case inherits stages from the
        // one before.
        for (int i = 1; i <= 16; ++i) setProgress(i, 0, 1);
        for (auto [mission, stage] : c.stages) setProgress(mission, 0, stage);
        reopen();
        EXPECT_EQ(listedMissions(), c.listed) << "furthest level " << c.furthest;
    }
    // The last case left mission 1 at stage 4 with progress 0, so its check mark comes from the
    // stage and not from the progress.
    setFurthestLevel(5);
    reopen();
    EXPECT_EQ(status(1), "done");
    EXPECT_EQ(status(2), "0%") << "a mission in progress shows its percent";
    EXPECT_FALSE(logs->contains("has no widget")) << logs->joined();
}

TEST_F(MissionsScreenTest, BattleKillsMoveMissionOneOnAndItsStagesAreClaimedOneByOne) {
    BattleStats battle{.kills = 12, .result = 0};
    settleBattle(battle);
    showMenuAgain();
    open();
    ASSERT_EQ(status(1), "claim") << "12 kills of the first stage's 10";
    EXPECT_EQ(textOf(part(1, "Label_1")), "杀死10只僵尸");
    EXPECT_EQ(textOf(part(1, "Label_3")), "500");
    EXPECT_EQ(static_cast<eng::ui::ImageView*>(part(1, "Image"))->getFile(), "CUI/game/ImageView/Stop/cash.png");
    EXPECT_TRUE(menu->Buttle[9]->isBadgeVisible()) << "the hub counts it";

    // gained() compares with this snapshot by currency, 1 for dollars and 2 for gold bricks; a
    // currency that did not change is absent from the map, so equality also shows that nothing
    // else was paid.
    auto before = wallet();
    tapNode(*part(1, "Button_01"));
    EXPECT_EQ(gained(before), (std::map<int, int64_t>{{1, 500}}));
    // Called directly, because the button has already given way to the check mark.
    screen()->claim(1);  // a second tap while the icons fly
    EXPECT_EQ(gained(before), (std::map<int, int64_t>{{1, 500}})) << "paid once";
    EXPECT_EQ(user().getUnlockDayTask()[0], 2) << "the stage is saved at the tap";
    EXPECT_EQ(status(1), "done") << "the check mark stands while the icons fly";
    auto& burst = *screen()->ac[0]->icons;
    EXPECT_TRUE(burst.ifRun);
    EXPECT_EQ(burst.mode, 1);
    EXPECT_EQ(burst.endPoint, eng::Vec2(180, 585));

    // Outlasts the flight. Only after the landing does the row show the second stage.
    seconds(4.2);
    EXPECT_FALSE(burst.ifRun);
    EXPECT_EQ(textOf(part(1, "Label_1")), "杀死300只僵尸");
    EXPECT_EQ(status(1), "4%") << "12 of 300: progress runs on across the stages";
    EXPECT_EQ(textOf(part(1, "Label_3")), "2000");
    EXPECT_FALSE(menu->Buttle[9]->isBadgeVisible()) << "the hub's badge is refreshed at the landing";

    // Enough kills for the last two stages: each is claimed in turn.
    battle.kills = 600;
    // Claims do not use progress up, so this one battle completes both the second and the third
    // stage.
    settleBattle(battle);
    reopen();
    for (auto [stage, pay] : {std::pair{2, 2000}, std::pair{3, 3000}}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        ASSERT_EQ(status(1), "claim");
        before = wallet();
        tapNode(*part(1, "Button_01"));
        // The next stage is complete too, but it waits for these icons to land.
        screen()->claim(1);
        // Just one stage's pay, although the second call found the next stage complete: the flying
        // icons hold it back.
        EXPECT_EQ(gained(before), (std::map<int, int64_t>{{1, pay}}));
        EXPECT_EQ(user().getUnlockDayTask()[0], stage + 1);
        seconds(4.2);
    }
    // Stage 4 lies past the last one; mission 1 keeps its row with the mark instead of leaving the
    // list.
    EXPECT_EQ(status(1), "done");
    EXPECT_EQ(user().getUnlockDayTask()[0], 4);
}

TEST_F(MissionsScreenTest, EachStagePaysInItsOwnCurrency) {
    setFurthestLevel(15);
    // A progress of 8 completes the three stages at once, so the loop can claim them in turn
    // without more draws.
    setProgress(6, 8, 1);  // prize-machine draws: 4, 6 and 8
    open();
    struct Case {
        int stage;
        int currency, amount;
        eng::Vec2 to;
    } cases[] = {{1, 1, 1000, {180, 585}}, {2, 2, 2, {375, 590}}, {3, 2, 5, {375, 590}}};
    for (auto& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        ASSERT_EQ(status(6), "claim");
        const std::string icon = c.currency == 1 ? "cash.png" : "gold.png";
        EXPECT_EQ(static_cast<eng::ui::ImageView*>(part(6, "Image"))->getFile(), "CUI/game/ImageView/Stop/" + icon);
        auto before = wallet();
        screen()->claim(6);  // its row lies below the list's window
        EXPECT_EQ(gained(before), (std::map<int, int64_t>{{c.currency, c.amount}}));
        // The burst's mode is the currency's number, and it also decides where the icons fly:
        // dollars to (180, 585), gold bricks to (375, 590).
        EXPECT_EQ(screen()->ac[5]->icons->mode, c.currency);
        EXPECT_EQ(screen()->ac[5]->icons->endPoint, c.to);
        seconds(4.2);
    }
    // The list is made up again at a show, which is when the finished mission drops out.
    reopen();
    EXPECT_FALSE(isListed(6)) << "a mission past its last stage leaves the list";
}

TEST_F(MissionsScreenTest, ClosingWhileTheIconsFlyKeepsTheRewardAndShowsTheHub) {
    setProgress(2, 600, 1);
    open();
    auto before = wallet();
    tapNode(*part(2, "Button_01"));
    // One second is well inside the flight, so the screen closes with icons still in the air.
    seconds(1);
    journal.clear();
    tapAt("CRW", "Panel/Button_Clear");
    EXPECT_FALSE(ui().get_win_status("CRW"));
    EXPECT_TRUE(ui().get_win_status("Menu"));
    EXPECT_FALSE(screen()->ac[1]->flying());
    EXPECT_EQ(screen()->view->getChildrenCount(), 1u) << "no icon left behind: only the layout";
    // The pay does not depend on the landing: it was booked at the tap, together with stage 2, so
    // closing early neither loses nor repeats it.
    EXPECT_EQ(gained(before), (std::map<int, int64_t>{{1, 500}}));
    EXPECT_EQ(user().getUnlockDayTask()[1], 2);
    open();
    EXPECT_EQ(status(2), "60%") << "600 of the second stage's 1000";
}
