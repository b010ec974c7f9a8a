#pragma once
// The 16 staged missions. The lists info, value, rewardType, rewardValue and
// opening hold one entry per stage; the id indexes the saved lists
// "DayTask" (progress) and "UnlockDayTask" (stage).
#include <string>
#include <vector>

#include "data/DataTable.hpp"

struct MissionConfig {
    int id = 0;
    int Repeat = 0;  // 1: a daily mission
    int type = 0;    // 1 own counter, 2 a gun's level, 3 a prop owned
    std::vector<std::string> info;
    std::vector<int> value;  // target (type 1), gun id (type 2) or prop item id (type 3)
    std::vector<int> rewardType;  // 1 dollars, 2 gold bricks
    std::vector<int> rewardValue;
    std::vector<int> opening;  // the stage is open once the furthest campaign level reaches this
    int longs = 0;             // number of stages, set by the registering function
};

const DataTable<MissionConfig>& data_missionConfigs();
// Stores the record and sets its `longs`.
void missionConfig(MissionConfig record);

namespace data_missionConfig {
void load();
void unload();
}  // namespace data_missionConfig
