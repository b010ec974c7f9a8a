// The star board's continue prompt "mbad" through the window manager and taps
// on its buttons: the countdown, quit, continue and its cost, one answer per
// opening, and the fly-in.
#include "../BoardFixture.hpp"
#include "UI/Dlg/Dlgbad.hpp"

namespace {

// Opens the prompt over a real board with a restart callback that only counts, so a test can tell
// a continue from a quit by restarts, the balance and the saved game.
class DlgbadTest : public BoardFixture {
protected:
    void open() {
        ui().setshow_window("mbad", std::function<void()>([this] { ++restarts; }));
        prompt = ui().find_window_as<Dlgbad>("mbad");
        ASSERT_TRUE(prompt);
    }
    std::string label() { return static_cast<eng::ui::Text*>(ui().find_widget("mbad", "bad_Label_03"))->getString(); }
    // Asks whether the view is still attached, which stays true during the closing wait after a
    // button is pressed.
    bool onScreen() { return prompt->view->getParent() != nullptr; }
    int restarts = 0;
    std::shared_ptr<Dlgbad> prompt;
};

TEST_F(DlgbadTest, TheCountdownRunsFromFiveToZeroAndThenWaitsForAButton) {
    logs->clear();
    open();
    EXPECT_TRUE(logs->contains("没有初始化 SET_SHOW：mbad"));
    // Each label is read before its second passes, so "5" is seen at 0 seconds and "1" at 4; the
    // fifth tick then brings "0".
    for (const char* shown : {"5", "4", "3", "2", "1"}) {
        EXPECT_EQ(label(), shown);
        seconds(1);
    }
    EXPECT_EQ(label(), "0");
    EXPECT_FALSE(prompt->timer.isIdle());
    // The timer outlives the "0" by one tick: it still runs at 5 seconds and is idle at 6.05, with
    // the label left at "0".
    seconds(1.05);
    EXPECT_TRUE(prompt->timer.isIdle()) << "stopped at the sixth tick";
    EXPECT_EQ(label(), "0");
    seconds(5);
    EXPECT_TRUE(onScreen());
    EXPECT_TRUE(ui().get_win_status("mbad"));
    EXPECT_EQ(restarts, 0) << "nothing is chosen for the player";
}

TEST_F(DlgbadTest, QuitStopsTheCountdownAtOnceAndTheBoardLeavesAfterTheClosing) {
    open();
    // The extra 0.05 seconds puts the tap just past the second tick, so the label is surely at
    // "3".
    seconds(2.05);
    tapWidget("mbad", "bad_Button_Clear");
    EXPECT_TRUE(prompt->timer.isIdle());
    EXPECT_EQ(label(), "3");
    // Brackets the closing wait: still attached at 0.55 seconds, gone at 0.65.
    seconds(0.55);
    EXPECT_TRUE(onScreen());
    EXPECT_FALSE(user().getLastGameData()) << "the board saves itself only once the prompt has closed";
    seconds(0.1);
    EXPECT_FALSE(onScreen());
    EXPECT_TRUE(user().getLastGameData());
    EXPECT_FALSE(ui().get_win_status("Game"));
    EXPECT_TRUE(logs->contains("没有初始化 SHOW：Menu"));
    EXPECT_EQ(restarts, 0);
}

TEST_F(DlgbadTest, ContinueSpendsFiveAndReplaysOnlyWhenTheBalancePays) {
    // A continue costs 5. The balance of 5 is the edge that still pays; 4 spends nothing, restarts
    // nothing and leaves the prompt up.
    struct Case {
        int balance;
        int left;
        int restarts;
    } cases[] = {{10, 5, 1}, {5, 0, 1}, {4, 4, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.balance);
        fresh();
        restarts = 0;
        user().StarIntMoney(c.balance - user().GetintOneceDataFKey());
        open();
        seconds(0.5);
        tapWidget("mbad", "bad_Button_Catch");
        EXPECT_EQ(user().GetintOneceDataFKey(), c.balance) << "spent after the closing";
        seconds(0.65);
        EXPECT_EQ(user().GetintOneceDataFKey(), c.left);
        EXPECT_EQ(restarts, c.restarts);
        EXPECT_EQ(onScreen(), c.restarts == 0);
        // Only 1.15 seconds have passed since the opening, well before the sixth tick would stop
        // the timer by itself.
        EXPECT_FALSE(prompt->timer.isIdle()) << "a continue leaves the countdown running";
    }
}

TEST_F(DlgbadTest, EachOpeningCarriesOutOneAnswerWhateverIsPressedAfterIt) {
    // The second press lands 0.3 seconds into the closing wait, and the first one must decide the
    // outcome in each pairing.
    struct Case {
        const char* first;
        const char* second;
        int restarts;
        bool left;
    } cases[] = {
        {"bad_Button_Catch", "bad_Button_Catch", 1, false},
        {"bad_Button_Catch", "bad_Button_Clear", 1, false},
        {"bad_Button_Clear", "bad_Button_Catch", 0, true},
        {"bad_Button_Clear", "bad_Button_Clear", 0, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        fresh();
        restarts = 0;
        open();
        seconds(0.5);
        tapWidget("mbad", c.first);
        seconds(0.3);
        tapWidget("mbad", c.second);
        seconds(1);
        EXPECT_EQ(restarts, c.restarts);
        // Starting from 10, one continue leaves 5; a second one carried out would leave 0.
        EXPECT_EQ(user().GetintOneceDataFKey(), c.restarts ? 5 : 10);
        EXPECT_EQ(bool(user().getLastGameData()), c.left);
        EXPECT_EQ(logs->count("没有初始化 SHOW：Menu"), c.left ? 1u : 0u);
    }
    // A show without a restart (as the console's show does) cannot run the last one again.
    ui().show_window("mbad");
    seconds(0.5);
    tapWidget("mbad", "bad_Button_Catch");
    seconds(1);
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(user().GetintOneceDataFKey(), 10);
}

TEST_F(DlgbadTest, AnOpeningWhileTheCountdownRunsShowsFiveAgainOnTheRunningTimer) {
    open();
    seconds(1.05);
    EXPECT_EQ(label(), "4");
    eng::ScheduleId id = prompt->timer.scheduler_id;
    tapWidget("mbad", "bad_Button_Catch");
    seconds(0.65);
    EXPECT_EQ(restarts, 1);
    // This opening comes about 1.7 seconds after the first. The running timer ticks at 2 seconds,
    // so "4" shows by 2.05; a timer started afresh would still show "5" until 2.7.
    open();
    EXPECT_EQ(label(), "5");
    EXPECT_EQ(prompt->timer.scheduler_id, id) << "the same timer goes on";
    seconds(0.35);  // its next tick comes two seconds after the first opening
    EXPECT_EQ(label(), "4");
    seconds(0.5);
    tapWidget("mbad", "bad_Button_Catch");
    seconds(0.65);
    EXPECT_EQ(restarts, 2) << "the new opening takes its own answer";
}

TEST_F(DlgbadTest, ThePanelFliesInFromBelowAndBackOutWhenItCloses) {
    // Created without being shown, so that the panel's waiting position can be read before the
    // fly-in moves it.
    ui().create_window("mbad");
    prompt = ui().find_window_as<Dlgbad>("mbad");
    eng::Node* panel = prompt->bad.get();
    // The resting height is taken from the move's own target, so the test holds wherever the
    // layout places the panel.
    float placeY = prompt->Action->target.y;
    EXPECT_FLOAT_EQ(panel->getPositionY(), -1500) << "it waits below the screen";
    open();
    seconds(0.2);
    EXPECT_GT(panel->getPositionY(), -1500);
    seconds(0.25);
    EXPECT_NEAR(panel->getPositionY(), placeY, 0.01);
    tapWidget("mbad", "bad_Button_Clear");
    // Long enough for the panel to be back below the screen, yet short of the 0.55 seconds at
    // which the view is still attached.
    seconds(0.45);
    EXPECT_NEAR(panel->getPositionY(), -1500, 0.01);
    EXPECT_FLOAT_EQ(prompt->_widget->getScaleX(), 1.0f) << "the closing wait changes nothing visible";
}

}  // namespace
