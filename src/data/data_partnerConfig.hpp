#pragma once
// The five mercenaries ("partners"): prices, six rows of per-level stats, the
// one skill each brings, portraits, armatures and sounds. The id indexes the
// saved lists "MercenaryData" and "PartnerToview".
#include <array>
#include <string>
#include <vector>

#include "data/DataTable.hpp"
#include "engine/geometry.hpp"

// A partner's stats at one level, in the order the rows are written.
struct PartnerLevelRow {
    double blood = 0;
    double harm = 0;
    double accuracy1 = 0;  // hit chance 0 to 1
    double Frequency = 0;
    double bulletPackChangeTime = 0;
    double headshot = 0;   // headshot chance 0 to 1
};

// Six bar percentages; the card shows columns 1, 3, 6, 2 and 4.
using PartnerDisplayRow = std::array<int, 6>;

struct PartnerConfig {
    std::string Description;
    double Frequency = 0;   // base stats: read by nothing, the level row's are used
    double accuracy1 = 0;
    double blood = 0;
    int bulletPack = 0;
    double bulletPackChangeTime = 0;
    std::string emptyBulletSound{};
    std::string fightSound;
    double harm = 0;
    double headshot = 0;
    double headshotDamageValue = 0;
    int id = 0;
    std::string injuredSound{};
    std::string model;  // the armature is "gunwake_" + model
    std::string name;
    std::string reloadSound{};
    std::string showImagepng1;  // portrait "CUI/game/ImageView/head/" + value + ".png"
    std::string showImagepng2{};
    int skillType = 0;  // 1 healing, 2 cover, 3 assault, 4 heavy gunner, 10 none
    double skillValue = 0;
    int unlockDollar = 0;
    int unlockGold = 0;
    int unlockLevel = 0;
    std::vector<int> updateDollarArray;  // element L: upgrade from L to L + 1 (1 to 4 used)
    std::vector<PartnerLevelRow> updatePropertyArray;
    std::vector<PartnerDisplayRow> updateProportion;
    eng::Vec2 muzzlePoint;

    const PartnerLevelRow* levelRow(int level) const { return nth(updatePropertyArray, level); }
    const PartnerDisplayRow* displayRow(int level) const { return nth(updateProportion, level); }
};

// The highest level the mercenary screen offers.
constexpr int kPartnerMaxLevel = 5;

const DataTable<PartnerConfig>& data_partnerConfigs();
void partnerConfig(PartnerConfig record);

namespace data_partnerConfig {
void load();
void unload();
}  // namespace data_partnerConfig
