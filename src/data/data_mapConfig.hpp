#pragma once
// The eight chapters of the campaign map, 15 levels each in 5 regions of 3,
// one level per track. Pictures lie under "CUI/game/ImageView/Checkpoint/".
#include <array>
#include <string>
#include <vector>

#include "data/DataTable.hpp"
#include "engine/geometry.hpp"

struct MapConfig {
    std::string bgPng;
    int id = 0;  // chapter number
    std::string name;  // caption prefix
    std::vector<std::string> areaPng;          // overlay per region reached; [6] a finished chapter
    std::vector<std::array<int, 3>> raidType;  // row r: the levels of region r, column t of track t
    std::vector<std::array<eng::Vec2, 3>> point;  // the first point of row r is region r's flag
    std::vector<int> flip;                     // read by nothing
    std::vector<eng::Vec2> pointWin;           // read by nothing
    std::vector<eng::Vec2> camera;             // scroll target of region r, percent of the scroll range
};

const DataTable<MapConfig>& data_mapConfigs();
void mapConfig(MapConfig record);

namespace data_mapConfig {
void load();
void unload();
}  // namespace data_mapConfig
