#pragma once
// The ten guns: prices, upgrade levels with their battle stats, overheat,
// sounds and picture names. The gun id indexes the saved per-gun lists
// ("Lock", "bulletNum", "Cooling", "GunToview"); item 50 + id is its clip.
// Bonus levels also lend guns 11 to 14, which a player can never own: they
// are kept in a table of their own, so that everything that lists, sells,
// counts or saves guns (which reads data_gunConfigs) never meets them.
#include <array>
#include <string>
#include <vector>

#include "data/DataTable.hpp"
#include "engine/geometry.hpp"

// The stats of one gun level, in the order the rows are written.
struct GunLevelRow {
    double harm = 0;
    double accuracy1 = 0;
    double Frequency = 0;
    double bulletPackChangeTime = 0;
    double Crit = 0;
    int bulletPack = 0;
};

// Five bar fills in percent, then the bullets one ammunition purchase adds.
using GunDisplayRow = std::array<int, 6>;

struct GunConfig {
    double Crit = 0;
    std::string Description;
    double Frequency = 0;
    double accuracy1 = 0;
    double accuracy2 = 0;
    int bulletInitialValue = 0;
    int bulletNumber = 0;  // pellets per shot; 0 is a launcher
    int bulletPack = 0;    // magazine at level 0, and the bullets one clip adds
    double bulletPackChangeTime = 0;
    int bulletPackDollar = 0;
    std::string emptyBulletSound{};
    std::string fightSound;
    double harm = 0;
    double harmsize = 0;
    double headshotDamageValue = 0;
    int id = 0;
    std::string injuredSound;
    int levelMax = 0;  // number of upgrades; the top level is levelMax + 1
    std::string model{};
    std::string name;
    std::string reloadSound{};
    std::string showImagepng1{};
    std::string showImagepng2{};
    double superheatCD = 0;
    int superheatGrowth = 0;
    double superheatRepair = 0;
    int superheatStart = 0;
    int unlockDollar = 0;
    int unlockGold = 0;
    int unlockLevel = 0;
    std::vector<int> updateDollarArray;              // element L: upgrade from L to L + 1
    std::vector<GunLevelRow> updatePropertyArray;    // row L: stats at level L
    eng::Vec2 muzzlePoint;
    std::vector<GunDisplayRow> updateProportion;     // row L: weapons-screen bars at level L
    int lentFrom = 0;  // lend-only guns: the owned gun whose figures and pictures it carries

    // Row L (1-based) of the stats, or null outside 1 to levelMax + 1.
    const GunLevelRow* levelRow(int level) const { return nth(updatePropertyArray, level); }
    const GunDisplayRow* displayRow(int level) const { return nth(updateProportion, level); }
    // Price of the upgrade from `level`, or null at the top level.
    const int* upgradePrice(int level) const { return nth(updateDollarArray, level); }
};

// The guns a player can own, ids 1 to 10.
const DataTable<GunConfig>& data_gunConfigs();
void gunConfig(GunConfig record);
// Other tables name guns 11 to 15, which cannot be owned: callers get null.
inline const GunConfig* findGun(int id) { return data_gunConfigs().find(id); }

// The lend-only guns 11 to 14: each fights with the figures and looks of the
// owned gun of its kind (lentFrom) under the name the bonus levels give it.
const DataTable<GunConfig>& data_lentGunConfigs();
// The gun a battle may put in the player's hands: an owned kind or a lent one.
inline const GunConfig* findBattleGun(int id) {
    const GunConfig* g = findGun(id);
    return g ? g : data_lentGunConfigs().find(id);
}

namespace data_gunConfig {
void load();
void unload();
}  // namespace data_gunConfig
