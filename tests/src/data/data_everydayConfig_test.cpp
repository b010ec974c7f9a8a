/*
 * Checks two small design tables, the rewards for seven login days and the nine tips, against the
 * contents they should have after loading.
 */
#include <gtest/gtest.h>

#include "DesignTables.hpp"
#include "data/data_everydayConfig.hpp"
#include "data/data_tipsConfig.hpp"

namespace {

TEST(LoginRewardTable, SevenDays) {
    loadDesignTables();
    const auto& t = data_everydayConfigs();
    ASSERT_EQ(t.size(), 7u);
    struct Row {
        int id, item, value;
        const char* name;
        const char* png;
        int type;
    };
    // The type does not follow from the item: days 1, 4 and 7 share item 1 and its picture, but
    // day 7 has type 2.
    const Row rows[] = {
        {1, 1, 2000, "美金x2000", "cash_2.png", 1},  {2, 2, 5, "金砖x5", "gold_1.png", 2},
        {3, 4, 2, "手雷x2", "grenade_1.png", 3},     {4, 1, 10000, "美金x10000", "cash_2.png", 1},
        {5, 2, 10, "金砖x10", "gold_1.png", 2},      {6, 3, 3, "医疗包x3", "box.png", 3},
        {7, 1, 30000, "美金x30000", "cash_2.png", 2},
    };
    for (const Row& r : rows) {
        const EverydayConfig* d = t.find(r.id);
        ASSERT_NE(d, nullptr);
        // Adds the day's id to every failure below, since those checks do not name it themselves.
        SCOPED_TRACE(r.id);
        EXPECT_EQ(d->item, r.item);
        EXPECT_EQ(d->itemValue, r.value);
        EXPECT_EQ(d->itemName, r.name);
        EXPECT_EQ(d->itemPng, r.png);
        EXPECT_EQ(d->type, r.type);
    }
    EXPECT_EQ(t.find(8), nullptr);
}

TEST(TipsTable, NineTipsKeepingTheirBlanks) {
    loadDesignTables();
    const auto& t = data_tipsConfigs();
    ASSERT_EQ(t.size(), 9u);
    for (const TipsConfig& tip : t) {
        EXPECT_EQ(tip.time, 3) << tip.id;
        EXPECT_FALSE(tip.info.empty()) << tip.id;
    }
    // The blanks around the quoted word belong to the text, so this fails if loading trims or
    // joins them.
    EXPECT_EQ(t.find(1)->info, "战斗提示：出现 警告 时，说明即将出现大量僵尸。");
    EXPECT_EQ(t.find(5)->info, "枪支提示：FN、KAM40、M32都是大范围杀伤性武器。");
    EXPECT_EQ(t.find(9)->info, "赚钱提示：无尽关卡中，你可以获得大量的美金、金砖。");
}

}  // namespace
