/*
 * Fills the table of the three menu wheels, each with its free draws, its price and eleven prizes.
 * Prize and picture are tied by position alone: entry i of iconpng belongs to entry i of
 * rewardProbability, so the two lists must keep the same length and order.
 */
#include "data/data_luckConfig.hpp"

namespace {
DataTable<LuckConfig>& table() {
    static DataTable<LuckConfig> t;
    return t;
}
}  // namespace

const DataTable<LuckConfig>& data_luckConfigs() { return table(); }
void luckConfig(LuckConfig record) { table().put(std::move(record)); }

void data_luckConfig::unload() { table().clear(); }

void data_luckConfig::load() {
    // In ten-thousandths the odds are 4450 + 1300 + 1000 + 500 + 160 + 39 + 1 for dollars and 2000
    // + 400 + 140 + 10 for gold bricks, together 10000. Raising one entry means lowering another
    // by as much.
    luckConfig({.id = 1,
                .freeTimes = 1,
                .buyGold = 2,
                .rewardProbability = {{1, 500, 0.445}, {1, 800, 0.13}, {1, 1200, 0.1}, {1, 2500, 0.05},
                                      {1, 5500, 0.016}, {1, 15000, 0.0039}, {1, 50000, 0.0001}, {2, 1, 0.2},
                                      {2, 2, 0.04}, {2, 3, 0.014}, {2, 4, 0.001}},
                .iconpng = {"cash.png", "cash.png", "cash_1.png", "cash_1.png", "cash_2.png", "cash_2.png",
                            "gold.png", "gold.png", "gold.png", "gold.png", "gold.png"}});
    // Rounding in tenThousandths() keeps 0.0359 at 359 even if the floating-point product falls a
    // little short of it.
    luckConfig({.id = 2,
                .freeTimes = 1,
                .buyGold = 5,
                .rewardProbability = {{2, 2, 0.55}, {2, 3, 0.192}, {2, 4, 0.125}, {2, 6, 0.03}, {2, 8, 0.015},
                                      {2, 10, 0.0359}, {2, 15, 0.025}, {2, 20, 0.015}, {2, 50, 0.01},
                                      {2, 100, 0.002}, {2, 500, 0.0001}},
                .iconpng = {"gold.png", "gold.png", "gold.png", "gold.png", "gold_1.png", "gold_1.png",
                            "gold_1.png", "gold_2.png", "gold_2.png", "gold_3.png", "gold_3.png"}});
    // This wheel pays items, so the amounts are pieces. The permanent props 6 and 7 hold 2 and 1
    // of the 10000 parts.
    luckConfig({.id = 3,
                .freeTimes = 1,
                .buyGold = 5,
                .rewardProbability = {{3, 1, 0.42}, {3, 2, 0.04}, {3, 3, 0.03}, {4, 1, 0.4043}, {4, 2, 0.04},
                                      {4, 3, 0.03}, {8, 2, 0.02}, {9, 2, 0.01}, {10, 2, 0.0054}, {6, 1, 0.0002},
                                      {7, 1, 0.0001}},
                .iconpng = {"box.png", "box.png", "box.png", "grenade_1.png", "grenade_1.png", "grenade_1.png",
                            "Arrow_6.png", "Arrow.png", "Arrow_1.png", "Arrow_4.png", "Arrow_5.png"}});
}
