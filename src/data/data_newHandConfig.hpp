#pragma once
// The sub-steps of each tutorial step: the highlighted rectangle (design
// coordinates, origin at the lower left), the pointing hand, the hint and
// the speech bubble's upper-left corner.
#include <string>
#include <vector>

#include "data/DataTable.hpp"
#include "engine/geometry.hpp"

struct NewHandConfig {
    int id = 0;  // step number
    std::vector<eng::Rect> area;    // one per sub-step; its length is the number of sub-steps
    std::vector<std::string> info;  // empty text: no bubble
    std::vector<int> arrow;         // 1 left edge, 2 right edge, 3 top edge, 4 bottom edge
    std::vector<eng::Vec2> frame;   // not given for a sub-step whose hint is empty
};

const DataTable<NewHandConfig>& data_newHandConfigs();
void newHandConfig(NewHandConfig record);

namespace data_newHandConfig {
void load();
void unload();
}  // namespace data_newHandConfig
