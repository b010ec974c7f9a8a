#pragma once
// The whole game run to the hub with this build's own screens (no stand-ins),
// for the reward screens the hub opens: the prize machine, the missions, the
// combat record and achievements, and the login reward. Helpers read the
// wallet, tap widgets by path, and settle battles as the result screen does.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "HubFixture.hpp"
#include "UI/LogServerManager.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/UserManager.hpp"

class RewardScreensFixture : public HubFixture {
protected:
    RewardScreensFixture() { standIns = false; }

    static UserManager& user() { return UserManager::instance(); }
    static GameDataManager& books() { return GameDataManager::instance(); }

    // What the player owns of each item id 1 to 12 (dollars, gold bricks,
    // medkits, grenades, the eight props).
    std::map<int, int64_t> wallet() {
        std::map<int, int64_t> w{{1, user().getMoney()}, {2, user().getGold()}, {3, user().getkit()},
                                 {4, user().getGrenade()}};
        auto props = user().getProps();
        for (int slot = 1; slot <= 8; ++slot) w[slot + 4] = slot <= int(props.size()) ? props[size_t(slot - 1)] : 0;
        return w;
    }
    // The items whose count changed, with the change.
    std::map<int, int64_t> gained(const std::map<int, int64_t>& before) {
        std::map<int, int64_t> out;
        for (auto& [id, n] : wallet())
            if (n != before.at(id)) out[id] = n - before.at(id);
        return out;
    }

    // A node below a window's view by a path of names ("Panel/Image_1/CheckBox_01").
    eng::Node* at(const std::string& window, const std::string& path) {
        DlgPtr d = ui().find_window(window);
        if (!d) return nullptr;
        eng::Node* n = d->_widget.get();
        for (size_t start = 0; n && start <= path.size();) {
            size_t slash = path.find('/', start);
            n = n->getChildByName(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start))
                    .get();
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return n;
    }
    void tapAt(const std::string& window, const std::string& path) {
        eng::Node* n = at(window, path);
        ASSERT_TRUE(n) << window << " has no " << path;
        ASSERT_TRUE(n->isVisibleInTree()) << window << ": " << path << " is hidden";
        tapNode(*n);
    }
    static std::string textOf(const eng::Node* n) {
        auto* t = dynamic_cast<const eng::ui::Text*>(n);
        return t ? t->getString() : "(not a text)";
    }
    // Taps a hub entry button (5 achievements, 8 prize machine, 9 missions).
    void tapEntry(int number) {
        ASSERT_TRUE(menu->Buttle[size_t(number)]);
        tapNode(*menu->Buttle[size_t(number)]->button);
    }

    // The values of a usage event of the player queue (kind "c") queued so far.
    static std::vector<long long> playerEvents(const std::string& id) {
        std::vector<long long> out;
        const auto& q = LogServerManager::instance().logData_Player();
        auto it = q.find("c" + id);
        if (it != q.end())
            for (auto& e : *it) out.push_back(e["v"].get<long long>());
        return out;
    }

    // A finished battle on a campaign level, settled and saved as the result
    // screen does it: the settlement, the experience mission, the combat
    // record "achiever" and the career headshot rate.
    void settleBattle(const BattleStats& s) {
        RaidConfig level;
        level.id = 1;
        level.raidScore = {{90, 100}, {75, 89}, {40, 74}, {1, 39}};
        books().setGameConfigDate(level, RaidKind::Campaign);
        books().setReadyDate(std::vector<int>(8, 0));
        books().Initers(s);
        books().setDayTask(2, books().font2);
        auto record = user().getCharts("achiever");
        record.resize(10, 0);
        record[0] += int(s.shots);
        record[1] += int(s.hits);
        record[2] += int(s.headshots);
        record[3] += int(s.bestStreak);
        record[4] += int(s.kills);
        record[size_t(4 + books().rank)] += 1;
        user().setCharts(record, "achiever");
        books().setDayTask1(8, record[0] ? double(record[2]) / record[0] * 100 : 0);
        books().SaveDayTask();
    }
};
