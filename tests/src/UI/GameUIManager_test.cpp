// The window manager driving dialogs: first and later shows, setshow, hides,
// usage events, tutorial checks, the shown set and the delayed hide.
#include <fstream>
#include <sstream>

#include "ConsoleScript.hpp"
#include "UiGameFixture.hpp"
#include "core/DebugConsole.hpp"

class WindowManagerTest : public UiGameFixture {
protected:
    void SetUp() override {
        UiGameFixture::SetUp();
        for (const char* n : {"mainloading", "Menu", "CSettlement", "CTask"})
            ui().registerClass(n, JournalDlg::factory(journal));
        ui().registerClass("CPause", JournalDlg::factory(journal, 0.6));
        logs->clear();
    }
    // Tells whether the view is really on the screen, which can differ from the manager's shown
    // set during and after a delayed hide.
    size_t attachedCount(const DlgPtr& d) {
        size_t n = 0;
        for (auto& c : uiLayer()->getChildren()) n += c == d->view;
        return n;
    }
};

TEST_F(WindowManagerTest, ShowHideSequences) {
    struct Case {
        const char* what;
        std::function<void(GameUIManager&)> run;
        const char* journal;
        std::vector<std::string> shown;
        std::vector<std::string> lines;     // debug lines that must appear
        std::vector<std::string> noLines;  // and must not
    } cases[] = {
        {"first show of a window with an event row",
         [](GameUIManager& m) { m.show_window("mainloading"); },
         "create mainloading | show mainloading | guide mainloading | event id_1 1",
         {"mainloading"},
         {"没有初始化 SHOW：mainloading", "提交打开的窗口mainloading"}, {}},
        {"a window created early takes the later-show path",
         [](GameUIManager& m) {
             // Creating first means the show finds a dialog, so the log line for a window not yet
             // made must be absent.
             m.create_window("Menu");
             m.show_window("Menu");
         },
         "create Menu | show Menu | guide Menu | event id_31 1",
         {"Menu"}, {}, {"没有初始化 SHOW：Menu"}},
        {"a name without a row does nothing",
         [](GameUIManager& m) { m.show_window("DlgRW"); },
         "", {}, {"没有初始化 SHOW：DlgRW", "没有初始化 CREATE：DlgRW"}, {}},
        {"setshow never adds an open event",
         [](GameUIManager& m) { m.setshow_window("Menu", 5); },
         "create Menu | show Menu | guide Menu", {"Menu"}, {"没有初始化 SET_SHOW：Menu"}, {"提交打开的窗口"}},
        {"hiding a created window that is not shown still reports and hides",
         [](GameUIManager& m) {
             // The event goes out and the dialog's hide runs even though Menu never entered the
             // shown set.
             m.create_window("Menu");
             m.hide_window("Menu");
         },
         "create Menu | event id_32 1 | hide Menu", {}, {"提交关闭的窗口Menu"}, {}},
        {"hiding a window never created",
         [](GameUIManager& m) { m.hide_window("CTask", [] { ADD_FAILURE() << "callback of a missing window"; }); },
         "", {}, {"没有初始化 HIDE：CTask"}, {}},
        {"showing a shown window runs everything again",
         [](GameUIManager& m) {
             // The second show makes no new dialog but repeats show, guide and event; the shown
             // set still holds one Menu.
             m.show_window("Menu");
             m.show_window("Menu");
         },
         "create Menu | show Menu | guide Menu | event id_31 1 | show Menu | guide Menu | event id_31 1", {"Menu"}, {}, {}},
        {"a window without a row hides nothing",
         [](GameUIManager& m) {
             m.show_window("CSettlement");
             m.hide_window("CSettlement");
         },
         "create CSettlement | show CSettlement | guide CSettlement | hide CSettlement", {}, {}, {"提交关闭的窗口"}},
    };
    for (auto& c : cases) {
        journal.clear();
        logs->clear();
        c.run(ui());
        EXPECT_EQ(joined(), c.journal) << c.what;
        EXPECT_EQ(ui().shown_window_names(), c.shown) << c.what;
        for (auto& l : c.lines) EXPECT_TRUE(logs->contains(l)) << c.what << ": " << l;
        for (auto& l : c.noLines) EXPECT_FALSE(logs->contains(l)) << c.what << ": " << l;
        // Leaves a clean start for the next case. Hiding comes first because destroy_window does
        // not take a name out of the shown set; destroying then makes the next show create again.
        ui().hide_show_window();
        for (auto n : {"mainloading", "Menu", "CSettlement", "CTask"})
            if (ui().find_window(n)) ui().destroy_window(n);
    }
    EXPECT_EQ(ui().find_window("DlgRW"), nullptr);
    EXPECT_FALSE(ui().get_win_status("DlgRW"));
}

TEST_F(WindowManagerTest, ANestedShowFromInsideShowMarksTheInnerWindowFirst) {
    // The callback runs inside the outer dialog's show, so the inner window goes through its whole
    // sequence before the outer one gets to its guide step.
    ui().registerClass("CLandingUI", JournalDlg::factory(journal, 0, [](JournalDlg&) {
                           GameUIManager::instance().show_window("mainloading");
                       }));
    ui().show_window("CLandingUI");
    EXPECT_EQ(joined(),
              "create CLandingUI | show CLandingUI | create mainloading | show mainloading | guide mainloading | "
              "event id_1 1 | guide CLandingUI");
    // A window is marked shown only after its show returns, so the inner name stands first.
    EXPECT_EQ(ui().shown_window_names(), (std::vector<std::string>{"mainloading", "CLandingUI"}));
}

TEST_F(WindowManagerTest, HidingEveryShownWindowVisitsEachOnce) {
    ui().show_window("DlgRW");  // no class: nothing
    for (auto n : {"Menu", "CSettlement", "CTask"}) ui().show_window(n);
    journal.clear();
    int called = 0;
    EXPECT_TRUE(ui().hide_show_window([&] { ++called; }, true));
    EXPECT_EQ(joined(), "event id_32 1 | hide Menu | hide CSettlement | hide CTask");
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(ui().get_all_inshow().empty());
    // A walk of the shown set that hides each entry as it goes.
    for (auto n : {"Menu", "CSettlement", "CTask"}) ui().show_window(n);
    journal.clear();
    // Each hide takes a name out of the shown set during the loop, so what get_all_inshow returns
    // must stay valid to walk while that happens.
    for (auto& [name, d] : ui().get_all_inshow()) ui().hide_window(name);
    EXPECT_EQ(joined(), "event id_32 1 | hide Menu | hide CSettlement | hide CTask");
    EXPECT_TRUE(ui().shown_window_names().empty());
}

TEST_F(WindowManagerTest, FindAndStatusAnswerFromTheTables) {
    ui().create_window("CTask");
    EXPECT_TRUE(ui().find_window("CTask"));
    EXPECT_FALSE(ui().find_visible_window("CTask"));
    EXPECT_FALSE(ui().get_win_status("CTask"));
    EXPECT_EQ(ui().create_window("CTask"), nullptr) << "the dialog is neither made again nor returned";
    ui().show_window("CTask");
    EXPECT_EQ(ui().find_visible_window("CTask"), ui().find_window("CTask"));
    EXPECT_TRUE(ui().get_win_status("CTask"));
    EXPECT_TRUE(ui().find_widget("CTask", "Panel"));
    EXPECT_FALSE(ui().find_widget("CTask", "Nothing"));
    EXPECT_FALSE(ui().find_widget("Nowhere", "Panel"));
}

TEST_F(WindowManagerTest, DestroyThenShowMakesANewDialog) {
    ui().show_window("CTask");
    // Holding the pointer keeps the old dialog alive after destroy_window, so its view can be
    // examined and a new dialog cannot get the same address, which would spoil the comparison
    // below.
    DlgPtr first = ui().find_window("CTask");
    EXPECT_EQ(ui().destroy_window("CTask"), std::optional<bool>(true));
    EXPECT_FALSE(first->view->getParent());
    EXPECT_EQ(ui().destroy_window("CTask"), std::nullopt);
    EXPECT_TRUE(logs->contains("没有初始化 DESTROY：CTask"));
    EXPECT_TRUE(ui().get_win_status("CTask")) << "the shown set is not changed";
    logs->clear();
    ui().show_window("CTask");
    EXPECT_NE(ui().find_window("CTask"), first);
    EXPECT_TRUE(logs->contains("没有初始化 SHOW：CTask"));
}

TEST_F(WindowManagerTest, InitialisingTwiceChangesNothing) {
    ui().__init();
    EXPECT_TRUE(logs->contains("UI manager has been initialized!"));
    EXPECT_TRUE(ui().isInitialised());
}

TEST_F(WindowManagerTest, AShowDuringTheDelayedHideLosesTheScreenUntilTheNextShow) {
    ui().show_window("CPause");
    DlgPtr d = ui().find_window("CPause");
    ASSERT_EQ(attachedCount(d), 1u);
    int callbacks = 0;
    ui().hide_window("CPause", [&] { ++callbacks; });
    EXPECT_FALSE(ui().get_win_status("CPause"));
    seconds(0.3);
    EXPECT_EQ(attachedCount(d), 1u) << "still closing";
    EXPECT_TRUE(d->isShowing);
    journal.clear();
    // Shown at 0.3 s of the 0.6 s wait, the dialog does not cancel that wait: at 0.3 + 0.35 = 0.65
    // s it has ended, run its callback and detached the view, while the name stays in the shown
    // set.
    ui().show_window("CPause");
    EXPECT_EQ(joined(), "show CPause | guide CPause");
    EXPECT_TRUE(ui().get_win_status("CPause"));
    EXPECT_EQ(attachedCount(d), 1u);
    seconds(0.35);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(attachedCount(d), 0u) << "the earlier hide detached it";
    EXPECT_FALSE(d->isShowing);
    EXPECT_TRUE(ui().get_win_status("CPause")) << "yet it stays marked shown";
    ui().show_window("CPause");
    EXPECT_EQ(attachedCount(d), 1u);
}

TEST_F(WindowManagerTest, TheDelayedHideEndsAfterSixTenths) {
    ui().show_window("CPause");
    DlgPtr d = ui().find_window("CPause");
    std::vector<double> at;
    double t0 = director().totalTime();
    ui().hide_window("CPause", [&] { at.push_back(director().totalTime() - t0); });
    seconds(0.55);
    EXPECT_TRUE(at.empty());
    seconds(0.1);
    ASSERT_EQ(at.size(), 1u);
    // The callback comes on a frame boundary, so it may be up to one frame of 1/60 s off; the
    // extra 1e-6 covers rounding.
    EXPECT_NEAR(at[0], 0.6, 1.0 / 60 + 1e-6);
    EXPECT_EQ(d->view->getParent(), nullptr);
}

// What the debug console drives: show, tap on a widget, the shown list, hide.
class ConsoleDrivingTest : public UiGameFixture {};

TEST_F(ConsoleDrivingTest, ShowTapWindowsAndHideOnTheConfirmBox) {
    auto& m = ui();
    EXPECT_FALSE(m.try_show_window("NoSuchWindow"));
    EXPECT_FALSE(m.try_hide_window("CSettlement")) << "never created";
    EXPECT_FALSE(m.widget_centre("CPromptBox", "Button_20")) << "not on the screen";
    EXPECT_TRUE(m.try_show_window("CPromptBox"));
    EXPECT_EQ(m.shown_window_names(), (std::vector<std::string>{"CPromptBox"}));
    seconds(0.5);  // the panel flies in
    auto at = m.widget_centre("CPromptBox", "Button_25");
    ASSERT_TRUE(at);
    EXPECT_GT(at->x, 0);
    EXPECT_LT(at->y, 640);
    EXPECT_FALSE(m.widget_centre("CPromptBox", "NoWidget"));
    tap(at->x, at->y);
    EXPECT_TRUE(m.shown_window_names().empty()) << "the tap answered the box";
    // The name leaves the shown set at the tap, but the dialog itself may still be closing, hence
    // the wait before isShowing is checked.
    seconds(1);
    EXPECT_FALSE(m.find_window("CPromptBox")->isShowing);
    EXPECT_TRUE(m.try_show_window("CSJPrompt"));
    EXPECT_TRUE(m.try_hide_window("CSJPrompt"));
    EXPECT_TRUE(m.shown_window_names().empty());
}

// The same through the debug console in a scripted run.
class ConsoleScriptTest : public UiGameFixture {
protected:
    // The host and the window table are set through static calls and would outlast the test, so
    // they are cleared before the base tears down the game they refer to.
    void TearDown() override {
        DebugConsole::setHost(nullptr);
        DebugConsole::setWindows({});
        UiGameFixture::TearDown();
    }
    // Runs the text as a script kept in the test's own data directory; the answers are collected
    // in out, and the result is 0 for the script that succeeds and 1 for the failing ones below.
    int script(const std::string& text, std::string& out) {
        return runConsoleScript(*host, dataDir->path() / "ui-commands.txt", text, out);
    }
};

TEST_F(ConsoleScriptTest, ShowTapWindowsAndHideOnThePopups) {
    DebugConsole::setWindows(GameUIManager::consoleWindows());
    std::string out;
    int code = script(
        "windows\n"
        "show CPromptBox\n"
        "wait 0.5\n"
        "windows\n"
        "tap CPromptBox Button_20\n"
        "wait 1\n"
        "windows\n"
        "show CSJPrompt\n"
        "tap CSJPrompt Button2\n"
        "show buyView\n"
        "windows\n"
        "tap buyView Button_Clear\n"
        "show CSJPrompt\n"
        "hide CSJPrompt\n"
        "windows\n",
        out);
    EXPECT_EQ(code, 0) << out;
    for (const char* line : {"ok windows (none)", "ok show CPromptBox", "ok windows CPromptBox", "ok tap CPromptBox Button_20",
                             "ok tap CSJPrompt Button2", "ok windows buyView", "ok tap buyView Button_Clear",
                             "ok hide CSJPrompt"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_TRUE(ui().shown_window_names().empty()) << out;
    // Names the manager cannot serve answer errors.
    std::string bad;
    EXPECT_EQ(script("show Nowhere\n", bad), 1);
    EXPECT_NE(bad.find("error: show: no window named Nowhere"), std::string::npos);
    // The first script's tap closed the box, so there is no widget on the screen to press.
    EXPECT_EQ(script("tap CPromptBox Button_20\n", bad), 1) << "the box is not on the screen";
}
