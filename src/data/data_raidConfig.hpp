#pragma once
// The level record, one form for the campaign, endless and bonus tables, and
// the campaign levels 1 to 120.
// NOTE: a seam until the level tables land: the record holds the fields the
// settlement reads, and the module registers no level yet.
#include <vector>

#include "data/DataTable.hpp"
#include "engine/geometry.hpp"

// A grade band {low, high} of whole-number scores.
struct ScoreBand {
    int low = 0;
    int high = 0;
};

struct RaidConfig {
    int id = 0;
    std::vector<ScoreBand> raidScore;  // grade bands in order, grade 1 first
    int raidRewardDollar = 0;
    int raidRewardEXP = 0;
    int raidRewardGold = 0;
    int raidType = 0;        // 1 normal, 2 boss, 3 endless, 4 bonus button
    eng::Vec2 mainPonit{};   // the level's button on the chapter-map picture
};

const DataTable<RaidConfig>& data_raidConfigs();
void raidConfig(RaidConfig record);

namespace data_raidConfig {
void load();
void unload();
}  // namespace data_raidConfig
