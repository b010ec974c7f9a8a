/*
 * Builds the player level table from twenty flat rows of numbers. add() folds each row into a
 * LevelConfig whose rewards stand in a fixed order, so readers can pick dollars, gold bricks or
 * the extra item by position, and levelConfig() moves it into the shared table.
 */
#include "data/data_levelConfig.hpp"

namespace {
DataTable<LevelConfig>& table() {
    static DataTable<LevelConfig> t;
    return t;
}

void add(int id, int levelExp, int dollars, int gold, int item, int count, int unlockGun, int unlockItem) {
    // Row 3 becomes the rewards {1, 1000}, {2, 1}, {8, 2} with unlockGun {4}, meaning gun 3, and
    // unlockItem {10}.
    levelConfig({.id = id, .levelExp = levelExp, .levelReward = {{1, dollars}, {2, gold}, {item, count}},
                 .unlockGun = {unlockGun}, .unlockItem = {unlockItem}});
}
}  // namespace

const DataTable<LevelConfig>& data_levelConfigs() { return table(); }
void levelConfig(LevelConfig record) { table().put(std::move(record)); }

void data_levelConfig::unload() { table().clear(); }

void data_levelConfig::load() {
    add(1, 50, 500, 1, 3, 1, 2, 8);
    add(2, 500, 1000, 1, 3, 1, 3, 9);
    add(3, 1050, 1000, 1, 8, 2, 4, 10);
    add(4, 1700, 4000, 1, 9, 2, 5, 11);
    add(5, 2450, 5000, 5, 10, 2, 6, 12);
    // A 0 is stored as a list holding 0, not as an empty list, so readers must test the element
    // and not the size.
    add(6, 3300, 6000, 5, 11, 2, 7, 0);
    add(7, 4250, 7000, 5, 12, 2, 8, 0);
    add(8, 5300, 8000, 5, 3, 4, 9, 0);
    add(9, 6450, 10000, 10, 4, 4, 10, 0);
    add(10, 7700, 12000, 10, 8, 4, 11, 0);
    add(11, 9050, 14000, 10, 9, 4, 12, 0);
    add(12, 10500, 16000, 10, 10, 4, 13, 0);
    add(13, 12050, 18000, 10, 11, 4, 14, 0);
    add(14, 13700, 50000, 15, 12, 4, 15, 0);
    add(15, 15450, 60000, 15, 4, 6, 0, 0);
    add(16, 17300, 70000, 15, 8, 6, 0, 0);
    add(17, 19250, 80000, 15, 9, 6, 0, 0);
    add(18, 21300, 90000, 15, 10, 6, 0, 0);
    add(19, 23450, 100000, 15, 11, 6, 0, 0);
    add(20, 25700, 120000, 20, 12, 6, 0, 0);
}
