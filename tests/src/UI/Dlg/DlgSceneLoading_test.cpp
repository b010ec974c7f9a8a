// The loading screen (one second, one tip, then its caller's step) and the
// battle's loading step: the ten exports on the resource thread, a failed one
// counted, and the battle entered once.
#include "UI/Dlg/DlgSceneLoading.hpp"

#include <fstream>

#include "BattleRoadFixture.hpp"
#include "UI/Dlg/BattleLoader.hpp"
#include "UI/Dlg/DlgNewMonster.hpp"
#include "data/data_tipsConfig.hpp"

class LoadingTest : public BattleRoadFixture {
protected:
    std::shared_ptr<DlgSceneLoading> screen() { return ui().find_window_as<DlgSceneLoading>("CSceneLoading"); }
    // Frames until the loading screen has left the shown set.
    int framesUntilHidden() {
        int n = 0;
        while (isShown("CSceneLoading") && n < 600) {
            frames(1);
            ++n;
        }
        return n;
    }
    // An export that holds no export, found before the fixture's own.
    void breakExport(const std::string& path) {
        exports = std::make_unique<TempDir>();
        std::filesystem::create_directories((exports->path() / path).parent_path());
        std::ofstream(exports->path() / (path + ".json")) << "{ not an export";
        engine->files().addSearchPath(exports->path(), true);
    }
    std::unique_ptr<TempDir> exports;
};

TEST_F(LoadingTest, OneSecondOneTipThenTheStep) {
    SceneLoadingData d;
    d.funLoading = [this] { journal.push_back("step"); };
    ui().setshow_window("CSceneLoading", d);
    const std::string tip = text("CSceneLoading", "Panel/Label")->getString();
    bool known = false;
    for (auto& t : data_tipsConfigs()) known |= t.info == tip;
    EXPECT_TRUE(known) << tip;
    EXPECT_NEAR(framesUntilHidden(), 60, 1);
    EXPECT_EQ(only("step"), "step");
    EXPECT_FLOAT_EQ(screen()->left->getPercentage(), 100);
    EXPECT_TRUE(screen()->tipTimer.isIdle()) << "the tip timer never reaches its first change";
    EXPECT_TRUE(logs->contains("funLoading = doing......."));
    seconds(3);
    EXPECT_EQ(only("step"), "step");

    // Without a step it says so and still leaves after its second.
    logs->clear();
    ui().setshow_window("CSceneLoading", SceneLoadingData{});
    EXPECT_NEAR(framesUntilHidden(), 60, 1);
    EXPECT_TRUE(logs->contains("funLoading = nil......."));
}

TEST_F(LoadingTest, TheBattleStartsOnceAfterTheLastExport) {
    books().setCurrentCheckpoint(5);
    DlgNewMonster::runGame(1);
    framesUntilHidden();
    settleLoads();
    EXPECT_EQ(only("enter_sence") + " | " + only("show CGame"), "enter_sence 5 1 | show CGame");
    for (auto& f : BattleLoader::exports()) EXPECT_TRUE(BattleLoader::instance().isLoaded(f)) << f;
    EXPECT_TRUE(logs->contains("battle loading progress 1.0"));

    // The next battle finds them loaded: it starts as the screen's second ends.
    journal.clear();
    books().setCurrentCheckpoint(9001);
    DlgNewMonster::runGame(3);
    frames(58);
    EXPECT_EQ(only("enter_sence"), "");
    framesUntilHidden();
    EXPECT_EQ(only("enter_sence"), "enter_sence 9001 3");
    settleLoads();
    EXPECT_EQ(only("enter_sence"), "enter_sence 9001 3");
}

TEST_F(LoadingTest, AnExportThatFailsCountsAsLoaded) {
    const std::string broken = BattleLoader::exports().back();
    breakExport(broken);
    books().setCurrentCheckpoint(1004);
    DlgNewMonster::runGame(2);
    framesUntilHidden();
    settleLoads();
    EXPECT_EQ(only("enter_sence"), "enter_sence 1004 2");
    EXPECT_TRUE(logs->contains("battle export " + broken + " did not load"));
    EXPECT_FALSE(BattleLoader::instance().isLoaded(broken)) << "the next battle tries it again";
    EXPECT_FALSE(BattleLoader::instance().isLoading());
    // A start while a load is under way is dropped: the first starts the battle.
    journal.clear();
    EXPECT_TRUE(BattleLoader::instance().start(2));
    EXPECT_FALSE(BattleLoader::instance().start(2));
    settleLoads();
    EXPECT_EQ(only("enter_sence"), "enter_sence 1004 2");
}
