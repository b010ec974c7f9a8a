// From the start-up to the hub: the landing screen goes straight on to the
// main loading screen, which makes the menu-side windows one per progress
// step, "Menu" first, then hides itself and shows the hub.
#include "GameFixture.hpp"
#include "HubFixture.hpp"
#include "UI/Dlg/DlgMainLoading.hpp"
#include "UI/GameUIManager.hpp"
#include "UiGameFixture.hpp"
#include "manager/UserManager.hpp"

namespace {
GameUIManager& ui() { return GameUIManager::instance(); }
std::string progressText() {
    return static_cast<eng::ui::Text*>(ui().find_widget("mainloading", "Prent"))->getString();
}
}  // namespace

class StartupScreensTest : public GameFixture {};

TEST_F(StartupScreensTest, AFreshStartReachesTheHubThroughTheLandingAndMainLoadingScreens) {
    // Before the first frame: the landing screen has asked for the main loading screen.
    EXPECT_EQ(ui().shown_window_names(), (std::vector<std::string>{"mainloading", "CLandingUI"}));
    auto landing = ui().find_window("CLandingUI");
    ASSERT_TRUE(landing);
    EXPECT_FALSE(landing->view->getParent()) << "the landing view never comes on screen";
    long shownLanding = logs->find("没有初始化 SHOW：CLandingUI");
    long shownLoading = logs->find("没有初始化 SHOW：mainloading", size_t(std::max(0L, shownLanding)));
    EXPECT_GE(shownLanding, 0);
    EXPECT_GT(shownLoading, shownLanding);

    int frame = 0;
    int menuMadeAt = 0, menuShownAt = 0, fullAt = 0;
    while (frame < 200 && !menuShownAt) {
        frames(1);
        ++frame;
        if (!menuMadeAt && ui().find_window("Menu")) menuMadeAt = frame;
        if (!fullAt && ui().find_window("mainloading") &&
            static_cast<DlgMainLoading&>(*ui().find_window("mainloading")).left->getPercentage() >= 100)
            fullAt = frame;
        if (ui().get_win_status("Menu")) menuShownAt = frame;
    }
    EXPECT_EQ(menuMadeAt, 2) << "the hub is made when the bar reaches 1";
    EXPECT_EQ(fullAt, 111) << "100 frames of progress and ten of the eleven steps come first";
    EXPECT_EQ(menuShownAt, 112) << "100 progress frames, 11 step frames, one final frame";
    EXPECT_EQ(progressText(), "loading...100%");
    EXPECT_EQ(ui().shown_window_names(), (std::vector<std::string>{"CLandingUI", "Menu", "guide"}))
        << "the landing screen stays marked shown; the main loading screen is hidden for good; a fresh store "
           "starts the tutorial over the hub";
    EXPECT_FALSE(ui().find_window("mainloading")->view->getParent());

    // The log keeps the order: landing, main loading, the hub made, the hub shown.
    long made = logs->find("时间管理", size_t(shownLoading));
    long closed = logs->find("提交关闭的窗口mainloading", size_t(std::max(0L, made)));
    long menuShow = logs->find("DlgMenu:show()", size_t(std::max(0L, closed)));
    long menuOpen = logs->find("提交打开的窗口Menu", size_t(std::max(0L, menuShow)));
    for (long at : {made, closed, menuShow, menuOpen}) EXPECT_GE(at, 0) << logs->joined();
    // In this build the windows of screens still to come are named and make nothing.
    for (const char* name : {"DlgRW", "CPromptBox1"})
        EXPECT_TRUE(logs->contains(std::string("没有初始化 CREATE：") + name)) << name;
    for (const char* name : {"CJAchievement", "Lottery", "CPromptBox", "Mercenary", "CWq", "CShop", "CTask", "CGetready"})
        EXPECT_TRUE(ui().find_window(name)) << name;
    EXPECT_EQ(audio->currentMusic(), "sounds/mainbgSound.mp3");
    EXPECT_EQ(audio->musicStarts, 1) << "the hub asks for the track the loading screen started";
}

TEST_F(StartupScreensTest, WithTheMusicSwitchOffNothingPlays) {
    stopGame();
    startEngine();
    prefs().setBool("GameFirst", true);
    prefs().setBool("BgSong", false);
    startGame();
    seconds(3);
    ASSERT_TRUE(ui().get_win_status("Menu"));
    EXPECT_EQ(audio->musicStarts, 0);
    EXPECT_EQ(audio->currentMusic(), "");
}

// Every menu-side window of the main loading screen, made in its step.
class MainLoadingStepsTest : public GameFixture {
protected:
    void SetUp() override {
        startGameOnSetUp = false;
        GameFixture::SetUp();
        startEngine();
        startGame();
        for (const char* name : {"Menu", "CTask", "Mercenary", "CWq", "CJAchievement", "CShop", "CGetready", "Lottery",
                                 "CPromptBox"}) {
            std::string n = name;
            ui().registerClass(n, [this, n](const WindowSpec& row) {
                auto bar = static_cast<DlgMainLoading&>(*ui().find_window("mainloading")).left;
                made.emplace_back(n, int(bar->getPercentage()));
                return JournalDlg::factory(journal)(row);
            });
        }
    }
    std::vector<std::pair<std::string, int>> made;
    std::vector<std::string> journal;
};

TEST_F(MainLoadingStepsTest, EachStepMakesOneDialogNinePercentApart) {
    seconds(2);
    using Step = std::pair<std::string, int>;
    EXPECT_EQ(made, (std::vector<Step>{{"Menu", 1}, {"CTask", 10}, {"Mercenary", 19}, {"CWq", 28},
                                       {"CJAchievement", 37}, {"CShop", 46}, {"CGetready", 64}, {"Lottery", 73},
                                       {"CPromptBox", 82}}))
        << "the step of \"DlgRW\" (55) and \"CPromptBox1\" (91) only advance the bar";
    for (auto& [name, percent] : made) EXPECT_TRUE(ui().find_window(name)) << name;
    EXPECT_TRUE(ui().get_win_status("Menu"));
    // Shown again later, the loading makes nothing twice and ends at the hub again.
    journal.clear();
    ui().show_window("mainloading");
    seconds(2);
    EXPECT_EQ(made.size(), 9u);
    EXPECT_EQ(journal.back(), "show Menu");
}
