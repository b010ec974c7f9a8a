/*
 * Fills the table of the five mercenaries. load() writes out each one's prices, level rows and
 * skill, and sends it through partner(), which adds the values common to the five before
 * partnerConfig() stores it. A record given straight to partnerConfig() goes in without those
 * common values. Each level has a row of stats and a row of display bars, two separate lists that
 * have to be kept in step by hand.
 */
#include "data/data_partnerConfig.hpp"


namespace {
DataTable<PartnerConfig>& table() {
    static DataTable<PartnerConfig> t;
    return t;
}

// Every partner shares these.
void partner(PartnerConfig p) {
    // These assignments overwrite whatever the caller put in the same fields, so a partner with
    // its own reload sound, for example, would have to be set after this point or bypass the
    // helper.
    p.emptyBulletSound = "emptyBulletSound.mp3";
    p.headshotDamageValue = 2;
    p.injuredSound = "headshotSound2_5.mp3";
    p.reloadSound = "reloadSound.mp3";
    // Both portrait fields get the same name. The copy has to come before the record is moved on.
    p.showImagepng2 = p.showImagepng1;
    partnerConfig(std::move(p));
}
}  // namespace

const DataTable<PartnerConfig>& data_partnerConfigs() { return table(); }
void partnerConfig(PartnerConfig record) { table().put(std::move(record)); }

void data_partnerConfig::unload() { table().clear(); }

void data_partnerConfig::load() {
    // The initialisers follow the member order of PartnerConfig, as C++ demands, and leave out the
    // fields partner() fills. The rows of updatePropertyArray are positional: in {90, 260, 0.57,
    // 15, 1.8, 0.24} blood is 90, harm 260, accuracy1 0.57, Frequency 15, bulletPackChangeTime 1.8
    // and headshot 0.24. The model can't be derived from the id: id 1 uses partner2 and id 2 uses
    // partner1.
    partner({.Description = "枪法精准，不错的搭档。", .Frequency = 10, .accuracy1 = 0.55, .blood = 70,
             .bulletPack = 30, .bulletPackChangeTime = 1.8, .fightSound = "q_M4.mp3", .harm = 220, .headshot = 0.2,
             .id = 1, .model = "partner2", .name = "杰西", .showImagepng1 = "head", .skillType = 10,
             .skillValue = 0, .unlockDollar = 1000, .unlockGold = 0, .unlockLevel = 3,
             .updateDollarArray = {2000, 3000, 5000, 7500, 10000},
             .updatePropertyArray = {{70, 220, 0.55, 17, 2, 0.2}, {90, 260, 0.57, 15, 1.8, 0.24},
                                     {110, 280, 0.6, 13, 1.7, 0.26}, {130, 300, 0.63, 11, 1.6, 0.28},
                                     {150, 330, 0.66, 9, 1.5, 0.3}, {170, 370, 0.68, 8, 1.3, 0.32}},
             .updateProportion = {{26, 19, 38, 13, 40, 30}, {36, 29, 48, 23, 50, 40}, {46, 39, 58, 33, 60, 50},
                                  {56, 49, 68, 43, 70, 60}, {66, 59, 78, 53, 80, 70}, {76, 69, 88, 63, 90, 80}},
             .muzzlePoint = {285, 375}});
    // The description quotes the effect of skillValue in words, so the two change together: 0.3 a
    // second makes the 18 HP a minute promised here (0.3 x 60).
    partner({.Description = "医疗兵-主角回血18HP/分", .Frequency = 12, .accuracy1 = 0.7, .blood = 50,
             .bulletPack = 22, .bulletPackChangeTime = 1.35, .fightSound = "q_DE.mp3", .harm = 180, .headshot = 0.1,
             .id = 2, .model = "partner1", .name = "艾莉丝", .showImagepng1 = "head_4", .skillType = 1,
             .skillValue = 0.3, .unlockDollar = 50000, .unlockGold = 75, .unlockLevel = 5,
             .updateDollarArray = {30000, 50000, 70000, 90000, 110000},
             .updatePropertyArray = {{50, 180, 0.7, 20, 1.5, 0.1}, {70, 210, 0.73, 18, 1.35, 0.12},
                                     {90, 230, 0.77, 16, 1.27, 0.13}, {110, 250, 0.8, 14, 1.2, 0.14},
                                     {130, 270, 0.84, 12, 1.12, 0.15}, {150, 300, 0.87, 10, 0.97, 0.16}},
             .updateProportion = {{19, 15, 49, 11, 47, 15}, {29, 25, 59, 21, 57, 25}, {39, 35, 69, 31, 67, 35},
                                  {49, 45, 79, 41, 77, 45}, {59, 55, 89, 51, 87, 55}, {69, 65, 99, 61, 97, 65}},
             .muzzlePoint = {293, 408}});
    // skillValue 0.8 is the factor left after the 20% cut in damage that the text names.
    partner({.Description = "掩护手-主角减伤20%", .Frequency = 15, .accuracy1 = 0.4, .blood = 80,
             .bulletPack = 32, .bulletPackChangeTime = 2.7, .fightSound = "q_SCAR.mp3", .harm = 550,
             .headshot = 0.35, .id = 3, .model = "partner3", .name = "瓦利特", .showImagepng1 = "head_3",
             .skillType = 2, .skillValue = 0.8, .unlockDollar = 100000, .unlockGold = 300, .unlockLevel = 10,
             .updateDollarArray = {80000, 130000, 180000, 250000, 310000},
             .updatePropertyArray = {{80, 550, 0.4, 24, 3, 0.3}, {100, 660, 0.42, 21, 2.7, 0.36},
                                     {120, 710, 0.44, 18, 2.55, 0.39}, {140, 770, 0.46, 16, 2.4, 0.42},
                                     {160, 820, 0.48, 14, 2.25, 0.45}, {180, 930, 0.5, 12, 1.95, 0.48}},
             .updateProportion = {{33, 45, 27, 9, 27, 45}, {43, 55, 37, 19, 37, 55}, {53, 65, 47, 29, 47, 65},
                                  {63, 75, 57, 39, 57, 75}, {73, 85, 67, 49, 67, 85}, {83, 95, 77, 59, 77, 95}},
             .muzzlePoint = {289, 398}});
    // The display bars are written out, not worked out from the stats. For the other partners each
    // column rises by 10 a row, but here the fourth runs 27, 37, 47, 57, 77, 97.
    partner({.Description = "突击兵-主角伤害增加20%", .Frequency = 8, .accuracy1 = 0.7, .blood = 90,
             .bulletPack = 60, .bulletPackChangeTime = 3.6, .fightSound = "q_MINIGUN.mp3", .harm = 400,
             .headshot = 0.1, .id = 4, .model = "partner4", .name = "莉亚", .showImagepng1 = "head_2",
             .skillType = 3, .skillValue = 1.2, .unlockDollar = 200000, .unlockGold = 900, .unlockLevel = 12,
             .updateDollarArray = {250000, 300000, 350000, 450000, 520000},
             .updatePropertyArray = {{90, 400, 0.7, 8, 4, 0.1}, {110, 480, 0.73, 7, 3.6, 0.12},
                                     {130, 520, 0.77, 6, 3.4, 0.13}, {150, 560, 0.8, 5, 3.2, 0.14},
                                     {170, 600, 0.84, 4, 3, 0.15}, {190, 680, 0.87, 3, 2.6, 0.16}},
             .updateProportion = {{40, 40, 45, 27, 20, 15}, {50, 50, 55, 37, 30, 25}, {60, 60, 65, 47, 40, 35},
                                  {70, 70, 75, 57, 50, 45}, {80, 80, 85, 77, 60, 55}, {90, 90, 95, 97, 70, 65}},
             .muzzlePoint = {285, 375}});
    // 1.4 is the 40% bonus written as a factor, like the 1.2 for 20% in the record above.
    partner({.Description = "重炮手-通关时美金加成40%", .Frequency = 25, .accuracy1 = 0.5, .blood = 100,
             .bulletPack = 5, .bulletPackChangeTime = 4.5, .fightSound = "q_M32.mp3", .harm = 420,
             .headshot = 0.25, .id = 5, .model = "partner5", .name = "汤姆斯", .showImagepng1 = "head_1",
             .skillType = 4, .skillValue = 1.4, .unlockDollar = 400000, .unlockGold = 3000, .unlockLevel = 15,
             .updateDollarArray = {400000, 750000, 1000000, 1500000, 3000000},
             .updatePropertyArray = {{100, 420, 0.5, 38, 5, 0.25}, {120, 500, 0.52, 34, 4.5, 0.3},
                                     {140, 540, 0.55, 30, 4.25, 0.32}, {160, 580, 0.57, 27, 4, 0.35},
                                     {180, 630, 0.6, 24, 3.75, 0.37}, {200, 710, 0.62, 21, 3.25, 0.4}},
             .updateProportion = {{48, 42, 30, 6, 16, 38}, {58, 52, 40, 16, 26, 48}, {68, 62, 50, 26, 36, 58},
                                  {78, 72, 60, 36, 46, 68}, {88, 82, 70, 46, 56, 78}, {98, 92, 80, 56, 66, 88}},
             .muzzlePoint = {281, 405}});
}
