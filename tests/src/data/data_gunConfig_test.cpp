/*
 * Checks the gun table and the lent guns that take their figures from it. Rules shared by all rows
 * are tested in a walk over the ten owned guns, and prices and single figures are compared with
 * fixed values. Lent guns have ids of their own, 11 to 14, and are found through findBattleGun,
 * which also finds owned guns; findGun knows the owned ones only. Levels count from 1 in the
 * lookups, while the arrays behind them count from 0.
 */
#include <gtest/gtest.h>

#include "DesignTables.hpp"
#include "data/data_gunConfig.hpp"

namespace {

TEST(GunTable, EveryGunKeepsTheTablesOwnRules) {
    loadDesignTables();
    const auto& t = data_gunConfigs();
    // This has to stop the test: names holds ten entries, and an eleventh gun would read past its
    // end.
    ASSERT_EQ(t.size(), 10u);
    const char* names[] = {"M92F", "MP5", "DE", "UMP", "M4", "M16", "FN", "M249", "AK47", "M32"};
    int id = 0;
    for (const GunConfig& g : t) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(g.id, ++id);
        EXPECT_EQ(g.name, names[id - 1]);
        EXPECT_EQ(g.model, g.name);
        EXPECT_EQ(g.showImagepng1, g.name);
        EXPECT_EQ(g.showImagepng2, g.name);
        EXPECT_EQ(g.fightSound, "q_" + g.name + ".mp3");
        EXPECT_EQ(g.emptyBulletSound, "emptyBulletSound.mp3");
        EXPECT_EQ(g.reloadSound, "reloadSound.mp3");
        EXPECT_EQ(g.levelMax, (id == 5 || id == 9) ? 4 : 3);
        // There is one price per upgrade, but one level row more, because level 1 comes before any
        // purchase: gun 5 has four prices and five rows, gun 1 has three and four.
        EXPECT_EQ(g.updateDollarArray.size(), size_t(g.levelMax));
        ASSERT_EQ(g.updatePropertyArray.size(), size_t(g.levelMax + 1));
        ASSERT_EQ(g.updateProportion.size(), size_t(g.levelMax + 1));
        // Levels outside the table give null. With levelMax 3 the rows are 1 to 4, so levels 0 and
        // 5 have none, and level 4 has no price because nothing lies above it.
        EXPECT_EQ(g.levelRow(0), nullptr);
        EXPECT_EQ(g.levelRow(g.levelMax + 2), nullptr);
        EXPECT_EQ(g.upgradePrice(g.levelMax + 1), nullptr);
        for (int level = 1; level <= g.levelMax + 1; ++level) {
            // The lookups in this loop are dereferenced without a null check, which is why the
            // sizes above are tested with ASSERT.
            const GunDisplayRow& bars = *g.displayRow(level);
            // The bullets one purchase adds equal the magazine except at level 1 of six guns.
            bool differs = level == 1 && (id == 2 || id == 3 || id == 4 || id == 5 || id == 6 || id == 8);
            // The sixth entry is the bullet count. The check works both ways: it also fails if one
            // of the six listed guns comes to match its magazine.
            EXPECT_EQ(bars[5] != g.levelRow(level)->bulletPack, differs) << "level " << level;
            if (level > 1) {
                const GunDisplayRow& below = *g.displayRow(level - 1);
                // The five bars may stay level from one row to the next but must not fall, whereas
                // harm has to rise with every level.
                for (int k = 0; k < 5; ++k) EXPECT_GE(bars[k], below[k]) << "level " << level << " bar " << k + 1;
                EXPECT_GT(g.levelRow(level)->harm, g.levelRow(level - 1)->harm) << "level " << level;
            }
        }
    }
    EXPECT_EQ(findGun(0), nullptr);
    // Ids 11 to 14 are taken by lent guns, which this lookup must not return; 15 belongs to no gun
    // at all.
    for (int missing = 11; missing <= 15; ++missing) EXPECT_EQ(findGun(missing), nullptr) << "gun " << missing;
}

TEST(GunTable, LentGunsCopyTheirKindUnderTheirOwnNames) {
    loadDesignTables();
    struct Row {
        int id;
        const char* name;
        int kind;
    } rows[] = {{11, "AAT", 8}, {12, "AK47", 9}, {13, "AUG", 6}, {14, "M32", 10}};
    ASSERT_EQ(data_lentGunConfigs().size(), 4u);
    for (const Row& w : rows) {
        SCOPED_TRACE(w.name);
        const GunConfig* lent = findBattleGun(w.id);
        ASSERT_NE(lent, nullptr);
        const GunConfig& kind = *findGun(w.kind);
        EXPECT_EQ(lent->id, w.id);
        // Only id and name are the lent gun's own. Gun 11 is called AAT but carries the model name
        // of gun 8, M249.
        EXPECT_EQ(lent->name, w.name);
        EXPECT_EQ(lent->lentFrom, w.kind);
        // The figures and the pictures of the gun of its kind.
        EXPECT_EQ(lent->model, kind.model);
        EXPECT_EQ(lent->showImagepng1, kind.showImagepng1);
        EXPECT_EQ(lent->fightSound, kind.fightSound);
        EXPECT_EQ(lent->bulletNumber, kind.bulletNumber);
        EXPECT_EQ(lent->harm, kind.harm);
        EXPECT_EQ(lent->harmsize, kind.harmsize);
        EXPECT_EQ(lent->Frequency, kind.Frequency);
        EXPECT_EQ(lent->bulletPack, kind.bulletPack);
        EXPECT_EQ(lent->muzzlePoint, kind.muzzlePoint);
        // The loop below indexes both arrays by the length of the kind's array, so unequal sizes
        // must end the test here.
        ASSERT_EQ(lent->updatePropertyArray.size(), kind.updatePropertyArray.size());
        for (size_t l = 0; l < kind.updatePropertyArray.size(); ++l)
            EXPECT_EQ(lent->updatePropertyArray[l].harm, kind.updatePropertyArray[l].harm) << "level " << l + 1;
        // Owned guns are found by their own ids only.
        EXPECT_EQ(findBattleGun(w.kind), &kind);
    }
    // Ids 0 and 15 lie just outside the range that owned and lent guns fill together.
    EXPECT_EQ(findBattleGun(15), nullptr);
    EXPECT_EQ(findBattleGun(0), nullptr);
}

TEST(GunTable, PricesOfEveryGun) {
    loadDesignTables();
    struct Row {
        int id, unlockLevel, unlockDollar, unlockGold, bulletInitialValue, bulletPackDollar;
        // Guns 5 and 9 list four prices and the others three, in line with their levelMax.
        std::vector<int> upgrades;
        double superheatCD, superheatRepair;
        int superheatStart, superheatGrowth;
    };
    const Row rows[] = {
        {1, 1, 1000, 0, 20, 50, {1000, 5000, 8000}, 2, 8, 20, 14},
        {2, 2, 10000, 10, 150, 60, {6000, 8000, 12000}, 1.5, 10, 35, 21},
        {3, 3, 12000, 25, 150, 75, {7000, 10000, 15000}, 2, 12, 20, 14},
        {4, 4, 18000, 50, 350, 100, {6000, 9000, 12000}, 1.5, 14, 35, 25},
        {5, 5, 22000, 80, 450, 125, {8000, 12000, 18000, 30000}, 0.8, 16, 40, 39},
        {6, 6, 30000, 125, 400, 180, {12000, 25000, 45000}, 0.8, 18, 40, 19},
        {7, 7, 50000, 255, 80, 300, {30000, 60000, 90000}, 0.5, 20, 20, 8},
        {8, 8, 45000, 180, 1000, 250, {35000, 50000, 75000}, 0.7, 22, 40, 39},
        {9, 12, 80000, 300, 900, 300, {40000, 60000, 100000, 180000}, 1.5, 30, 40, 25},
        {10, 15, 150000, 1000, 80, 1000, {120000, 200000, 350000}, 0.5, 34, 10, 8},
    };
    for (const Row& r : rows) {
        const GunConfig* g = findGun(r.id);
        ASSERT_NE(g, nullptr);
        SCOPED_TRACE(g->name);
        EXPECT_EQ(g->unlockLevel, r.unlockLevel);
        EXPECT_EQ(g->unlockDollar, r.unlockDollar);
        EXPECT_EQ(g->unlockGold, r.unlockGold);
        EXPECT_EQ(g->bulletInitialValue, r.bulletInitialValue);
        EXPECT_EQ(g->bulletPackDollar, r.bulletPackDollar);
        // Comparing whole vectors also catches a missing or extra price.
        EXPECT_EQ(g->updateDollarArray, r.upgrades);
        EXPECT_DOUBLE_EQ(g->superheatCD, r.superheatCD);
        EXPECT_DOUBLE_EQ(g->superheatRepair, r.superheatRepair);
        EXPECT_EQ(g->superheatStart, r.superheatStart);
        EXPECT_EQ(g->superheatGrowth, r.superheatGrowth);
    }
}

TEST(GunTable, BaseFieldsDifferFromTheFirstLevelRow) {
    loadDesignTables();
    // A loaned gun that is not owned fights with its base fields.
    const GunConfig& m249 = *findGun(8);
    // The base Frequency is 5 while the row for level 1 has 6, so code must choose deliberately
    // between the base fields and the first row.
    EXPECT_DOUBLE_EQ(m249.Frequency, 5);
    EXPECT_EQ(m249.bulletPack, 55);
    EXPECT_DOUBLE_EQ(m249.levelRow(1)->Frequency, 6);

    const GunConfig& fn = *findGun(7);
    EXPECT_EQ(fn.bulletNumber, 3);
    EXPECT_DOUBLE_EQ(fn.headshotDamageValue, 2.5);
    // The gap can be wide: harm is 150 in the base fields and 280 in the first row, and for gun 10
    // it is 250 against 450.
    EXPECT_DOUBLE_EQ(fn.harm, 150);
    EXPECT_DOUBLE_EQ(fn.levelRow(1)->harm, 280);

    const GunConfig& m32 = *findGun(10);
    EXPECT_EQ(m32.bulletNumber, 0);
    EXPECT_DOUBLE_EQ(m32.harmsize, 5);
    EXPECT_DOUBLE_EQ(m32.harm, 250);
    EXPECT_DOUBLE_EQ(m32.levelRow(1)->harm, 450);

    // Level 5 exists because this gun has four upgrades; for a gun with three the same call gives
    // null.
    const GunLevelRow& ak47Top = *findGun(9)->levelRow(5);
    EXPECT_DOUBLE_EQ(ak47Top.harm, 880);
    EXPECT_DOUBLE_EQ(ak47Top.accuracy1, 4);
    EXPECT_DOUBLE_EQ(ak47Top.Frequency, 6);
    EXPECT_DOUBLE_EQ(ak47Top.bulletPackChangeTime, 1.15);
    EXPECT_DOUBLE_EQ(ak47Top.Crit, 0.6);
    EXPECT_EQ(ak47Top.bulletPack, 40);
    // The first five numbers are the bars and the last is the bullet count, here one of the cases
    // that differ from the magazine at level 1.
    EXPECT_EQ(*findGun(2)->displayRow(1), (GunDisplayRow{18, 28, 65, 35, 5, 35}));
    EXPECT_EQ(findGun(1)->muzzlePoint, eng::Vec2(130, 362));
    EXPECT_EQ(findGun(10)->muzzlePoint, eng::Vec2(156, 353));
    EXPECT_EQ(findGun(9)->injuredSound, "injuredSound4.mp3");
    EXPECT_EQ(findGun(5)->Description, "前期性价比最高的枪，射速快，伤害中等。");
}

}  // namespace
