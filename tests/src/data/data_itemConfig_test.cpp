/*
 * Checks the item table in two ways: rules that derive fields from the id are run over every
 * record, and literal rows pin values those rules leave open. Both tests load the design tables
 * before touching the item table. Single records are fetched with findItem, which yields a null
 * pointer for an id the table lacks.
 */
#include <gtest/gtest.h>

#include "DesignTables.hpp"
#include "data/data_itemConfig.hpp"

namespace {

TEST(ItemTable, ThirtySevenIdsFollowingTheirRangeRules) {
    loadDesignTables();
    const auto& t = data_itemConfigs();
    ASSERT_EQ(t.size(), 37u);
    std::vector<int> ids;
    for (const ItemConfig& i : t) ids.push_back(i.id);
    // Comparing whole vectors checks order as well as membership: 1 to 18, 51 to 65, then 101 to
    // 104, which is 18 + 15 + 4 = 37 ids.
    std::vector<int> expected;
    for (int id = 1; id <= 18; ++id) expected.push_back(id);
    for (int id = 51; id <= 65; ++id) expected.push_back(id);
    for (int id = 101; id <= 104; ++id) expected.push_back(id);
    EXPECT_EQ(ids, expected);

    for (const ItemConfig& i : t) {
        SCOPED_TRACE(i.id);
        bool giftPack = i.id > 100;
        EXPECT_EQ(i.openPackage, giftPack ? 0 : 1);
        // Ids up to 65 carry their own id as the effect, while packs 101 and 102 give 1, and 103
        // and 104 give 2.
        EXPECT_EQ(i.itemEffect, !giftPack ? i.id : i.id <= 102 ? 1 : 2);
        EXPECT_EQ(i.iconPng.empty(), i.id >= 13 && i.id <= 18);
        EXPECT_EQ(i.fightPng.empty(), i.iconPng.empty());
        // Items 5 to 12 have unlock levels of their own, pinned slot by slot in the next test.
        if (i.id < 5 || i.id > 12) {
            EXPECT_EQ(i.unLockLevel, 1);
        }
    }
    for (int missing : {0, 19, 50, 66, 100, 105}) EXPECT_EQ(findItem(missing), nullptr) << missing;
}

TEST(ItemTable, TellingRecords) {
    loadDesignTables();
    struct Row {
        int id;
        const char* name;
        const char* info;
        const char* icon;
        const char* fight;
        double effectValue;
        int unLockLevel;
    };
    const Row rows[] = {
        {1, "美金", "基础货币", "cash.png", "cash.png", 0, 1},
        {3, "医疗包", "回满生命值", "box.png", "box.png", 1, 1},
        {4, "手雷", "清理大群僵尸", "grenade_1.png", "grenade_1.png", 0.1, 1},
        {5, "无限子弹", "子弹无限-永久", "Arrow_7.png", "Arrow_7.png", 9999999, 1},
        {8, "增强伤害", "伤害增加50%", "Arrow_6.png", "Arrow_6.png", 1.5, 2},
        {12, "双倍暴击", "暴击概率提高100%", "Arrow_3.png", "Arrow_3.png", 2, 6},
        {18, "每日登录-4倍经验", "通关获得4倍经验", "", "", 4, 1},
        {51, "M92F弹夹", "获得M92F弹药", "Clip.png", "bullet.png", 20, 1},
        {59, "SCAR弹夹", "获得SCAR弹药", "Clip.png", "bullet.png", 32, 1},
        {60, "KAM40弹夹", "获得KAM40弹药", "Clip.png", "bullet.png", 3, 1},
        {65, "AAX弹夹", "获得AAX弹药", "Clip.png", "bullet.png", 20, 1},
        {102, "美金", "豪华礼包", "cash.png", "cash.png", 1, 1},
        {104, "金砖", "豪华礼包", "gold.png", "gold.png", 1, 1},
    };
    for (const Row& r : rows) {
        const ItemConfig* i = findItem(r.id);
        // A null record ends the whole test here, so the lines below cannot dereference it.
        ASSERT_NE(i, nullptr) << r.id;
        EXPECT_EQ(i->itemName, r.name) << r.id;
        EXPECT_EQ(i->itemInfo, r.info) << r.id;
        EXPECT_EQ(i->iconPng, r.icon) << r.id;
        EXPECT_EQ(i->fightPng, r.fight) << r.id;
        EXPECT_DOUBLE_EQ(i->itemEffectValue, r.effectValue) << r.id;
        EXPECT_EQ(i->unLockLevel, r.unLockLevel) << r.id;
    }
    // Slot 1 is item 5 and slot 8 is item 12; item 8 is slot 4 and needs level 2.
    const int propLevels[] = {1, 1, 1, 2, 3, 4, 5, 6};
    for (int slot = 1; slot <= 8; ++slot) EXPECT_EQ(findItem(slot + 4)->unLockLevel, propLevels[slot - 1]) << slot;
}

}  // namespace
