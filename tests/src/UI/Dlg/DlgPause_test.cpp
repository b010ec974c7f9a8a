// The pause menu over a running battle: the opening, the switches, the
// sensitivity, continue and quit, each acting once per show.
#include "BattleEndFixture.hpp"

// Each test starts a battle through the fixture, pauses it, lets the menu fly in and taps its
// widgets, then reads the effect from the user's settings, the scene and the journal. The scene's
// timer links menu and battle: it is idle while the pause holds and runs again as soon as continue
// is tapped. Closing takes 0.6 s, so the checks stand on both sides of that wait: the choice acts
// at its start, the window leaves at its end.
class DlgPauseTest : public BattleEndFixture {};

TEST_F(DlgPauseTest, OpensWithButtonsFlyingInOneAfterAnotherAndTheSliderLast) {
    startBattle();
    pressPause();
    auto p = pauseMenu();
    ASSERT_TRUE(p);
    auto x = [&](const char* w) { return ui().find_widget("CPause", w)->getPositionX(); };
    const float home = 568;  // every button stands at the screen's middle
    frames(1);
    for (const char* w : {"Button_01", "Button_04"}) EXPECT_EQ(x(w), DlgPause::kOffScreenX) << w;
    // Continue starts at 0.1 s and lands 0.2 s later; quit starts at 0.4 s.
    seconds(0.32);
    // About 0.34 s in: continue (Button_04) landed at 0.3 s, while quit (Button_01) has not yet
    // left its start place.
    EXPECT_NEAR(x("Button_04"), home, 0.5);
    EXPECT_EQ(x("Button_01"), DlgPause::kOffScreenX);
    EXPECT_FALSE(p->Slider->isVisible());
    seconds(0.4);
    EXPECT_NEAR(x("Button_01"), home, 0.5);
    EXPECT_TRUE(p->Slider->isVisible());
    seconds(0.2);
    EXPECT_FLOAT_EQ(p->Slider->getScale(), 1);
}

TEST_F(DlgPauseTest, SwitchesFollowTheSavedStateAndActAtOnceWhilePaused) {
    user().setBgSongState(false);
    user().setSoundState(true);
    startBattle();
    audio->calls.clear();
    pressPause();
    seconds(1);
    auto p = pauseMenu();
    EXPECT_TRUE(p->Button03->isSelected()) << "music off opens ticked";
    EXPECT_FALSE(p->Button02->isSelected());
    // A ticked box means off, so this tap on the ticked music box turns the music on and the next
    // tap on it turns it off again.
    tapNode(*p->Button03);
    EXPECT_TRUE(user().getBgSongState());
    EXPECT_EQ(audio->currentMusic(), DlgPause::kBattleMusic) << "the battle music starts while still paused";
    tapNode(*p->Button02);
    EXPECT_FALSE(user().getSoundState());
    tapNode(*p->Button03);
    EXPECT_FALSE(user().getBgSongState());
    EXPECT_EQ(audio->currentMusic(), "");
    EXPECT_TRUE(scene().timer->isIdle()) << "the battle stays paused";
}

TEST_F(DlgPauseTest, ContinueResumesOnceAndTheNewSensitivityApplies) {
    startBattle();
    pressPause();
    seconds(1);
    auto p = pauseMenu();
    p->Slider->setPercent(80);
    tapWidget("CPause", "Button_04");
    tapWidget("CPause", "Button_04");  // during the closing wait
    EXPECT_EQ(count("hud goon"), 1u);
    // Read before any further time passes, so the battle must resume from the tap itself and not
    // from the end of the closing wait.
    EXPECT_FALSE(scene().timer->isIdle()) << "the battle runs at once";
    EXPECT_EQ(user().getSensitivity(), 80);
    EXPECT_DOUBLE_EQ(scene().Sensitivity, GameFireSence::sensitivityFactor(80));
    EXPECT_TRUE(pauseOnScreen()) << "the menu takes 0.6 s to close";
    seconds(0.65);
    EXPECT_FALSE(pauseOnScreen());
    EXPECT_TRUE(battle().inBattle());
}

TEST_F(DlgPauseTest, QuitEndsTheBattleOnceWithoutAResultAndShowsTheHubOnce) {
    startBattle();
    const int64_t money = user().getMoney();
    // Kills and dollars are put straight into the running battle, so the checks below can tell the
    // kills, which are kept, from the dollars, which are dropped.
    battle().destroy_monster_num = 4;
    battle().deathRrewardDollar = 500;
    const double kills = books().getDayTask().at(0);
    pressPause();
    seconds(1);
    for (int i = 0; i < 3; ++i) tapWidget("CPause", "Button_01");
    EXPECT_EQ(count("hide CGame"), 1u);
    EXPECT_FALSE(battle().inBattle());
    EXPECT_EQ(logged("gameOut: no battle in progress"), 0u) << "the battle is ended once";
    // No time has passed since the taps, so the battle is already over while the closing wait has
    // just begun.
    EXPECT_FALSE(isShown("Menu")) << "the hub waits for the menu to close";
    seconds(0.65);
    EXPECT_TRUE(isShown("Menu"));
    EXPECT_FALSE(isShown("CSettlement"));
    EXPECT_EQ(count("event id_31 1"), 1u) << "the hub opened once";
    EXPECT_EQ(user().getMoney(), money) << "a quit pays nothing";
    EXPECT_EQ(books().getDayTask().at(0), kills + 4) << "its kills still count for the missions";
}

TEST_F(DlgPauseTest, APauseDuringTheClosingWaitKeepsTheMenuStanding) {
    startBattle();
    pressPause();
    seconds(1);
    tapWidget("CPause", "Button_04");
    // Half of the 0.6 s wait is over when the second pause comes; the full second after it runs
    // past the moment the first close would have taken the menu away.
    seconds(0.3);
    pressPause();
    seconds(1);
    EXPECT_TRUE(pauseOnScreen());
    EXPECT_TRUE(ui().get_win_status("CPause"));
    EXPECT_TRUE(scene().timer->isIdle());
    // The new show takes taps again, once.
    tapWidget("CPause", "Button_04");
    EXPECT_FALSE(scene().timer->isIdle());
    seconds(0.65);
    EXPECT_FALSE(pauseOnScreen());
}

TEST_F(DlgPauseTest, TheMenuTakesEveryTouchAwayFromTheBattlefield) {
    startBattle();
    pressPause();
    seconds(1);
    // Taken once before both drags, so the single comparison at the end covers the open menu and
    // the closing wait together.
    const eng::Vec2 before = scene().sence->getPosition();
    touchBegan(100, 600);
    touchMoved(400, 500);
    touchEnded(400, 500);
    tapWidget("CPause", "Button_04");
    touchBegan(100, 600);  // during the closing wait
    touchMoved(400, 500);
    touchEnded(400, 500);
    EXPECT_EQ(scene().sence->getPosition(), before);
}
