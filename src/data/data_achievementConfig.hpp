#pragma once
// The 28 achievements: ten for guns at their top level, career kills, career
// boss kills and the eight prop medals. The id is also the index into the
// saved list "achievement".
#include <string>

#include "data/DataTable.hpp"

struct AchievementConfig {
    int id = 0;
    std::string name;     // for type 1 also the gun whose weapons animation is played
    std::string info;
    std::string iconPng;  // badge under "CUI/game/ImageView/chenjiu/" (types 2 to 4)
    int type = 0;         // 1 gun at top level, 2 career kills, 3 career boss kills, 4 medal
    int value = 0;        // target of types 2 and 3
    int rewardType = 0;   // 1 dollars, 2 gold bricks
    int rewardValue = 0;
};

const DataTable<AchievementConfig>& data_achievementConfigs();
void achievementConfig(AchievementConfig record);

namespace data_achievementConfig {
void load();
void unload();
}  // namespace data_achievementConfig
