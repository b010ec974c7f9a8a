#pragma once
// What the UI framework calls outside itself, as replaceable hooks: the
// design tables, the player state, the usage log, the tutorial check, the
// wallet and the hub menu. Tests install their own.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Singleton.hpp"
#include "engine/sprite.hpp"

struct UiItemInfo {
    std::string iconPng;   // under "CUI/game/ImageView/Stop/"
    std::string fightPng;  // the battle icon, same folder
    std::string itemName;
};
struct UiLevelInfo {
    std::array<std::pair<int, long long>, 3> levelReward{};  // {item id, count}
    std::vector<int> unlockItem;
    std::vector<int> unlockGun;
};
struct UiGunInfo {
    std::string name;
    int levelMax = 0;
};
struct UiLogIds {
    std::string open, close;  // event ids such as "id_1"
};

class UiSeams : public Singleton<UiSeams> {
public:
    UiSeams();
    // The usage-event row of a window or tip key (data_logUIConfigs).
    std::function<std::optional<UiLogIds>(const std::string&)> logIds;
    // Adds a usage event (LogServerManager::addLog).
    std::function<void(const std::string& id, long long value)> addLog;
    // The tutorial check after every show (DlgGuide::panduan).
    std::function<void(const std::string& window)> panduan;
    std::function<std::optional<UiItemInfo>(int)> item;
    std::function<std::optional<UiLevelInfo>(int)> level;
    std::function<std::optional<UiGunInfo>(int)> gun;
    std::function<int()> playerLevel;
    // The saved flag "DiaFirst".
    std::function<void(bool)> setDiaFirst;
    // A spend through the wallet without a callback; true when paid.
    std::function<bool(int kind, long long amount)> Goldmode;
    std::function<void(int id, long long count)> addProp;
    // The level-up prompt's reward is taken: it is no longer owed.
    std::function<void()> levelUpClaimed;
    // setFont of the hub "Menu" (nothing before the hub is made).
    std::function<void()> menuSetFont;
    // The number of the battle in progress, 0 when none runs.
    std::function<uint64_t()> battle;
    // GetUIFrame of the resource loader: a frame of a UI atlas.
    std::function<eng::SpriteFramePtr(const std::string& atlas, const std::string& key)> uiFrame;
};
