/*
 * Builds two gun tables: the ten guns a player can own, and the guns that bonus levels lend.
 * load() writes out each owned gun and sends it through gun(), which adds the shared sounds and
 * the name-based pictures before gunConfig() stores it. Only then does it make the lent guns, as
 * altered copies of owned ones, so the order of the two steps matters. Both tables live in
 * function-local statics and are emptied together by unload().
 */
#include "data/data_gunConfig.hpp"

namespace {
DataTable<GunConfig>& table() {
    static DataTable<GunConfig> t;
    return t;
}
// Kept apart so that code walking data_gunConfigs() meets owned guns only; a lent id has to be
// looked up through data_lentGunConfigs().
DataTable<GunConfig>& lentTable() {
    static DataTable<GunConfig> t;
    return t;
}

// The guns the bonus levels lend, by the names their texts give them, and the
// owned gun each is a copy of: a heavy machine gun, an assault rifle, a
// rifle and a grenade launcher.
struct Lent {
    // Runs on from the owned ids 1 to 10, so an id never means one gun here and another there.
    int id;
    // Replaces the name alone; the model and pictures stay those of the source gun.
    const char* name;
    // Id of the owned gun to copy. It must be one that load() registers, because the copy is made
    // without a check.
    int kind;
};
// "AK47" and "M32" are names of owned guns as well, so a name does not tell a lent gun from an
// owned one; the id and lentFrom do.
constexpr Lent kLent[] = {{11, "AAT", 8}, {12, "AK47", 9}, {13, "AUG", 6}, {14, "M32", 10}};

// Every gun shares these: its model and pictures carry its name.
void gun(GunConfig g) {
    // Overwrites whatever the caller put in these five fields, so a gun that needs its own reload
    // sound or model cannot get it through this function.
    g.emptyBulletSound = "emptyBulletSound.mp3";
    g.reloadSound = "reloadSound.mp3";
    // These are copies of the name and must come before the record is moved away below.
    g.model = g.name;
    g.showImagepng1 = g.name;
    g.showImagepng2 = g.name;
    gunConfig(std::move(g));
}
}  // namespace

// Owned guns only, ids 1 to 10 after load().
const DataTable<GunConfig>& data_gunConfigs() { return table(); }
const DataTable<GunConfig>& data_lentGunConfigs() { return lentTable(); }
// Always writes to the owned table; lent guns are put into theirs directly by load().
void gunConfig(GunConfig record) { table().put(std::move(record)); }

// Both tables go together, since the lent records are made from the owned ones.
// TotalData::require() also calls this when load() throws, so it has to work on half-filled
// tables.
void data_gunConfig::unload() {
    table().clear();
    lentTable().clear();
}

// Each gun keeps its lists in step with levelMax: one price per upgrade in updateDollarArray, and
// levelMax + 1 rows in updatePropertyArray and updateProportion, the first row being the gun
// before any upgrade. Raising levelMax therefore means adding one entry to all three lists. The
// fields are named, but C++ still wants them in the order the struct declares them.
void data_gunConfig::load() {
    // This gun shows what the columns of updatePropertyArray hold: its first row, 30, 3, 12, 1.7,
    // 0.2, 20, repeats harm, accuracy1, Frequency, bulletPackChangeTime, Crit and bulletPack.
    // Reload times in the later rows are 80, 70 and 60 percent of the first: 1.7 becomes 1.36,
    // 1.19 and 1.02. The other guns follow the same percentages. All three upgrades together cost
    // 1000 + 5000 + 8000 = 14000 dollars.
    gun({.Crit = 0.2, .Description = "入门手枪，新手必备。", .Frequency = 12, .accuracy1 = 3, .accuracy2 = 4,
         .bulletInitialValue = 20, .bulletNumber = 1, .bulletPack = 20, .bulletPackChangeTime = 1.7,
         .bulletPackDollar = 50, .fightSound = "q_M92F.mp3", .harm = 30, .harmsize = 0, .headshotDamageValue = 2,
         .id = 1, .injuredSound = "injuredSound.mp3", .levelMax = 3, .name = "M92F", .superheatCD = 2,
         .superheatGrowth = 14, .superheatRepair = 8, .superheatStart = 20, .unlockDollar = 1000, .unlockGold = 0,
         .unlockLevel = 1, .updateDollarArray = {1000, 5000, 8000},
         .updatePropertyArray = {{30, 3, 12, 1.7, 0.2, 20}, {40, 2, 11, 1.36, 0.24, 22}, {50, 2, 10, 1.19, 0.26, 23},
                                 {60, 1, 10, 1.02, 0.28, 24}},
         .muzzlePoint = {130, 362},
         .updateProportion = {{2, 40, 38, 45, 25, 20}, {7, 60, 43, 60, 30, 22}, {12, 75, 48, 70, 35, 23},
                              {17, 75, 48, 85, 40, 24}}});
    // Crit grows by a flat 0.01 per upgrade here, from 0.04 to 0.07, as it also does for UMP; the
    // remaining guns scale it by a factor instead.
    gun({.Crit = 0.04, .Description = "入门级冲锋枪，射速快，伤害低。", .Frequency = 6, .accuracy1 = 5, .accuracy2 = 7,
         .bulletInitialValue = 150, .bulletNumber = 1, .bulletPack = 30, .bulletPackChangeTime = 2.2,
         .bulletPackDollar = 60, .fightSound = "q_MP5.mp3", .harm = 70, .harmsize = 0, .headshotDamageValue = 2,
         .id = 2, .injuredSound = "injuredSound1.mp3", .levelMax = 3, .name = "MP5", .superheatCD = 1.5,
         .superheatGrowth = 21, .superheatRepair = 10, .superheatStart = 35, .unlockDollar = 10000, .unlockGold = 10,
         .unlockLevel = 2, .updateDollarArray = {6000, 8000, 12000},
         .updatePropertyArray = {{70, 5, 7, 2.2, 0.04, 30}, {80, 4, 5, 1.76, 0.05, 38}, {100, 3, 5, 1.54, 0.06, 40},
                                 {110, 3, 5, 1.32, 0.07, 42}},
         .muzzlePoint = {127, 362},
         .updateProportion = {{18, 28, 65, 35, 5, 35}, {23, 33, 95, 45, 10, 38}, {28, 43, 95, 55, 15, 40},
                              {33, 53, 95, 65, 20, 42}}});
    // The factors for Crit are 1.2, 1.3 and 1.4 of the first row: 0.28 gives 0.336, 0.364 and
    // 0.392. A new base value means working out the later rows again, since nothing computes them.
    gun({.Crit = 0.28, .Description = "沙漠之鹰，爆头伤害特别高。", .Frequency = 12, .accuracy1 = 3, .accuracy2 = 4,
         .bulletInitialValue = 150, .bulletNumber = 1, .bulletPack = 20, .bulletPackChangeTime = 1.5,
         .bulletPackDollar = 75, .fightSound = "q_DE.mp3", .harm = 180, .harmsize = 0, .headshotDamageValue = 2,
         .id = 3, .injuredSound = "injuredSound1.mp3", .levelMax = 3, .name = "DE", .superheatCD = 2,
         .superheatGrowth = 14, .superheatRepair = 12, .superheatStart = 20, .unlockDollar = 12000, .unlockGold = 25,
         .unlockLevel = 3, .updateDollarArray = {7000, 10000, 15000},
         .updatePropertyArray = {{180, 3, 12, 1.5, 0.28, 20}, {210, 2, 11, 1.2, 0.336, 24},
                                 {250, 2, 10, 1.05, 0.364, 25}, {280, 1, 9, 0.9, 0.392, 26}},
         .muzzlePoint = {120, 365},
         .updateProportion = {{34, 43, 38, 50, 35, 22}, {39, 63, 43, 65, 45, 24}, {44, 78, 48, 75, 50, 25},
                              {49, 78, 58, 90, 55, 26}}});
    // Reload follows the usual percentages, 2 to 1.6, 1.4 and 1.2, while Crit takes the flat
    // steps, 0.08 to 0.11.
    gun({.Crit = 0.08, .Description = "MP5升级版，整体性能都有较大提升。", .Frequency = 7, .accuracy1 = 4,
         .accuracy2 = 6, .bulletInitialValue = 350, .bulletNumber = 1, .bulletPack = 30, .bulletPackChangeTime = 2,
         .bulletPackDollar = 100, .fightSound = "q_UMP.mp3", .harm = 120, .harmsize = 0, .headshotDamageValue = 2,
         .id = 4, .injuredSound = "injuredSound2.mp3", .levelMax = 3, .name = "UMP", .superheatCD = 1.5,
         .superheatGrowth = 25, .superheatRepair = 14, .superheatStart = 35, .unlockDollar = 18000, .unlockGold = 50,
         .unlockLevel = 4, .updateDollarArray = {6000, 9000, 12000},
         .updatePropertyArray = {{120, 4, 6, 2, 0.08, 30}, {140, 3, 6, 1.6, 0.09, 38}, {160, 2, 6, 1.4, 0.1, 40},
                                 {190, 2, 5, 1.2, 0.11, 42}},
         .muzzlePoint = {113, 326},
         .updateProportion = {{31, 34, 76, 38, 10, 36}, {36, 39, 76, 48, 15, 38}, {41, 49, 76, 58, 20, 40},
                              {46, 59, 96, 68, 25, 42}}});
    // With levelMax 4 this gun has four prices and five rows. The fifth row carries the pattern
    // on: reload is half of the first, 2.5 to 1.25, and Crit is 1.5 times it, 0.12 to 0.18. The
    // full set of upgrades costs 68000 dollars.
    gun({.Crit = 0.12, .Description = "前期性价比最高的枪，射速快，伤害中等。", .Frequency = 6, .accuracy1 = 6,
         .accuracy2 = 9, .bulletInitialValue = 450, .bulletNumber = 1, .bulletPack = 40,
         .bulletPackChangeTime = 2.5, .bulletPackDollar = 125, .fightSound = "q_M4.mp3", .harm = 200, .harmsize = 0,
         .headshotDamageValue = 2, .id = 5, .injuredSound = "injuredSound2.mp3", .levelMax = 4, .name = "M4",
         .superheatCD = 0.8, .superheatGrowth = 39, .superheatRepair = 16, .superheatStart = 40,
         .unlockDollar = 22000, .unlockGold = 80, .unlockLevel = 5, .updateDollarArray = {8000, 12000, 18000, 30000},
         .updatePropertyArray = {{200, 6, 6, 2.5, 0.12, 40}, {240, 4, 6, 2, 0.144, 40}, {260, 4, 6, 1.75, 0.156, 42},
                                 {280, 3, 5, 1.5, 0.168, 44}, {320, 3, 5, 1.25, 0.18, 48}},
         .muzzlePoint = {128, 347},
         .updateProportion = {{45, 24, 76, 30, 15, 38}, {50, 29, 76, 40, 20, 40}, {55, 34, 76, 50, 25, 42},
                              {60, 44, 96, 60, 30, 44}, {65, 54, 96, 70, 35, 48}}});
    // Lent gun 13 is copied from this record, so a change to these numbers changes that gun too.
    gun({.Crit = 0.25, .Description = "伤害较高，射速也不错。", .Frequency = 7, .accuracy1 = 8, .accuracy2 = 12,
         .bulletInitialValue = 400, .bulletNumber = 1, .bulletPack = 35, .bulletPackChangeTime = 2.3,
         .bulletPackDollar = 180, .fightSound = "q_M16.mp3", .harm = 400, .harmsize = 0, .headshotDamageValue = 2,
         .id = 6, .injuredSound = "injuredSound2.mp3", .levelMax = 3, .name = "M16", .superheatCD = 0.8,
         .superheatGrowth = 19, .superheatRepair = 18, .superheatStart = 40, .unlockDollar = 30000,
         .unlockGold = 125, .unlockLevel = 6, .updateDollarArray = {12000, 25000, 45000},
         .updatePropertyArray = {{400, 8, 7, 2.3, 0.25, 35}, {480, 6, 7, 1.84, 0.3, 32}, {560, 5, 6, 1.61, 0.325, 33},
                                 {640, 4, 6, 1.38, 0.35, 35}},
         .muzzlePoint = {143, 331},
         .updateProportion = {{65, 19, 65, 33, 32, 30}, {70, 24, 65, 43, 42, 32}, {75, 29, 80, 53, 47, 33},
                              {80, 39, 80, 63, 52, 35}}});
    // The one gun with a bulletNumber of 3 and a headshotDamageValue of 2.5; the others use 2 for
    // the latter.
    gun({.Crit = 0.32, .Description = "伤害高，射速、装弹较慢。能伤害多个敌人。", .Frequency = 33, .accuracy1 = 11,
         .accuracy2 = 16, .bulletInitialValue = 80, .bulletNumber = 3, .bulletPack = 8,
         .bulletPackChangeTime = 3.5, .bulletPackDollar = 300, .fightSound = "q_FN.mp3", .harm = 150, .harmsize = 0,
         .headshotDamageValue = 2.5, .id = 7, .injuredSound = "injuredSound3.mp3", .levelMax = 3, .name = "FN",
         .superheatCD = 0.5, .superheatGrowth = 8, .superheatRepair = 20, .superheatStart = 20,
         .unlockDollar = 50000, .unlockGold = 255, .unlockLevel = 7, .updateDollarArray = {30000, 60000, 90000},
         .updatePropertyArray = {{280, 11, 33, 3.5, 0.32, 8}, {330, 8, 30, 2.8, 0.384, 9},
                                 {390, 7, 27, 2.45, 0.416, 10}, {440, 6, 24, 2.1, 0.448, 12}},
         .muzzlePoint = {152, 303},
         .updateProportion = {{53, 14, 14, 22, 40, 8}, {58, 19, 19, 32, 50, 9}, {63, 24, 24, 37, 55, 10},
                              {68, 29, 29, 47, 60, 12}}});
    // Source of lent gun 11, which takes over its upgrade rows and sound along with the rest.
    gun({.Crit = 0.13, .Description = "敌人多？就用它！超快的射速，加上不错的火力。", .Frequency = 5,
         .accuracy1 = 10, .accuracy2 = 15, .bulletInitialValue = 1000, .bulletNumber = 1, .bulletPack = 55,
         .bulletPackChangeTime = 3, .bulletPackDollar = 250, .fightSound = "q_M249.mp3", .harm = 300, .harmsize = 0,
         .headshotDamageValue = 2, .id = 8, .injuredSound = "injuredSound3.mp3", .levelMax = 3, .name = "M249",
         .superheatCD = 0.7, .superheatGrowth = 39, .superheatRepair = 22, .superheatStart = 40,
         .unlockDollar = 45000, .unlockGold = 180, .unlockLevel = 8, .updateDollarArray = {35000, 50000, 75000},
         .updatePropertyArray = {{300, 10, 6, 3, 0.13, 55}, {360, 8, 5, 2.4, 0.156, 55}, {420, 7, 5, 2.1, 0.169, 60},
                                 {480, 6, 5, 1.8, 0.182, 65}},
         .muzzlePoint = {123, 319},
         .updateProportion = {{60, 15, 76, 25, 17, 50}, {65, 20, 96, 35, 22, 55}, {70, 25, 96, 40, 27, 60},
                              {75, 30, 96, 50, 32, 65}}});
    // Unlock levels match the ids up to gun 8, then jump: this one needs level 12 and the next 15.
    // Like M4 it has four upgrades, so four prices and five rows.
    gun({.Crit = 0.4, .Description = "经典步枪，高伤害，高暴击率。爆头更爽！", .Frequency = 7, .accuracy1 = 8,
         .accuracy2 = 12, .bulletInitialValue = 900, .bulletNumber = 1, .bulletPack = 32,
         .bulletPackChangeTime = 2.3, .bulletPackDollar = 300, .fightSound = "q_AK47.mp3", .harm = 450,
         .harmsize = 0, .headshotDamageValue = 2, .id = 9, .injuredSound = "injuredSound4.mp3", .levelMax = 4,
         .name = "AK47", .superheatCD = 1.5, .superheatGrowth = 25, .superheatRepair = 30, .superheatStart = 40,
         .unlockDollar = 80000, .unlockGold = 300, .unlockLevel = 12,
         .updateDollarArray = {40000, 60000, 100000, 180000},
         .updatePropertyArray = {{550, 8, 7, 2.3, 0.4, 32}, {660, 6, 7, 1.84, 0.48, 33}, {740, 5, 7, 1.61, 0.52, 35},
                                 {820, 4, 6, 1.38, 0.56, 38}, {880, 4, 6, 1.15, 0.6, 40}},
         .muzzlePoint = {95, 327},
         .updateProportion = {{67, 19, 65, 33, 50, 32}, {77, 24, 65, 43, 60, 33}, {82, 29, 65, 53, 65, 35},
                              {87, 39, 70, 63, 70, 38}, {92, 44, 75, 78, 75, 40}}});
    // The only gun with a bulletNumber of 0 and a harmsize above 0, so code that treats
    // bulletNumber as at least 1 would not fit it. Its magazine grows from 5 to 8 over three
    // upgrades.
    gun({.Crit = 0.1, .Description = "终极版的大范围杀伤武器，横扫一切敌人。", .Frequency = 25, .accuracy1 = 12,
         .accuracy2 = 18, .bulletInitialValue = 80, .bulletNumber = 0, .bulletPack = 5, .bulletPackChangeTime = 5,
         .bulletPackDollar = 1000, .fightSound = "q_M32.mp3", .harm = 250, .harmsize = 5, .headshotDamageValue = 2,
         .id = 10, .injuredSound = "injuredSound2.mp3", .levelMax = 3, .name = "M32", .superheatCD = 0.5,
         .superheatGrowth = 8, .superheatRepair = 34, .superheatStart = 10, .unlockDollar = 150000,
         .unlockGold = 1000, .unlockLevel = 15, .updateDollarArray = {120000, 200000, 350000},
         .updatePropertyArray = {{450, 12, 25, 5, 0.1, 5}, {540, 9, 23, 4, 0.12, 6}, {630, 8, 21, 3.5, 0.13, 7},
                                 {720, 7, 19, 3, 0.14, 8}},
         .muzzlePoint = {156, 353},
         .updateProportion = {{67, 12, 19, 15, 13, 5}, {72, 17, 24, 20, 18, 6}, {77, 22, 29, 25, 23, 7},
                              {82, 27, 34, 30, 28, 8}}});
    // Has to stay below the last gun() call, because each pass reads a finished record from the
    // owned table.
    for (const Lent& l : kLent) {
        // A copy by value, so the changes below leave the owned gun as it was. For the first
        // entry, gun 8 is copied and becomes id 11, named "AAT", with lentFrom 8, yet its model is
        // still "M249" and its sound still "q_M249.mp3".
        GunConfig g = *table().find(l.kind);
        g.id = l.id;
        g.name = l.name;
        // Keeps the way back to the owned gun, which the new id and name no longer show.
        g.lentFrom = l.kind;
        lentTable().put(std::move(g));
    }
}
