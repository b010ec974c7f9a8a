// The hub's settings panel (music, sound effects, more games, quitting) and
// the settings dialog of its own, "CSetrer".
#include "HubFixture.hpp"
#include "UI/Dlg/DlgDialages.hpp"
#include "UI/Dlg/DlgSetter.hpp"
#include "core/AudioManager.hpp"
#include "engine/bridge.hpp"
#include "manager/UserManager.hpp"

// Works the hub's settings panel by taps and checks that its boxes, the stored switches, the audio
// manager and the music being played agree. A ticked box means off, so box and switch are always
// compared as opposites. The panel slides in and out over a short time, so the tests let the slide
// end before they judge where it stands. Later fixtures restart the hub with a scripted native
// side that answers its music request, and the separate dialog "CSetrer" is tested on its own.
class SettingsPanelTest : public HubFixture {
protected:
    void open() {
        seconds(0.3);
        tapNode(*menu->btn1);
        seconds(0.3);
    }
    bool isOpen() const { return menu->panelSetter->isVisible(); }
    // A tap on the panel at a point of the screen.
    void touchAt(eng::Vec2 p) { tap(p.x, p.y); }
    // The point is worked out from where the inner part stands at the moment of the call, so it
    // has to be asked for after the slide has ended.
    eng::Vec2 innerCentre() const {
        eng::Size s = menu->setterInner->getContentSize();
        return menu->setterInner->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    AudioManager& sound() { return AudioManager::instance(); }
};

TEST_F(SettingsPanelTest, OpeningShowsTheSwitchesAndSlidesThePanelIn) {
    // The switch is changed before the panel opens, because the boxes take their state from the
    // switches on opening.
    UserManager::instance().setSoundState(false);
    open();
    EXPECT_TRUE(isOpen());
    EXPECT_FALSE(menu->btn1->isVisible());
    EXPECT_TRUE(menu->closeButton->button->isVisible());
    EXPECT_FALSE(menu->musicBox->isSelected()) << "music on: unticked";
    EXPECT_TRUE(menu->effectsBox->isSelected()) << "effects off: ticked";
    EXPECT_EQ(menu->setterInner->getPosition(), eng::Vec2(159, 268));
    EXPECT_EQ(map->png[1]->getPosition(), eng::Vec2(-70, 360)) << "the pointer tour stops";
    tapNode(*menu->closeButton->button);
    // The tap just starts the slide out; the panel stays visible until the slide is over, and the
    // settings button comes back with it.
    EXPECT_TRUE(isOpen()) << "the panel leaves with its slide";
    seconds(0.3);
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(menu->btn1->isVisible());
    EXPECT_EQ(menu->setterInner->getPosition(), eng::Vec2(-203, 268));
}

TEST_F(SettingsPanelTest, TheBoxesSwitchMusicAndEffectsInTheStoreAndTheAudio) {
    open();
    ASSERT_EQ(audio->currentMusic(), DlgMenu::kMusic);
    // The count is kept so that the later check can tell a track started anew from one that was
    // merely resumed.
    int starts = audio->musicStarts;
    tapNode(*menu->musicBox);
    EXPECT_TRUE(menu->musicBox->isSelected());
    EXPECT_FALSE(prefs().getBool("BgSong"));
    EXPECT_FALSE(sound().is_play_music());
    EXPECT_EQ(audio->currentMusic(), "") << "ticking the music box stops the music at once";
    tapNode(*menu->musicBox);
    EXPECT_TRUE(prefs().getBool("BgSong"));
    EXPECT_TRUE(sound().is_play_music());
    EXPECT_EQ(audio->currentMusic(), DlgMenu::kMusic);
    EXPECT_EQ(audio->musicStarts, starts + 1) << "from the beginning: stopping forgot the track";

    tapNode(*menu->effectsBox);
    EXPECT_FALSE(prefs().getBool("Sound"));
    EXPECT_FALSE(sound().is_play_sound_effect());
    EXPECT_FALSE(sound().playEffect("sounds/Button.mp3")) << "no effect plays while they are off";
    tapNode(*menu->effectsBox);
    EXPECT_TRUE(prefs().getBool("Sound"));
    EXPECT_TRUE(sound().is_play_sound_effect());
    // The switches hold across a new start.
    tapNode(*menu->musicBox);
    // The restart passes no changes to the store, so the silence afterwards comes from the switch
    // saved by the tap above.
    restartWith(nullptr);
    EXPECT_FALSE(sound().is_play_music());
    EXPECT_EQ(audio->musicStarts, 0);
}

TEST_F(SettingsPanelTest, ATouchOutsideTheInnerPartClosesAndOneOnItDoesNot) {
    open();
    touchAt(innerCentre());
    seconds(0.3);
    EXPECT_TRUE(isOpen()) << "a touch between the inner part's widgets";
    // The log line proves that the touch reached the panel. Without it, a tap that missed
    // everything would also leave the panel open.
    EXPECT_TRUE(logs->contains("toucEnable"));
    touchAt({900, 300});
    seconds(0.3);
    EXPECT_FALSE(isOpen());
    // Closed, the panel hears nothing.
    logs->clear();
    touchAt({900, 300});
    EXPECT_FALSE(logs->contains("toucEnable"));
}

TEST_F(SettingsPanelTest, OpenedAgainDuringItsCloseSlideItStaysOpen) {
    open();
    tapNode(*menu->closeButton->button);
    // A third of the way into the slide, so the close is under way but its end has not yet hidden
    // the panel.
    seconds(0.1);
    menu->FunButtle01();  // the settings button shows again at once; a quick second tap
    // This outlasts the slide that was cut off. If its ending still ran, it would hide the panel
    // that has just been opened again.
    seconds(0.5);
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(menu->closeButton->button->isVisible());
    EXPECT_EQ(menu->setterInner->getPosition(), eng::Vec2(159, 268));
}

TEST_F(SettingsPanelTest, TheExitButtonAsksOnceAndOkEndsTheProgram) {
    auto bridge = std::make_shared<eng::ScriptedNativeBridge>();
    eng::setNativeBridge(bridge);
    open();
    tapNode(*menu->exitButton);
    size_t exits = 0;
    // The comparison adds 1 for each matching request, so other requests sent through the bridge
    // do not disturb the count.
    for (auto& r : bridge->requests()) exits += r.op == "exit";
    EXPECT_EQ(exits, 1u);
    // Quitting takes two rounds with the native side. Status "3" to "exit" makes the game show its
    // own question; OK sends "exitok", and status "3" to that ends the program. Each answer is
    // given a frame to arrive.
    bridge->answerNext("3", "");
    frames(1);
    ASSERT_TRUE(diale()->ifShow) << "the native side leaves the exit to the game";
    EXPECT_EQ(diale()->tipText, "确定退出？");
    seconds(0.5);
    tapNode(*diale()->Button_20);
    ASSERT_EQ(bridge->requests().back().op, "exitok");
    EXPECT_FALSE(director().isEnded());
    bridge->answerNext("3", "");
    frames(1);
    EXPECT_TRUE(director().isEnded());
    // The bridge is shared by the whole process, so it is taken out again before later tests run.
    eng::setNativeBridge(nullptr);
}

TEST_F(SettingsPanelTest, TheMoreGamesButtonAsksTheNativeSide) {
    seconds(0.3);
    tapNode(*menu->moreGamesButton);
    EXPECT_TRUE(logs->contains("Android接口开始 more"));
    // With no bridge installed the request is answered with status 3 and data 1, the same pair
    // that shows the button and changes no switch in the table below.
    EXPECT_TRUE(logs->contains("更多游戏 3 1"));
}

// The answer to the "music" request the hub sends when it is made.
class MusicAnswerTest : public SettingsPanelTest {
protected:
    void answerWith(const std::string& status, const std::string& data) {
        // The bridge is put in while the restart is being prepared, because the hub sends its
        // request as soon as it is made. Both switches are stored as on, so an answer that changes
        // nothing is seen as two switches still on.
        restartWith([&](eng::PreferenceStore& p) {
            p.setBool("BgSong", true);
            p.setBool("Sound", true);
            bridge = std::make_shared<eng::ScriptedNativeBridge>();
            bridge->setAutoAnswer("Pay", "music", status, data);
            eng::setNativeBridge(bridge);
        });
        frames(2);
    }
    void TearDown() override {
        // The bridge goes before the fixture is torn down, so the teardown does not talk to it.
        eng::setNativeBridge(nullptr);
        SettingsPanelTest::TearDown();
    }
    std::shared_ptr<eng::ScriptedNativeBridge> bridge;
};

TEST_F(MusicAnswerTest, EachAnswerSetsTheSwitchesAndTheMoreGamesButton) {
    struct Case {
        // The status sets the two switches and the data decides on the button. The column "ticked"
        // is the music box and so the reverse of "music".
        const char* status, *data;
        bool music, effects, ticked, moreGames;
    } cases[] = {
        {"1", "1", true, false, false, true},  // music on, effects off
        {"0", "0", false, true, true, false},  // the reverse
        {"3", "1", true, true, false, true},   // no change
        {"7", "x", true, true, false, false},  // unknown: no change
    };
    for (auto& c : cases) {
        answerWith(c.status, c.data);
        std::string what = std::string(c.status) + "," + c.data;
        EXPECT_EQ(prefs().getBool("BgSong"), c.music) << what;
        EXPECT_EQ(prefs().getBool("Sound"), c.effects) << what;
        EXPECT_EQ(sound().is_play_music(), c.music) << what;
        // Switched off, the music is expected to be stopped altogether, which reads as an empty
        // track name.
        EXPECT_EQ(audio->currentMusic(), c.music ? DlgMenu::kMusic : "") << what;
        EXPECT_EQ(menu->musicBox->isSelected(), c.ticked) << what;
        EXPECT_EQ(menu->moreGamesButton->isVisible(), c.moreGames) << what;
    }
}

class SettingsDialogTest : public HubFixture {};

TEST_F(SettingsDialogTest, ItsBoxesUndoEveryChangeAndItsCloseGoesBackToTheHub) {
    ui().show_window("CSetrer");
    auto setter = ui().find_window_as<DlgSetter>("CSetrer");
    ASSERT_TRUE(setter);
    EXPECT_TRUE(setter->view->getParent());
    setter->InitChek();
    seconds(0.3);
    tapNode(*setter->box1);
    // The tap would tick the box, but the dialog unticks it again and stores nothing, so the box
    // ends as it began.
    EXPECT_FALSE(setter->box1->isSelected());
    EXPECT_TRUE(logs->contains("未选中"));
    EXPECT_TRUE(prefs().getBool("BgSong")) << "nothing is stored";
    // The hub is hidden first, so that finding it shown at the end proves that the close button
    // brought it back.
    ui().hide_window("Menu");
    tapNode(*setter->closeButton->button);
    EXPECT_TRUE(logs->contains("隐藏窗口CSter"));
    EXPECT_FALSE(ui().get_win_status("CSetrer"));
    EXPECT_FALSE(setter->view->getParent());
    EXPECT_TRUE(ui().get_win_status("Menu"));
}
