/*
 * Pins the partner table to its design values. The first test walks the five partners, comparing
 * their single values with a row of expected ones and checking the size and growth of their level
 * lists; the second samples individual level rows, display rows, prices and base stats. Both load
 * the design tables before looking anything up.
 */
#include <gtest/gtest.h>

#include "DesignTables.hpp"
#include "data/data_partnerConfig.hpp"

namespace {

TEST(PartnerTable, FivePartnersEachWithSixRowsAndFivePrices) {
    loadDesignTables();
    const auto& t = data_partnerConfigs();
    ASSERT_EQ(t.size(), 5u);
    struct Row {
        int id;
        const char* name;
        const char* model;
        int skillType;
        double skillValue;
        int unlockLevel, unlockDollar, unlockGold, bulletPack;
        const char* portrait;
        const char* fightSound;
    };
    const Row rows[] = {
        {1, "杰西", "partner2", 10, 0, 3, 1000, 0, 30, "head", "q_M4.mp3"},
        {2, "艾莉丝", "partner1", 1, 0.3, 5, 50000, 75, 22, "head_4", "q_DE.mp3"},
        {3, "瓦利特", "partner3", 2, 0.8, 10, 100000, 300, 32, "head_3", "q_SCAR.mp3"},
        {4, "莉亚", "partner4", 3, 1.2, 12, 200000, 900, 60, "head_2", "q_MINIGUN.mp3"},
        {5, "汤姆斯", "partner5", 4, 1.4, 15, 400000, 3000, 5, "head_1", "q_M32.mp3"},
    };
    for (const Row& r : rows) {
        const PartnerConfig* p = t.find(r.id);
        // Stops the test on a missing id, since the checks below read through this pointer.
        ASSERT_NE(p, nullptr);
        SCOPED_TRACE(r.id);
        EXPECT_EQ(p->name, r.name);
        EXPECT_EQ(p->model, r.model);
        EXPECT_EQ(p->skillType, r.skillType);
        EXPECT_DOUBLE_EQ(p->skillValue, r.skillValue);
        EXPECT_EQ(p->unlockLevel, r.unlockLevel);
        EXPECT_EQ(p->unlockDollar, r.unlockDollar);
        EXPECT_EQ(p->unlockGold, r.unlockGold);
        EXPECT_EQ(p->bulletPack, r.bulletPack);
        // Both image fields must hold the same portrait, which is why the row lists it once.
        EXPECT_EQ(p->showImagepng1, r.portrait);
        EXPECT_EQ(p->showImagepng2, r.portrait);
        EXPECT_EQ(p->fightSound, r.fightSound);
        EXPECT_EQ(p->injuredSound, "headshotSound2_5.mp3");
        EXPECT_DOUBLE_EQ(p->headshotDamageValue, 2);
        // Six level rows have five steps between them, so there is one price per step and none for
        // the first row.
        EXPECT_EQ(p->updateDollarArray.size(), 5u);
        EXPECT_EQ(p->updatePropertyArray.size(), 6u);
        EXPECT_EQ(p->updateProportion.size(), 6u);
        // Levels count from 1. The five comparisons run from 2 against 1 to 6 against 5 and are
        // strict, so a level that repeats the previous blood or harm fails.
        for (int level = 2; level <= 6; ++level) {
            EXPECT_GT(p->levelRow(level)->blood, p->levelRow(level - 1)->blood);
            EXPECT_GT(p->levelRow(level)->harm, p->levelRow(level - 1)->harm);
        }
        // A level past the last row gives null, not the last row again.
        EXPECT_EQ(p->levelRow(7), nullptr);
    }
    EXPECT_EQ(t.find(6), nullptr);
}

TEST(PartnerTable, TellingRows) {
    loadDesignTables();
    const auto& t = data_partnerConfigs();
    const PartnerLevelRow& alice6 = *t.find(2)->levelRow(6);
    EXPECT_DOUBLE_EQ(alice6.blood, 150);
    EXPECT_DOUBLE_EQ(alice6.harm, 300);
    EXPECT_DOUBLE_EQ(alice6.accuracy1, 0.87);
    EXPECT_DOUBLE_EQ(alice6.Frequency, 10);
    EXPECT_DOUBLE_EQ(alice6.bulletPackChangeTime, 0.97);
    EXPECT_DOUBLE_EQ(alice6.headshot, 0.16);
    EXPECT_EQ(*t.find(1)->displayRow(1), (PartnerDisplayRow{26, 19, 38, 13, 40, 30}));
    EXPECT_EQ(*t.find(4)->displayRow(6), (PartnerDisplayRow{90, 90, 95, 97, 70, 65}));
    EXPECT_EQ(t.find(5)->updateDollarArray, (std::vector<int>{400000, 750000, 1000000, 1500000, 3000000}));
    EXPECT_EQ(t.find(3)->muzzlePoint, eng::Vec2(289, 398));
    // The 40% is fixed text. It agrees with this partner's skillValue of 1.4, but changing that
    // number does not change the sentence.
    EXPECT_EQ(t.find(5)->Description, "重炮手-通关时美金加成40%");
    // Base stats, carried though the rows are used.
    EXPECT_DOUBLE_EQ(t.find(4)->bulletPackChangeTime, 3.6);
    EXPECT_DOUBLE_EQ(t.find(3)->harm, 550);
}

}  // namespace
