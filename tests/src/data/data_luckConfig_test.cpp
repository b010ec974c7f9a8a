/*
 * Checks the odds and prizes of two tables of prize wheels, one for the menu and one for after a
 * battle. The first test sends every wheel of both tables through one shared helper that works in
 * whole ten-thousandths. The second pins single entries by wheel and entry number, both counted
 * from 1, with the entry's icon taken from a parallel list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "DesignTables.hpp"
#include "data/data_luckConfig.hpp"
#include "data/data_luckWinConfig.hpp"

namespace {

// Summing integers keeps rounding errors out of the total. The size assertion leaves only this
// helper, not the calling test, so the remaining wheels are still checked.
void expectWholeOdds(const std::vector<WheelEntry>& wheel, const std::vector<std::string>& icons) {
    ASSERT_EQ(wheel.size(), 11u);
    EXPECT_EQ(icons.size(), 11u);
    // The search for the rarest entry starts at the whole, 10000, which no entry of a valid wheel
    // can exceed.
    int sum = 0, rarest = 10000;
    for (const WheelEntry& e : wheel) {
        // Every probability is a whole number of ten-thousandths.
        EXPECT_NEAR(e.probability * 10000, e.tenThousandths(), 1e-6);
        sum += e.tenThousandths();
        rarest = std::min(rarest, e.tenThousandths());
    }
    EXPECT_EQ(sum, 10000);
    // The smallest share must be exactly 1, so no entry may have a share of 0.
    EXPECT_EQ(rarest, 1);
}

TEST(PrizeWheelTables, EveryWheelsOddsAddUpToTheWhole) {
    loadDesignTables();
    ASSERT_EQ(data_luckConfigs().size(), 3u);
    ASSERT_EQ(data_luckWinConfigs().size(), 3u);
    for (const LuckConfig& w : data_luckConfigs()) {
        // Failures inside the helper would all point at the same lines; the trace tells which
        // wheel they belong to.
        SCOPED_TRACE("menu wheel " + std::to_string(w.id));
        expectWholeOdds(w.rewardProbability, w.iconpng);
        EXPECT_EQ(w.freeTimes, 1);
    }
    for (const LuckWinConfig& w : data_luckWinConfigs()) {
        SCOPED_TRACE("post-battle wheel " + std::to_string(w.id));
        expectWholeOdds(w.rewardProbability, w.iconpng);
    }
}

TEST(PrizeWheelTables, TellingEntries) {
    loadDesignTables();
    const auto& menu = data_luckConfigs();
    EXPECT_EQ(menu.find(1)->buyGold, 2);
    EXPECT_EQ(menu.find(2)->buyGold, 5);
    EXPECT_EQ(menu.find(3)->buyGold, 5);

    struct Row {
        int wheel, entry, item, amount, tenThousandths;
        const char* icon;
    };
    const Row menuRows[] = {
        {1, 1, 1, 500, 4450, "cash.png"},   {1, 7, 1, 50000, 1, "gold.png"}, {1, 11, 2, 4, 10, "gold.png"},
        {2, 1, 2, 2, 5500, "gold.png"},     {2, 6, 2, 10, 359, "gold_1.png"}, {2, 11, 2, 500, 1, "gold_3.png"},
        {3, 4, 4, 1, 4043, "grenade_1.png"}, {3, 9, 10, 2, 54, "Arrow_1.png"}, {3, 11, 7, 1, 1, "Arrow_5.png"},
    };
    for (const Row& r : menuRows) {
        const LuckConfig& w = *menu.find(r.wheel);
        // Entry 7 of a row is index 6 of the wheel, and the same index picks its icon.
        const WheelEntry& e = w.rewardProbability[r.entry - 1];
        SCOPED_TRACE(std::to_string(r.wheel) + "/" + std::to_string(r.entry));
        EXPECT_EQ(e.item, r.item);
        EXPECT_EQ(e.amount, r.amount);
        EXPECT_EQ(e.tenThousandths(), r.tenThousandths);
        EXPECT_EQ(w.iconpng[r.entry - 1], r.icon);
    }

    const auto& win = data_luckWinConfigs();
    const Row winRows[] = {
        {1, 1, 1, 1000, 3000, "cash.png"}, {1, 11, 1, 80000, 1, "cash_3.png"}, {2, 7, 2, 20, 37, "gold_1.png"},
        {3, 1, 3, 2, 4800, "box.png"},    {3, 6, 4, 5, 281, "grenade_1.png"}, {3, 10, 6, 1, 2, "Arrow_4.png"},
    };
    // These rows reuse the Row type, with wheel now meaning a post-battle wheel.
    for (const Row& r : winRows) {
        const LuckWinConfig& w = *win.find(r.wheel);
        const WheelEntry& e = w.rewardProbability[r.entry - 1];
        SCOPED_TRACE(std::to_string(r.wheel) + "/" + std::to_string(r.entry));
        EXPECT_EQ(e.item, r.item);
        EXPECT_EQ(e.amount, r.amount);
        EXPECT_EQ(e.tenThousandths(), r.tenThousandths);
        EXPECT_EQ(w.iconpng[r.entry - 1], r.icon);
    }
    // The first two post-battle wheels share their odds.
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(win.find(1)->rewardProbability[k].tenThousandths(),
                  win.find(2)->rewardProbability[k].tenThousandths());
}

}  // namespace
