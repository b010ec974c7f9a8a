/*
 * Fills the three wheels used after a won battle. They share WheelEntry with the menu wheels but
 * carry no free draws or price. As there, picture i belongs to prize i, so an entry added to one
 * list needs its partner at the same place in the other.
 */
#include "data/data_luckWinConfig.hpp"

namespace {
DataTable<LuckWinConfig>& table() {
    static DataTable<LuckWinConfig> t;
    return t;
}
}  // namespace

const DataTable<LuckWinConfig>& data_luckWinConfigs() { return table(); }
void luckWinConfig(LuckWinConfig record) { table().put(std::move(record)); }

void data_luckWinConfig::unload() { table().clear(); }

void data_luckWinConfig::load() {
    // The odds come to 3000 + 3000 + 2100 + 1500 + 300 + 50 + 37 + 5 + 4 + 3 + 1 = 10000 parts, so
    // the first two prizes cover 60% of the draws.
    luckWinConfig({.id = 1,
                   .rewardProbability = {{1, 1000, 0.3}, {1, 2000, 0.3}, {1, 3000, 0.21}, {1, 4000, 0.15},
                                         {1, 5000, 0.03}, {1, 6000, 0.005}, {1, 10000, 0.0037}, {1, 20000, 0.0005},
                                         {1, 40000, 0.0004}, {1, 60000, 0.0003}, {1, 80000, 0.0001}},
                   .iconpng = {"cash.png", "cash.png", "cash_1.png", "cash_1.png", "cash_2.png", "cash_2.png",
                               "cash_2.png", "cash_3.png", "cash_3.png", "cash_3.png", "cash_3.png"}});
    // The same eleven odds as wheel 1, in the same order, with gold bricks in place of dollars.
    luckWinConfig({.id = 2,
                   .rewardProbability = {{2, 2, 0.3}, {2, 4, 0.3}, {2, 6, 0.21}, {2, 8, 0.15}, {2, 10, 0.03},
                                         {2, 15, 0.005}, {2, 20, 0.0037}, {2, 50, 0.0005}, {2, 100, 0.0004},
                                         {2, 200, 0.0003}, {2, 300, 0.0001}},
                   .iconpng = {"gold.png", "gold.png", "gold.png", "gold.png", "gold_1.png", "gold_1.png",
                               "gold_1.png", "gold_2.png", "gold_2.png", "gold_3.png", "gold_3.png"}});
    // Medkits take 5205 parts, grenades 4792 and the two permanent props the last 3, again 10000
    // in all.
    luckWinConfig({.id = 3,
                   .rewardProbability = {{3, 2, 0.48}, {3, 5, 0.03}, {3, 10, 0.01}, {3, 15, 0.0005}, {4, 2, 0.44},
                                         {4, 5, 0.0281}, {4, 10, 0.01}, {4, 15, 0.0006}, {4, 20, 0.0005},
                                         {6, 1, 0.0002}, {7, 1, 0.0001}},
                   .iconpng = {"box.png", "box.png", "box.png", "box.png", "grenade_1.png", "grenade_1.png",
                               "grenade_1.png", "grenade_1.png", "grenade_1.png", "Arrow_4.png", "Arrow_5.png"}});
}
