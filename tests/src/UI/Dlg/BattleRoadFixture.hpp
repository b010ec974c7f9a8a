#pragma once
// The game started headless and run to the hub, where a battle's road starts,
// with a few levels of our own in the level tables and the windows of screens
// built elsewhere (the HUD) stood in by journal dialogs; the battle
// entry, usage events and tutorial checks write into the journal too.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../HubFixture.hpp"
#include "UI/Dlg/DlgDialages.hpp"
#include "UI/Dlg/BattleLoader.hpp"
#include "UI/Dlg/DlgTask.hpp"
#include "UI/LogServerManager.hpp"
#include "engine/armature.hpp"
#include "data/data_raidConfig.hpp"
#include "data/data_raid_JConfig.hpp"
#include "data/data_raid_WConfig.hpp"
#include "engine/ui/widgets.hpp"
#include "manager/BattleEntry.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/UserManager.hpp"

class BattleRoadFixture : public HubFixture {
protected:
    BattleRoadFixture() { standIns = false; }
    // A record to start ours from: once the level tables are filled a record
    // must be playable (ground, births, attacks, grades), so ours begin as a
    // copy of one of the table's own.
    static RaidConfig from(const DataTable<RaidConfig>& table, int id) {
        RaidConfig r = table.empty() ? RaidConfig{} : table.front();
        r.id = id;
        r.monsterInfoID = 0;
        r.monsterInfo.clear();
        r.freeGun = 0;
        r.freeItem.clear();
        return r;
    }
    // Campaign 5: an ordinary level; campaign 4: a bonus button whose level
    // 1004 lends gun 3 and props 5 and 6; campaign 7 introduces monster 2;
    // 9001: the endless stage.
    static void registerLevels() {
        RaidConfig c5 = from(data_raidConfigs(), 5);
        c5.raidType = 1;
        c5.raidInfo = "消灭30只僵尸";
        c5.raidRewardDollar = 300;
        c5.raidRewardGold = 2;
        c5.mapName = "map2";
        c5.difficulty = 3;
        c5.weaponId = 2;
        raidConfig(c5);
        RaidConfig c4 = from(data_raidConfigs(), 4);
        c4.raidType = 4;
        raidConfig(c4);
        RaidConfig c7 = c5;
        c7.id = 7;
        c7.monsterInfoID = 2;
        c7.monsterInfo = "会跳的僵尸";
        raidConfig(c7);
        RaidConfig b = from(data_raid_JConfigs(), 1004);
        b.raidType = 4;
        b.raidInfo = "打下所有飞行目标";
        b.raidRewardDollar = 500;
        b.raidRewardGold = 1;
        b.mapName = "map3";
        b.difficulty = 2;
        b.weaponId = 3;
        b.freeGun = 3;
        b.freeItem = {5, 6};
        raid_JConfig(b);
        RaidConfig e = from(data_raid_WConfigs(), 9001);
        e.raidType = 3;
        e.raidInfo = "坚持得越久奖励越多";
        e.mapName = "map6";
        e.difficulty = 5;
        e.weaponId = 1;
        raid_WConfig(e);
    }

    // Armature exports of our own, searched before the game's: the gun
    // pictures (101 frames per gun, so every level's look has its frame) and
    // the battle's ten monster and missile exports.
    void beforeStart() override {
        art = std::make_unique<TempDir>();
        auto write = [this](const std::string& path, const std::string& animations) {
            std::filesystem::create_directories((art->path() / path).parent_path());
            std::ofstream(art->path() / (path + ".json"))
                << R"({"format": "armature", "version": 1, "name": ")" << std::filesystem::path(path).filename().string()
                << R"(", "bones": [{"name": "root"}], "animations": [)" << animations << "]}";
        };
        std::string guns;
        for (const char* g : {"M92F", "MP5", "DE", "UMP", "M4", "M16", "FN", "M249", "AK47", "M32"})
            guns += std::string(guns.empty() ? "" : ", ") + R"({"name": "Animation-)" + g + R"(", "frames": 101})";
        write("CUI/WQanimation/weapons", guns);
        for (auto& e : BattleLoader::exports()) write(e, R"({"name": "Walk_action", "frames": 10, "loop": true})");
        engine->files().addSearchPath(art->path(), true);
    }

    void SetUp() override {
        HubFixture::SetUp();
        registerLevels();
        auto& seams = UiSeams::instance();
        seams.addLog = [this](const std::string& id, long long v) {
            journal.push_back("event " + id + " " + std::to_string(v));
        };
        seams.panduan = [this](const std::string& w) { journal.push_back("guide " + w); };
        BattleEntry::instance().enter_sence = [this](int checkpoint, int kind) {
            journal.push_back("enter_sence " + std::to_string(checkpoint) + " " + std::to_string(kind));
        };
        ui().registerClass("CGame", ScreenStandIn::factory(journal));
        ASSERT_TRUE(diale()) << "the hub makes the tip dialog";
        journal.clear();
    }

    // Taps the centre of a widget of a window's layout (a name or a path).
    void tapWidget(const std::string& window, const std::string& widget) {
        eng::Node* n = ui().find_widget(window, widget);
        ASSERT_NE(n, nullptr) << window << " has no " << widget;
        tapNode(*n);
    }
    UserManager& user() { return UserManager::instance(); }
    GameDataManager& books() { return GameDataManager::instance(); }
    eng::ui::Text* text(const std::string& window, const std::string& widget) {
        return dynamic_cast<eng::ui::Text*>(ui().find_widget(window, widget));
    }
    bool visible(const std::string& window, const std::string& widget) {
        eng::Node* n = ui().find_widget(window, widget);
        return n && n->isVisible();
    }
    // The journal's entries that start with a prefix, joined.
    std::string only(const std::string& prefix) const {
        std::string s;
        for (auto& j : journal)
            if (j.rfind(prefix, 0) == 0) s += (s.empty() ? "" : " | ") + j;
        return s;
    }
    std::vector<std::string> shown() { return ui().shown_window_names(); }
    bool isShown(const std::string& w) {
        auto s = shown();
        return std::find(s.begin(), s.end(), w) != s.end();
    }
    // Owns the guns (id, level) and fills the weapon slots.
    void arm(std::vector<std::pair<int, int>> guns, std::vector<int> slots) {
        std::vector<int> lock(10, 0);
        for (auto [id, level] : guns) lock[size_t(id - 1)] = level;
        user().setLock(lock);
        user().setScendGunLock(slots);
    }
    // Opens a level's briefing as the chapter map does, and lets it grow.
    void brief(int level) {
        ASSERT_TRUE(DlgTask::play(level));
        seconds(0.3);
    }
    Dialage* tip() { return diale(); }
    std::unique_ptr<TempDir> art;
    // Lets every queued export load and its report reach the game.
    void settleLoads() {
        ASSERT_TRUE(eng::armatureCache().waitIdle(std::chrono::seconds(5)));
        frames(2);
    }
    // The values queued under a player event id, oldest first.
    std::vector<long long> queued(const std::string& eventId) {
        std::vector<long long> out;
        const eng::Json& q = LogServerManager::instance().logData_Player();
        if (q.contains("c" + eventId))
            for (auto& e : q["c" + eventId]) out.push_back(e["v"].get<long long>());
        return out;
    }
};
