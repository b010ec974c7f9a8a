// The hub "Menu": what it shows, where its buttons lead, the briefing opened
// from the chapter map, the win flag and the level-up prompt, the daily resets,
// the gun-cooling tick and the back key.
#include "HubFixture.hpp"
#include "UI/Dlg/DlgDialages.hpp"
#include "core/AudioManager.hpp"
#include "core/LayerManager.hpp"
#include "data/data_achievementConfig.hpp"
#include "data/data_levelConfig.hpp"
#include "data/data_luckConfig.hpp"
#include "engine/bridge.hpp"
#include "manager/UserManager.hpp"

namespace {
// Runs the hub through saved states, taps and restarts, and checks its labels, the windows it
// opens and what it writes to the store. The journal notes the calls that reach the other screens,
// so most tests clear it, act once and compare what was noted. Values changed through the user
// manager reach the labels when the hub is shown again, while the daily resets happen when the hub
// is made and therefore need a restart. The cooling tick belongs to neither: it starts with the
// hub and runs on while the hub is hidden.
std::string textOf(const eng::NodePtr& n) { return static_cast<eng::ui::Text*>(n.get())->getString(); }
UserManager& user() { return UserManager::instance(); }
}  // namespace

class HubTest : public HubFixture {
protected:
    // Lets the map's scroll to its region finish, then taps the level's button.
    void tapLevel(int level) {
        // The button is looked up after the wait, so that the tap is aimed at where the map has
        // come to rest.
        seconds(1.2);
        auto* b = levelButton(level);
        ASSERT_TRUE(b && b->isVisible()) << "level " << level << " is not open";
        tapNode(*b);
    }
    void tapEntry(int number) {
        ASSERT_TRUE(menu->Buttle[size_t(number)]);
        tapNode(*menu->Buttle[size_t(number)]->button);
    }
};

TEST_F(HubTest, TheFirstShowAfterAFreshStart) {
    EXPECT_EQ(textOf(menu->moneyLabel), "3000");
    EXPECT_EQ(textOf(menu->goldLabel), "0");
    EXPECT_EQ(textOf(menu->levelLabel), "LV.1");
    EXPECT_FLOAT_EQ(menu->expBar->getPercent(), 0);
    // The medal board shows the icon of achievement 11 only.
    auto* first = static_cast<eng::ui::ImageView*>(eng::ui::seekByName(menu->medalBoard->button.get(), "Image_1"));
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->getFile(), "CUI/game/ImageView/chenjiu/" + data_achievementConfigs().find(11)->iconPng);
    // The other two icons are checked as hidden, since showing the right one alone would not prove
    // that its neighbours are off.
    for (const char* other : {"Image_2", "Image_3"})
        EXPECT_FALSE(eng::ui::seekByName(menu->medalBoard->button.get(), other)->isVisible()) << other;
    // The map: level 1 alone, on chapter 1, region 1, arrows hidden.
    EXPECT_EQ(openLevels(), std::vector<int>{1});
    EXPECT_EQ(map->caption(), "收复失地一:0/15");
    EXPECT_FALSE(map->button01->isVisible());
    EXPECT_FALSE(map->button02->isVisible());
    EXPECT_TRUE(menu->moreGamesButton->isVisible()) << "without the native side the answer shows more games";
    EXPECT_FALSE(menu->touchPostion->isTouchEnabled());
    // The shared tip dialog stands above every dialog, with the hub's OK handler.
    ASSERT_TRUE(diale());
    EXPECT_EQ(diale()->getParent(), LayerManager::instance().get_layer_ui());
    EXPECT_EQ(diale()->getLocalZOrder(), 11);
    EXPECT_TRUE(diale()->callFunc);
    EXPECT_FALSE(logs->contains("has no widget")) << logs->joined();
    EXPECT_FALSE(logs->contains("chapter map: ")) << logs->joined();
}

TEST_F(HubTest, TheTopBarAndTheBadgesFollowTheSavedState) {
    // The bar is measured against the record of the level the player has now: at level 2, half of
    // that record's experience fills 50 percent.
    const int exp2 = data_levelConfigs().find(2)->levelExp;
    struct Case {
        int level;
        int experience;
        int endlessRuns;
        float bar;
        std::string prize, endless;  // badge text, "" when hidden
    } cases[] = {
        {2, exp2 / 2, 0, 50, "", ""},         // no prize badge below level 3
        {3, 0, 0, 0, "3", ""},                // three reels, one free draw each
        {4, 0, 0, 0, "3", ""},                // the endless badge waits for level 5
        {5, 0, 0, 0, "3", "1"},
        {5, 0, 1, 0, "3", ""},                // today's endless run is taken
        {21, 5, 0, 100, "3", "1"},            // no record for level 21: a full bar
    };
    for (auto& c : cases) {
        user().setlevel(c.level);
        user().setExperience(c.experience);
        user().setEndlessChallenge(c.endlessRuns);
        showMenuAgain();  // the copies of GameDataManager are read again at every show
        EXPECT_EQ(textOf(menu->levelLabel), "LV." + std::to_string(c.level));
        EXPECT_NEAR(menu->expBar->getPercent(), c.bar, 0.01) << "level " << c.level;
        // A hidden badge reads as an empty text, so one comparison covers both whether the badge
        // shows and what it says.
        auto badge = [](const GUIbuttonPtr& b) { return b->isBadgeVisible() ? b->badgeText() : std::string(); };
        EXPECT_EQ(badge(menu->Buttle[8]), c.prize) << "level " << c.level;
        EXPECT_EQ(badge(menu->Buttle[10]), c.endless) << "level " << c.level;
    }
}

TEST_F(HubTest, TappingCheckpointOneOpensTheBriefingForLevelOne) {
    // Installed before the tap, so that the statistics request sent on entering the checkpoint is
    // recorded.
    auto bridge = std::make_shared<eng::ScriptedNativeBridge>();
    eng::setNativeBridge(bridge);
    journal.clear();
    tapLevel(1);
    EXPECT_EQ(GameDataManager::instance().getCurrentCheckpoint(), 1);
    EXPECT_EQ(GameDataManager::instance().getGameConfigDate().second, RaidKind::Campaign);
    EXPECT_EQ(menu->CurrentCheckpoint, 1);
    EXPECT_TRUE(journalHas("show CTask"));
    EXPECT_TRUE(ui().get_win_status("CTask"));
    EXPECT_TRUE(ui().get_win_status("Menu")) << "the briefing opens over the hub";
    // The panel is switched on by the first tap and lies over the map, which is why the next tap
    // on the same button adds no second "show CTask".
    EXPECT_TRUE(menu->touchPostion->isTouchEnabled()) << "the map takes no touches under the briefing";
    ASSERT_TRUE(GameDataManager::instance().getTaskPostion());
    EXPECT_FALSE(journalHas("showTask CTask")) << "the briefing shows once the marker's begin animation is over";

    Checkpoint* cp = map->checkpoint(1);
    EXPECT_EQ(cp->armature->currentAnimation(), "yellow_01");
    tapNode(*levelButton(1));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "show CTask"), 1) << "the map lies under the touch panel now";
    // The marker is called directly here, since a tap on the screen would be caught by the panel.
    cp->tap();  // a second tap on the marker selects again and does not restart its animation
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "show CTask"), 2);
    EXPECT_EQ(cp->armature->currentAnimation(), "yellow_01");
    // The briefing waits for frame 20 of the begin animation. Frame 19 is tested first to show
    // that it does not enter early.
    cp->onFrameEvent(19);
    EXPECT_FALSE(journalHas("showTask CTask"));
    cp->onFrameEvent(20);
    EXPECT_TRUE(journalHas("showTask CTask"));
    EXPECT_EQ(cp->armature->currentAnimation(), "yellow_02");
    ASSERT_FALSE(bridge->requests().empty());
    EXPECT_EQ(bridge->requests().back().kind, "Stat");
    EXPECT_EQ(bridge->requests().back().op, "activate") << "entering checkpoint 1 is the activation event";
    // By now the marker plays its second animation, and its frames must not enter the checkpoint
    // again even though 25 is beyond 20.
    cp->onFrameEvent(25);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "showTask CTask"), 1) << "the rest animation enters nothing";
    eng::setNativeBridge(nullptr);
}

TEST_F(HubTest, TheEndlessStageOpensAboveItsUnlockLevel) {
    user().setlevel(3);
    // Shown again so that the hub works with the lowered level.
    showMenuAgain();
    journal.clear();
    tapEntry(10);
    EXPECT_TRUE(diale()->ifShow);
    EXPECT_EQ(diale()->id, -1);
    // The tip names level 4 as the least needed. Level 3 is therefore refused here and level 4 is
    // let in below, one test on each side of the limit.
    EXPECT_EQ(diale()->tipText, "你的实力还不够，\n挑战最少需要4级");
    EXPECT_TRUE(logs->contains("等级太低了"));
    EXPECT_FALSE(journalHas("show CTask"));
    seconds(2);
    EXPECT_FALSE(diale()->ifShow) << "the tip leaves by itself";

    user().setlevel(4);
    int before = menu->CurrentCheckpoint;
    // No new show lies between setting level 4 and this tap, so the button has to read the level
    // when it is pressed.
    tapEntry(10);
    EXPECT_EQ(GameDataManager::instance().getCurrentCheckpoint(), 9001);
    EXPECT_EQ(GameDataManager::instance().getTaskPostion(), std::optional<eng::Vec2>(eng::Vec2(1036, 96)));
    EXPECT_TRUE(journalHas("show CTask"));
    // The endless stage has no marker on the map, so its briefing is shown straight away instead
    // of waiting for an animation frame.
    EXPECT_TRUE(journalHas("showTask CTask"));
    EXPECT_EQ(menu->CurrentCheckpoint, before) << "the endless stage is no checkpoint of the map";
    // With no map marker involved, the panel that shields the map stays off, unlike after a tap on
    // a checkpoint.
    EXPECT_FALSE(menu->touchPostion->isTouchEnabled());
}

TEST_F(HubTest, TheEntryButtonsOpenTheirScreens) {
    struct Case {
        std::function<void()> tap;
        std::vector<std::string> journal;
        bool hubStays;
    } cases[] = {
        {[this] { tapEntry(3); }, {"show CShop"}, false},
        {[this] { tapEntry(4); }, {"show CShop"}, false},
        {[this] { tapEntry(5); }, {"show CJAchievement"}, false},
        {[this] { tapEntry(6); }, {"show Mercenary"}, false},
        {[this] { tapEntry(7); }, {"show CWq"}, false},
        {[this] { tapEntry(8); }, {"show Lottery"}, false},
        {[this] { tapEntry(9); }, {"create CRW", "show CRW"}, true},
        {[this] { tapNode(*menu->medalBoard->button); }, {"mode CJAchievement 2", "show CJAchievement"},
         false},
    };
    for (auto& c : cases) {
        // Each case starts from the hub alone, because most of the cases before it have left
        // another screen in its place.
        ui().hide_show_window();
        ui().show_window("Menu");
        seconds(0.5);
        // Cleared after the hub has settled, so the journal holds the tap's own calls and nothing
        // from showing the hub.
        journal.clear();
        c.tap();
        // The whole journal is compared, so a missing call, an extra one or a changed order fails.
        // For the medal board the mode has to be set before the screen is shown.
        EXPECT_EQ(journal, c.journal) << ::testing::PrintToString(c.journal);
        EXPECT_EQ(ui().get_win_status("Menu"), c.hubStays) << ::testing::PrintToString(c.journal);
    }
}

TEST_F(HubTest, AWonLevelMovesTheMapOnAndTheNextShowOpensTheLevelUpPrompt) {
    // A win raises the slot of the played level by 3: level 2 turns "4,2,3" into "4,5,3". Once all
    // three slots have left a region, its number in "Chapter" goes up, so winning 3 moves from
    // region 1 to 2. Winning 15 opens chapter 2, region 1. Endless runs leave the slots alone, and
    // a bonus win raises its slot without moving the region.
    struct Case {
        const char* what;
        const char* track, *chapter;  // saved before the start
        int level;                    // tapped; 0: the endless button
        int kind;
        bool levelRose;
        const char* trackAfter, *chapterAfter;
        // The prompt needs a campaign win that raised the level, on a checkpoint other than the
        // first. The endless row has a risen level and still expects none.
        bool prompt;
    } cases[] = {
        {"checkpoint 1: never a prompt", "1,2,3", "1,1,1,1", 1, RaidKind::Campaign, true, "4,2,3", "1,1,1,1", false},
        {"a normal level", "4,2,3", "1,1,1,1", 2, RaidKind::Campaign, true, "4,5,3", "1,1,1,1", true},
        {"no level gained", "4,5,3", "1,1,1,1", 3, RaidKind::Campaign, false, "4,5,6", "1,2,1,1", false},
        {"a region freed", "7,8,6", "1,1,1,1", 6, RaidKind::Campaign, true, "7,8,9", "1,3,1,1", true},
        {"a chapter's last level", "16,17,15", "1,5,1,1", 15, RaidKind::Campaign, true, "16,17,18", "2,1,1,1", true},
        {"a bonus button", "4,5,6", "1,2,1,1", 4, RaidKind::Bonus, false, "7,5,6", "1,2,1,1", false},
        {"the endless stage", "4,5,6", "1,2,1,1", 0, RaidKind::Endless, true, "4,5,6", "1,2,1,1", false},
        {"the last chapter", "118,119,120", "8,6,1,1", 118, RaidKind::Campaign, false, "121,119,120", "8,6,1,1",
         false},
    };
    for (auto& c : cases) {
        // The progress is written before the start because the map is built from the store when
        // the game comes up.
        restartWith([&](eng::PreferenceStore& p) {
            p.setString("CheckpointData", c.track);
            p.setString("Chapter", c.chapter);
            p.setInteger("level", 4);
            p.setInteger("dayend", 1);  // today's login reward is taken: its popup stays away from the map
        });
        // Level 0 stands for the endless stage, which has no button on the map and is entered
        // through the hub's entry 10.
        if (c.level) tapLevel(c.level);
        else tapEntry(10);
        winBattle(c.kind, c.levelRose);
        EXPECT_EQ(prefs().getString("CheckpointData"), c.trackAfter) << c.what;
        EXPECT_EQ(prefs().getString("Chapter"), c.chapterAfter) << c.what;
        EXPECT_EQ(ui().get_win_status("CSJPrompt"), c.prompt) << c.what;
        EXPECT_FALSE(GameDataManager::instance().getupgrade()) << c.what << ": the flag is cleared at every show";
        // The win mark is used up by the show and reads 1 again, the value that the lost battle
        // below sets by hand.
        EXPECT_EQ(menu->getWin(), 1) << c.what;
    }
}

TEST_F(HubTest, ALostBattleLeavesTheMapWhereItWas) {
    tapLevel(1);
    menu->setWin(1);
    // The level-up flag is raised although the battle was lost, to show that the flag alone does
    // not open the prompt.
    GameDataManager::instance().setupgrade(true);
    showMenuAgain();
    EXPECT_EQ(prefs().getString("CheckpointData"), "1,2,3");
    EXPECT_FALSE(ui().get_win_status("CSJPrompt"));
    EXPECT_EQ(openLevels(), std::vector<int>{1});
}

TEST_F(HubTest, TheLevelUpPromptRefreshesTheTopBarItCredits) {
    user().setlevel(2);
    ui().show_window("CSJPrompt");
    seconds(0.5);
    // The reward is read from the record of level 2, the level the player was given above, so the
    // test follows the table when it changes.
    long long reward = data_levelConfigs().find(2)->levelReward[0].count;
    tapNode(*ui().find_widget("CSJPrompt", "Button2"));
    // The hub is not shown again after the button is pressed, so the new sum can reach the label
    // only through the prompt itself. It is the starting 3000 plus the reward.
    EXPECT_EQ(textOf(menu->moneyLabel), std::to_string(3000 + reward));
}

class DailyResetTest : public HubFixture {};

TEST_F(DailyResetTest, TheResetsRunWhenTheHubIsMadeAndCompareTheDayOfTheYear) {
    const int today = kStartDay;
    // Each reset compares its saved day with today for being different, not for being older, so a
    // clock set back resets as well. A new day turns dayend from 1 to 0, the draws from 0 to 1 and
    // the endless runs from 2 to 0.
    struct Case {
        const char* what;
        int lastReset, day, dayend;  // login reward: "fisttimedata", "day", "dayend"
        int lastRefill, draws;       // prize draws: "luck_refre", "Luckmout1..3"
        int lastEndless, runs;       // endless: "EndlessTimer", "EndlessChall"
        int dayendAfter, drawsAfter, runsAfter;
    } cases[] = {
        {"the same day", today, 3, 1, today, 0, today, 2, 1, 0, 2},
        {"a new day", today - 1, 3, 1, today - 1, 0, today - 1, 2, 0, 1, 0},
        {"a clock set back", today + 1, 3, 1, today + 1, 0, today + 1, 2, 0, 1, 0},
        {"all seven rewards taken", today - 1, 7, 1, today, 0, today, 2, 1, 0, 2},
    };
    for (auto& c : cases) {
        // The three resets run while the hub is being made, so the old days and counts have to be
        // in the store before the restart.
        restartWith([&](eng::PreferenceStore& p) {
            p.setInteger("fisttimedata", c.lastReset);
            p.setInteger("day", c.day);
            p.setInteger("dayend", c.dayend);
            p.setInteger("luck_refre", c.lastRefill);
            for (int reel = 1; reel <= 3; ++reel) p.setInteger("Luckmout" + std::to_string(reel), c.draws);
            p.setInteger("EndlessTimer", c.lastEndless);
            p.setInteger("EndlessChall", c.runs);
        });
        EXPECT_EQ(prefs().getInteger("dayend"), c.dayendAfter) << c.what;
        // Today is written in every row, also where all seven rewards are taken and dayend is left
        // at 1. The saved day thus does not tell whether the login reward was opened again.
        EXPECT_EQ(prefs().getInteger("fisttimedata"), today) << c.what;
        for (int reel = 1; reel <= 3; ++reel)
            EXPECT_EQ(prefs().getInteger("Luckmout" + std::to_string(reel)), c.drawsAfter) << c.what;
        EXPECT_EQ(prefs().getInteger("luck_refre"), today) << c.what;
        EXPECT_EQ(prefs().getInteger("EndlessChall"), c.runsAfter) << c.what;
        EXPECT_EQ(prefs().getInteger("EndlessTimer"), today) << c.what;
    }
    // Past midnight within a run nothing resets until the next start.
    clock->setDayOfYear(today + 1);
    // Four runs are saved under a day that is now over. If showing the hub ran the reset, they
    // would drop to 0.
    prefs().setInteger("EndlessChall", 4);
    showMenuAgain();
    EXPECT_EQ(prefs().getInteger("EndlessChall"), 4);
}

class CoolingTest : public HubFixture {
protected:
    void startHeat() {
        // Guns 1, 2 and 5 are owned and gun 1 is in hand. Gun 3 carries 50 heat without being
        // owned, which shows that guns not owned do not cool.
        user().setLock({1, 1, 0, 0, 1, 0, 0, 0, 0, 0});
        user().setCooling({10, 1, 50, 0, 10, 0, 0, 0, 0, 0});
        user().setUse(1);
    }
};

TEST_F(CoolingTest, EveryTwentySecondsOwnedGunsCoolByTheirRecordsAndTheScreensHear) {
    startHeat();
    // The tick started when the main loading made the hub, in its second frame.
    while (director().totalTime() < 19.9) frames(1);
    // Checked just short of 20 seconds, so that a tick coming too early would be noticed.
    EXPECT_EQ(prefs().getString("Cooling"), "10,1,50,0,10,0,0,0,0,0");
    // Both screens are shown before the tick, since it tells its news to screens that are open at
    // that moment.
    ui().show_window("CGame");
    ui().show_window("CWq");
    journal.clear();
    // A short step across the 20 second mark, long enough for one tick and far from a second.
    seconds(0.2);
    // Gun 1 cools by 2, gun 2 (1.5) from 1 to nothing, gun 5 (0.8) from 10 to 9.2, kept whole.
    EXPECT_EQ(prefs().getString("Cooling"), "8,0,50,0,9,0,0,0,0,0");
    // Just the cooling and heat calls are kept, so anything else in the journal does not matter.
    // Their order is still compared.
    std::vector<std::string> calls;
    for (auto& j : journal)
        if (j.rfind("cool", 0) == 0 || j.rfind("heat", 0) == 0) calls.push_back(j);
    EXPECT_EQ(calls, (std::vector<std::string>{"cool CGame 2.000000", "heat CWq 1", "heat CWq 2", "heat CWq 5"}))
        << "the battle hears about the gun in hand, the weapons screen about every owned gun";
    // It goes on while the hub is hidden, as in a battle.
    ui().hide_window("Menu");
    // With the battle and the weapons screen closed too, the next tick has nobody to tell but must
    // still lower the stored heat.
    ui().hide_window("CGame");
    ui().hide_window("CWq");
    journal.clear();
    seconds(20);
    // Cooling goes on from the stored whole number and not from the exact one. Gun 5 was kept as
    // 9, and 9 less 0.8 is 8.2, kept as 8, so it loses a full 1 on each of these ticks. Gun 2
    // stays at 0 and does not go below.
    EXPECT_EQ(prefs().getString("Cooling"), "6,0,50,0,8,0,0,0,0,0");
    EXPECT_TRUE(std::none_of(journal.begin(), journal.end(), [](auto& j) { return j.rfind("cool", 0) == 0; }));
}

TEST_F(HubTest, TheBackKeyAsksWhetherToQuit) {
    key(eng::KeyCode::Back);
    ASSERT_TRUE(diale()->ifShow);
    EXPECT_EQ(diale()->id, DlgMenu::kQuitTip);
    EXPECT_EQ(diale()->tipText, "确定退出？");
    // The dialog gets time to come in before its button is tapped.
    seconds(0.5);
    tapNode(*diale()->Button_25);  // cancel
    seconds(1);
    EXPECT_FALSE(diale()->ifShow);
    EXPECT_FALSE(director().isEnded());

    // While another screen stands in the hub's place the key is not the hub's.
    tapEntry(3);
    // The shop has hidden the hub, so the same key must not bring up the quit question now.
    key(eng::KeyCode::Back);
    EXPECT_FALSE(diale()->ifShow);
    ui().hide_window("CShop");
    // The hub has to be shown again by hand, because hiding the shop directly skips the way back
    // that its own button would take.
    ui().show_window("Menu");

    key(eng::KeyCode::Back);
    seconds(0.5);
    tapNode(*diale()->Button_20);  // OK
    EXPECT_TRUE(logs->contains("退出游戏"));
    // With no native bridge installed, OK ends the program without a further answer to wait for.
    EXPECT_TRUE(director().isEnded());
}

