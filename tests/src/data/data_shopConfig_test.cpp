/*
 * Compares the two shop tables with literal rows of prices, items, counts and icons. The first
 * table is searched by the id of each expected row. The second is walked record by record and
 * finds its expectations by id, so its ids have to stay within 1 to 8.
 */
#include <gtest/gtest.h>

#include "DesignTables.hpp"
#include "data/data_shopEquipConfig.hpp"
#include "data/data_shopRaidConfig.hpp"

namespace {

TEST(ShopTables, EightPacksOfGrenadesAndMedkits) {
    loadDesignTables();
    const auto& t = data_shopEquipConfigs();
    ASSERT_EQ(t.size(), 8u);
    struct Row {
        int id, gold;
        std::vector<int> items, counts;
    };
    const Row rows[] = {
        {1, 70, {4, 3}, {10, 10}}, {2, 30, {4, 3}, {5, 5}}, {3, 42, {4}, {10}}, {4, 34, {3}, {10}},
        {5, 23, {4}, {5}},         {6, 18, {3}, {5}},       {7, 5, {4}, {1}},   {8, 4, {3}, {1}},
    };
    for (const Row& r : rows) {
        const ShopEquipConfig* s = t.find(r.id);
        // Ends the test before the null would be dereferenced below.
        ASSERT_NE(s, nullptr);
        SCOPED_TRACE(r.id);
        EXPECT_EQ(s->buy.amount, r.gold);
        EXPECT_EQ(s->buy.kind, 2);
        EXPECT_EQ(s->buy.icon, "gold.png");
        EXPECT_EQ(s->itemType, r.items);
        EXPECT_EQ(s->itemValue1, r.counts);
        // One icon for each item, in the same order. The loop indexes both lists with k, so the
        // sizes must agree first.
        ASSERT_EQ(s->iconPng.size(), r.items.size());
        for (size_t k = 0; k < r.items.size(); ++k)
            EXPECT_EQ(s->iconPng[k], r.items[k] == 4 ? "grenade_1.png" : "box.png");
    }
}

TEST(ShopTables, EightPropsRecordISellingItemIPlusFour) {
    loadDesignTables();
    const auto& t = data_shopRaidConfigs();
    ASSERT_EQ(t.size(), 8u);
    const int gold[] = {1000, 300, 500, 16, 12, 20, 20, 20};
    const int counts[] = {1, 1, 1, 2, 2, 2, 2, 2};
    const char* icons[] = {"Arrow_7.png", "Arrow_4.png", "Arrow_5.png", "Arrow_6.png",
                           "Arrow.png",   "Arrow_1.png", "Arrow_2.png", "Arrow_3.png"};
    for (const ShopRaidConfig& s : t) {
        SCOPED_TRACE(s.id);
        // Id s.id uses element s.id - 1. Record 4, for example, sells two of item 8 for 16 gold.
        EXPECT_EQ(s.buy.amount, gold[s.id - 1]);
        EXPECT_EQ(s.buy.kind, 2);
        EXPECT_EQ(s.itemType, (std::vector<int>{s.id + 4}));
        EXPECT_EQ(s.itemValue1, (std::vector<int>{counts[s.id - 1]}));
        EXPECT_EQ(s.iconPng, (std::vector<std::string>{icons[s.id - 1]}));
    }
}

}  // namespace
