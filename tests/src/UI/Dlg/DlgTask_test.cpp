// The mission briefing: which record and raid kind a checkpoint plays, what
// the card shows, the three ways out, the growth out of the tap point and the
// loaned gun, driven through the console's play and taps on the card.
#include "UI/Dlg/DlgTask.hpp"

#include "BattleRoadFixture.hpp"
#include "UI/Dlg/DlgWq.hpp"
#include "UI/GunPicture.hpp"
#include "core/DebugConsole.hpp"

// Adds lookups for the CTask window to the shared fixture, so that each test reads the window as
// it stands at that moment.
class BriefingTest : public BattleRoadFixture {
protected:
    // Looks the window up by name on every call. It must also find a hidden one, because the free
    // gun is read after CTask has closed.
    std::shared_ptr<DlgTask> task() { return ui().find_window_as<DlgTask>("CTask"); }
    // A missing widget or one of another type yields "?", which fails the comparison with a
    // readable value instead of dereferencing null.
    std::string imageOf(const std::string& widget) {
        auto* i = dynamic_cast<eng::ui::ImageView*>(ui().find_widget("CTask", widget));
        return i ? i->getFile() : "?";
    }
};

TEST_F(BriefingTest, EachKindOfLevelIsBriefedAndHandedOn) {
    struct Case {
        const char* what;
        // The checkpoint asked for and the one left afterwards can differ: the bonus row asks for
        // 4 and ends on 1004, which is also the id of the record handed on.
        int checkpoint;
        int runsToday;
        // The kind is 1 for the campaign row, 2 for the bonus row and 3 for both endless rows.
        int record, kind, checkpointAfter;
        const char* caption;  // the one go caption shown
        const char* price;
        const char* dollars;
        const char* gold;
        const char* map;
        int lit;
        int freeGun;
    } cases[] = {
        {"campaign", 5, 0, 5, 1, 5, "Label", "", "300", "2", "map2", 3, 0},
        {"bonus button", 4, 0, 1004, 2, 1004, "Label", "", "500", "1", "map3", 2, 3},
        {"endless, first run of the day", 9001, 0, 9001, 3, 9001, "BitmapLabel_37", "", "1000/分钟", "1/分钟", "map6",
         5, 0},
        {"endless after three runs", 9001, 3, 9001, 3, 9001, "BitmapLabel_21", "挑战 8", "1000/分钟", "1/分钟", "map6",
         5, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the briefing because the go caption depends on it: no runs today shows
        // BitmapLabel_37, three runs show BitmapLabel_21 with its price.
        user().setEndlessChallenge(c.runsToday);
        brief(c.checkpoint);
        EXPECT_EQ(books().getCurrentCheckpoint(), c.checkpointAfter);
        const bool endless = c.kind == 3;
        EXPECT_EQ(visible("CTask", "Label1"), !endless);
        EXPECT_EQ(visible("CTask", "lab2"), endless);
        // Checks all three captions, so a leftover from another kind of level fails as surely as a
        // missing one.
        for (const char* caption : {"Label", "BitmapLabel_21", "BitmapLabel_37"})
            EXPECT_EQ(visible("CTask", caption), std::string(caption) == c.caption) << caption;
        if (*c.price) {
            EXPECT_EQ(text("CTask", "BitmapLabel_21")->getString(), c.price);
        }
        // Label_01 occurs under both ImageView_02 and ImageView_03, so the full path is needed to
        // tell dollars from gold.
        EXPECT_EQ(text("CTask", "Panel/ImageView_bg/ImageView_01/ImageView_02/Label_01")->getString(), c.dollars);
        EXPECT_EQ(text("CTask", "Panel/ImageView_bg/ImageView_01/ImageView_03/Label_01")->getString(), c.gold);
        EXPECT_EQ(imageOf("Panel/ImageView_bg/ImageView_03"), std::string("CUI/sence/") + c.map + ".jpg");
        // The five marks are ImageView_04 to ImageView_08. With lit = 3, widgets 04, 05 and 06
        // carry ImageView06.png, while 07 and 08 carry ImageView07.png.
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(imageOf("ImageView_0" + std::to_string(3 + i)),
                      i <= c.lit ? "CUI/game/ImageView/ImageView06.png" : "CUI/game/ImageView/ImageView07.png");
        // The mission text appears after the growth, so the growth has to be over by the time
        // brief() returns.
        EXPECT_TRUE(visible("CTask", "Label3"));
        EXPECT_EQ(text("CTask", "Label3")->getString(), task()->setdateConfig->raidInfo);

        tapWidget("CTask", "Panel/ImageView_bg/Button_02");
        auto [record, kind] = books().getGameConfigDate();
        // Stops the test here, since the record is dereferenced on the next line.
        ASSERT_TRUE(record);
        EXPECT_EQ(record->id, c.record);
        EXPECT_EQ(kind, c.kind);
        EXPECT_TRUE(isShown("CGetready"));
        EXPECT_FALSE(isShown("CTask"));
        EXPECT_EQ(task()->getFreeGun(), c.freeGun);
        // Outlasts the closing hold, so the next row opens a window that has fully left the
        // screen.
        seconds(0.7);
        ui().hide_window("CGetready");
    }
}

TEST_F(BriefingTest, TheRecommendedGunStandsAtItsLevelsLook) {
    // From level 1 up the frame is (level - 1) * 20, so level 2 stands at 20 and level 4 at 60.
    // Level 0 stays at frame 0 like level 1.
    for (auto [level, frame] : {std::pair{0, 0}, {1, 0}, {2, 20}, {4, 60}}) {
        arm({{2, level}}, {0});
        brief(5);
        EXPECT_EQ(text("CTask", "gunname")->getString(), "MP5");
        EXPECT_EQ(task()->gunPicture->currentAnimation(), "Animation-MP5");
        EXPECT_EQ(task()->gunPicture->currentFrame(), frame) << "level " << level;
        // The picture has to stand still on its frame, unlike the record card's, which plays on.
        EXPECT_TRUE(task()->gunPicture->isPaused());
        ui().hide_window("CTask");
        seconds(0.7);
    }
}

TEST_F(BriefingTest, NothingShowsUntilShowTaskThenThePanelGrowsOutOfTheTapPoint) {
    // The tap point is stored before the window opens, because the panel takes its starting
    // position from it.
    books().setTaskPostion(1036, 96);
    books().setCurrentCheckpoint(9001);
    ui().show_window("CTask");
    auto t = task();
    // Half a second is longer than the whole growth, so a window that started by itself would be
    // visible by now.
    seconds(0.5);
    EXPECT_FALSE(t->view->isVisible());
    EXPECT_FLOAT_EQ(t->Panel->getScale(), 0.01f);
    EXPECT_EQ(t->Panel->getPosition(), eng::Vec2(1036, 96));
    // The hub reaches it through find_window.
    ui().find_window_as<DlgTask>("CTask")->showTask();
    EXPECT_TRUE(t->view->isVisible());
    seconds(0.1);
    EXPECT_FALSE(visible("CTask", "Label3")) << "the mission text comes after the growth";
    // The growth is caught in the middle at 0.1 s and must be complete at 0.25 s, with the panel
    // at full scale and at its resting place.
    seconds(0.15);
    EXPECT_FLOAT_EQ(t->Panel->getScale(), 1);
    EXPECT_EQ(t->Panel->getPosition(), eng::Vec2(568, 320));
    EXPECT_TRUE(visible("CTask", "Label3"));
}

TEST_F(BriefingTest, ATappedLevelIsBriefedWhenItsMarkerSendsItsEventAndTheMarkerRestsAgain) {
    seconds(1.2);
    auto* b = levelButton(1);
    ASSERT_TRUE(b && b->isVisible());
    tapNode(*b);
    ASSERT_TRUE(isShown("CTask"));
    Checkpoint* cp = map->checkpoint(1);
    EXPECT_EQ(cp->armature->currentAnimation(), "yellow_01");
    // The marker's event has to fall between 0.5 s and 1 s after the tap; a change to the
    // animation's length or speed can break either check.
    seconds(0.5);
    EXPECT_FALSE(task()->view->isVisible()) << "the marker's begin animation has not reached its event";
    seconds(0.5);
    EXPECT_TRUE(task()->view->isVisible());
    EXPECT_EQ(cp->armature->currentAnimation(), "yellow_02");
    // Long enough for a repeated event from the resting animation to show up as a change in the
    // briefing.
    seconds(3);
    EXPECT_TRUE(task()->view->isVisible()) << "the resting marker enters nothing";
}

TEST_F(BriefingTest, CloseLeavesTheMenuWithItsTapPanelOffAndBuyGunLeavesNeither) {
    books().setTaskPostion(300, 200);
    brief(5);
    // The chapter map's tap switched the hub's tap-position panel on.
    static_cast<eng::ui::Widget*>(ui().find_widget("Menu", "Panel_4"))->setTouchEnabled(true);
    // Keeps the window in hand, so its view and panel can be examined while it closes and after it
    // has gone.
    auto t = task();
    tapWidget("CTask", "Panel/ImageView_bg/Button_01");
    EXPECT_FALSE(isShown("CTask"));
    EXPECT_TRUE(isShown("Menu"));
    EXPECT_FALSE(static_cast<eng::ui::Widget*>(ui().find_widget("Menu", "Panel_4"))->isTouchEnabled());
    // At 0.3 s the panel has already shrunk back to the tap point, yet the view still has its
    // parent. By 0.7 s the view must be detached.
    seconds(0.3);
    EXPECT_TRUE(t->view->getParent()) << "the closing hold keeps it on the screen";
    EXPECT_EQ(t->Panel->getPosition(), eng::Vec2(300, 200));
    EXPECT_NEAR(t->Panel->getScale(), 0.01f, 1e-5);
    seconds(0.4);
    EXPECT_FALSE(t->view->getParent());

    journal.clear();
    // The second way out needs a fresh briefing, since the first one closed the window.
    brief(5);
    tapWidget("CTask", "Button_32");
    EXPECT_FALSE(isShown("CTask"));
    EXPECT_FALSE(isShown("Menu"));
    EXPECT_TRUE(isShown("CWq"));
    auto wq = ui().find_window_as<DlgWq>("CWq");
    ASSERT_TRUE(wq);
    EXPECT_EQ(wq->use, 2) << "the weapons screen opens on the recommended gun";
}

TEST_F(BriefingTest, ShownAgainDuringItsClosingHoldItStaysOnTheScreen) {
    brief(5);
    tapWidget("CTask", "Panel/ImageView_bg/Button_01");
    seconds(0.3);
    brief(9001);
    // Runs well past the end of the first closing hold, so a removal left over from that close
    // would have taken the view off by now.
    seconds(1);
    EXPECT_TRUE(isShown("CTask"));
    EXPECT_TRUE(task()->view->getParent());
    EXPECT_TRUE(task()->view->isVisible());
    // A button of a window that is closing does nothing.
    tapWidget("CTask", "Panel/ImageView_bg/Button_01");
    tapWidget("CTask", "Panel/ImageView_bg/Button_02");
    EXPECT_FALSE(isShown("CGetready"));
}

TEST_F(BriefingTest, TheConsoleOpensALevelAsTheChapterMapDoes) {
    EXPECT_EQ(DebugConsole::execute("play 4"), "ok play 4");
    // The console's play turns 4 into 1004, just as the bonus row's briefing does.
    EXPECT_EQ(books().getCurrentCheckpoint(), 1004);
    EXPECT_TRUE(isShown("CTask"));
    EXPECT_FALSE(DlgTask::play(130));
    EXPECT_EQ(books().getCurrentCheckpoint(), 1004) << "a level the tables lack changes nothing";
    // Lets the growth finish, so the button is at its final place when the console taps it.
    seconds(0.3);
    // rfind with position 0 matches only at the start, making this a prefix test that ignores the
    // rest of the reply.
    EXPECT_EQ(DebugConsole::execute("tap CTask Panel/ImageView_bg/Button_02").rfind("ok tap", 0), 0u);
    EXPECT_TRUE(isShown("CGetready"));
    EXPECT_TRUE(DebugConsole::isError(DebugConsole::execute("tap CGetready Panel/Nowhere/Button_01")));
}
