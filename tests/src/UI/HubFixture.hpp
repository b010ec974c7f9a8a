#pragma once
// The whole game started headless and run until the hub "Menu" is shown.
// The level records the chapter map reads (each level's kind and button
// place) are registered as the campaign table states them, and the screens
// the hub opens that are not part of these tests stand in as dialogs that
// write their shows, hides and the calls they answer into the journal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameFixture.hpp"
#include "UI/Dlg/DlgMenu.hpp"
#include "UI/Dlg/DlgSettlement.hpp"
#include "UI/Dlg/ScreenCalls.hpp"
#include "UI/GameUIManager.hpp"
#include "UiGameFixture.hpp"
#include "data/data_raidConfig.hpp"
#include "engine/prefs.hpp"
#include "entity/MapManager.hpp"
#include "manager/GameDataManager.hpp"

// A level's kind and button place as the campaign table gives them:
// bosses close every ten levels, bonus buttons stand at level 4 and at cycle
// places 1 and 6 from level 11 on; chapter 1 orders places 5 to 9 its own way.
inline RaidConfig campaignButton(int id) {
    static const eng::Vec2 chapter1[15] = {{1130, 490}, {1000, 420}, {900, 485}, {946, 336}, {1080, 180},
                                           {1160, 286}, {745, 296},  {690, 180}, {544, 293}, {341, 291},
                                           {230, 200},  {390, 153},  {319, 470}, {505, 485}, {660, 490}};
    static const eng::Vec2 later[15] = {{1130, 490}, {1000, 420}, {900, 485}, {946, 336}, {1160, 286},
                                        {1080, 180}, {544, 293},  {745, 296}, {690, 180}, {341, 291},
                                        {230, 200},  {390, 153},  {319, 470}, {505, 485}, {660, 490}};
    RaidConfig r;
    r.id = id;
    int cycle = (id - 1) % 10 + 1;
    r.raidType = cycle == 10 ? 2 : (id == 4 || (id > 10 && (cycle == 1 || cycle == 6))) ? 4 : 1;
    int place = (id - 1) % 15;
    r.mainPonit = id <= 15 ? chapter1[place] : later[place];
    return r;
}

// Registers the campaign levels the table lacks (the level table brings its own).
inline void registerCampaignButtons() {
    for (int id = 1; id <= 120; ++id)
        if (!data_raidConfigs().find(id)) raidConfig(campaignButton(id));
}

// A screen the hub opens, standing in for its real dialog.
class ScreenStandIn : public JournalDlg,
                      public BriefingCalls,
                      public BattleHudCalls,
                      public WeaponsCalls,
                      public AchievementsCalls {
public:
    using JournalDlg::JournalDlg;
    static GameUIManager::Factory factory(std::vector<std::string>& j) {
        return [&j](const WindowSpec& row) {
            auto d = std::make_shared<ScreenStandIn>(j, 0);
            d->buildView(row);
            d->journal = &j;
            j.push_back("create " + row.name);
            return d;
        };
    }
    void showTask() override { journal->push_back("showTask " + windowName); }
    int getFreeGun() const override { return 0; }
    void updateNowGunCool(double cooled) override {
        journal->push_back("cool " + windowName + " " + std::to_string(cooled));
    }
    void updatePerssNum(int gun) override { journal->push_back("heat " + windowName + " " + std::to_string(gun)); }
    void setShowId(int gun) override { journal->push_back("setShowId " + windowName + " " + std::to_string(gun)); }
    void setMode(int tab) override { journal->push_back("mode " + windowName + " " + std::to_string(tab)); }
    std::vector<std::string>* journal = nullptr;
};

class HubFixture : public GameFixture {
protected:
    // The screens the hub opens that other parts of the game build.
    static const std::vector<std::string>& standInScreens() {
        static const std::vector<std::string> s{"CTask", "Mercenary", "CWq",  "CJAchievement", "CShop",
                                                "CGetready", "Lottery", "CRW", "CDLPrompt", "CGame"};
        return s;
    }

    void SetUp() override {
        startGameOnSetUp = false;
        GameFixture::SetUp();
        startEngine();
        addTestExports();
        skipTutorial();
        beforeStart();
        startGame();
        afterStart();
        runToMenu();
    }
    // Small armature exports of our own (the level markers, the gun pictures)
    // behind the game's assets, for the art the game does not carry yet.
    void addTestExports() { engine->files().addSearchPath(DORI_TEST_DATA_DIR); }
    void TearDown() override {
        menu.reset();
        map = nullptr;
        GameFixture::TearDown();
    }
    // The saved state a test starts from, written before the start-up.
    virtual void beforeStart() {}
    // A player past the tutorial, unless the test is about it: its overlay
    // would stand over every screen these tests tap.
    void skipTutorial() {
        if (tutorialDone && !prefs().has("GuideId")) prefs().setInteger("GuideId", 22);
    }
    void afterStart() {
        registerCampaignButtons();
        if (standIns)
            for (auto& name : standInScreens())
                if (!realScreens || !ui().has_window_class(name))
                    ui().registerClass(name, ScreenStandIn::factory(journal));
    }
    // Ends the run and starts again on the same saved game, changed by `edit` first.
    void restartWith(const std::function<void(eng::PreferenceStore&)>& edit) {
        menu.reset();
        map = nullptr;
        stopGame();
        startEngine();
        addTestExports();
        if (edit) edit(prefs());
        startGame();
        afterStart();
        runToMenu();
    }

    void runToMenu() {
        for (int i = 0; i < 300 && !ui().get_win_status("Menu"); ++i) frames(1);
        ASSERT_TRUE(ui().get_win_status("Menu")) << logs->joined();
        menu = ui().find_window_as<DlgMenu>("Menu");
        ASSERT_TRUE(menu);
        map = menu->mapManager.get();
    }
    // Shows the hub again, as a screen that closes does.
    void showMenuAgain() {
        ui().hide_window("Menu");
        ui().show_window("Menu");
    }
    // A battle won on the level last chosen: the briefing's record and kind,
    // the level-up flag, and what the result screen saves and tells the hub
    // (the map's move-on, the win flag), then the hub again.
    void winBattle(int kind, bool levelRose) {
        RaidConfig record;
        record.id = GameDataManager::instance().getCurrentCheckpoint();
        GameDataManager::instance().setGameConfigDate(record, kind);
        GameDataManager::instance().setupgrade(levelRose);
        DlgSettlement::saveMapMoveOn(record.id, kind);
        menu->setWin(0);
        showMenuAgain();
    }
    GameUIManager& ui() { return GameUIManager::instance(); }
    eng::ui::Button* levelButton(int level) {
        Checkpoint* cp = map->checkpoint(level);
        return cp ? static_cast<eng::ui::Button*>(cp->getView()) : nullptr;
    }
    // The levels whose buttons show, in id order.
    std::vector<int> openLevels() {
        std::vector<int> out;
        for (int id = 1; id <= 120; ++id)
            if (auto* b = levelButton(id); b && b->isVisible()) out.push_back(id);
        return out;
    }
    bool journalHas(const std::string& line) const {
        for (auto& j : journal)
            if (j == line) return true;
        return false;
    }

    // Whether the screens of other parts stand in (else this build's own windows only).
    bool standIns = true;
    bool tutorialDone = true;
    // With stand-ins: only for the screens this build does not have.
    bool realScreens = false;
    std::vector<std::string> journal;
    std::shared_ptr<DlgMenu> menu;
    MapManager* map = nullptr;
};
