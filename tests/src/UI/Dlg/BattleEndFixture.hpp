#pragma once
// The hub reached, then a battle of our own started as the loading step
// starts it (the battle, then "CGame"), with the stand-in HUD; the pause menu,
// the result screen, the prize machine and the hub are the game's own.
#include <memory>
#include <string>

#include "../../../support/StandInHud.hpp"
#include "BattleRoadFixture.hpp"
#include "GameFireSence.hpp"
#include "UI/Dlg/DlgPause.hpp"
#include "UI/Dlg/DlgSettlement.hpp"
#include "data/data_levelConfig.hpp"
#include "manager/GameSenceManager.hpp"

class BattleEndFixture : public BattleRoadFixture {
protected:
    // Campaign 6 and the endless stage send no wave: the tests end them by hand.
    static constexpr int kLevel = 6;

    void SetUp() override {
        BattleRoadFixture::SetUp();
        ui().registerClass("CGame", StandInHud::factory(&journal));
        RaidConfig c6 = *data_raidConfigs().find(5);
        c6.id = kLevel;
        c6.times.clear();
        c6.warm.clear();
        c6.winMode = 1;
        c6.winModeValue = 1000;
        c6.raidRewardEXP = 0;
        raidConfig(c6);
        RaidConfig e = *data_raid_WConfigs().find(9001);
        e.times.clear();
        e.warm.clear();
        raid_WConfig(e);
        arm({{1, 1}}, {1});
    }

    GameFireSence& scene() { return GameFireSence::instance(); }
    GameSenceManager& battle() { return GameSenceManager::instance(); }
    StandInHud& hud() { return *ui().find_window_as<StandInHud>("CGame"); }

    void startBattle(int level = kLevel, int kind = RaidKind::Campaign) {
        menu->CurrentCheckpoint = level;
        books().setCurrentCheckpoint(level);
        books().setGameConfigDate(*findRaid(kind, level), kind);
        books().setReadyDate(std::vector<int>(8, 0));
        ui().hide_window("Menu");
        scene().enter_sence(level, kind);
        ui().show_window("CGame");
        frames(2);
        journal.clear();
    }
    // What the HUD's pause button does.
    void pressPause() {
        battle().gamePuse();
        ui().show_window("CPause");
    }
    std::shared_ptr<DlgPause> pauseMenu() { return ui().find_window_as<DlgPause>("CPause"); }
    std::shared_ptr<DlgSettlement> results() { return ui().find_window_as<DlgSettlement>("CSettlement"); }
    // The pause menu's view stands on the screen.
    bool pauseOnScreen() {
        auto p = pauseMenu();
        return p && p->view && p->view->getParent();
    }
    size_t count(const std::string& entry) const { return size_t(std::count(journal.begin(), journal.end(), entry)); }
    size_t logged(const std::string& part) const {
        size_t n = 0;
        for (auto& line : logs->lines())
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }
};
