#pragma once
// The 21 tutorial steps: the screen each opens over, the conditions that open
// it and what it does to a running battle at its start and end.
#include <optional>
#include <vector>

#include "data/DataTable.hpp"

struct GuideCondition {
    int kind = 0;  // 1 to 7, the tutorial overlay's condition functions
    int arg = 0;
    bool operator==(const GuideCondition&) const = default;
};

struct NewHandStepConfig {
    std::optional<int> callEnd;   // 1 resume the battle and poll for "CGame", 2 resume it
    std::optional<int> callStar;  // 1 pause the battle, 2 pause it and show "Image_36"
    int id = 0;
    int newHandId = 0;  // equal to id; read by nothing
    int windows = 0;    // window code, see guideWindowName
    std::vector<GuideCondition> Conditions;  // all must hold, tested in order
};

// The window a code belongs to: 1001 "Menu", 1002 and 1003 "CWq", 1004 "CTask",
// 1005 "CGetready", 1006 "CGame", 1007 "Mercenary"; any other code none (null).
const char* guideWindowName(int code);

const DataTable<NewHandStepConfig>& data_newHandStepConfigs();
void newHandStepConfig(NewHandStepConfig record);

namespace data_newHandStepConfig {
void load();
void unload();
}  // namespace data_newHandStepConfig
