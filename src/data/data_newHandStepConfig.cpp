/*
 * Fills the table that says when each tutorial step opens and what it does to a battle, and maps
 * window codes to window names. load() lists the steps, and the helper step() turns each line into
 * a record.
 */
#include "data/data_newHandStepConfig.hpp"

namespace {
DataTable<NewHandStepConfig>& table() {
    static DataTable<NewHandStepConfig> t;
    return t;
}

constexpr int kMenu = 1001, kWq = 1002, kTask = 1004, kGetready = 1005, kGame = 1006, kMercenary = 1007;
constexpr std::optional<int> none;

void step(int id, int windows, std::vector<GuideCondition> conditions, std::optional<int> callStar = none,
          std::optional<int> callEnd = none) {
    // Designated initialisers have to follow the struct's order, which puts callEnd first, while
    // step() takes callStar first. Step 8 ends with 1, 2: callStar 1 pauses the battle, callEnd 2
    // resumes it.
    newHandStepConfig({.callEnd = callEnd, .callStar = callStar, .id = id, .newHandId = id, .windows = windows,
                       .Conditions = std::move(conditions)});
}
}  // namespace

const char* guideWindowName(int code) {
    // Two codes share "CWq", so a name can't be turned back into one code.
    switch (code) {
        case 1001: return "Menu";
        case 1002:
        case 1003: return "CWq";
        case 1004: return "CTask";
        case 1005: return "CGetready";
        case 1006: return "CGame";
        case 1007: return "Mercenary";
        default: return nullptr;
    }
}

const DataTable<NewHandStepConfig>& data_newHandStepConfigs() { return table(); }
void newHandStepConfig(NewHandStepConfig record) { table().put(std::move(record)); }

void data_newHandStepConfig::unload() { table().clear(); }

void data_newHandStepConfig::load() {
    step(1, kMenu, {{6, 0}, {3, 0}});
    step(2, kWq, {{6, 0}, {3, 0}});
    step(3, kMenu, {{3, 0}});
    step(4, kTask, {{3, 0}});
    // The gap is callStar: this step does nothing to a battle at its start.
    step(5, kGetready, {{3, 0}}, none, 1);
    step(6, kGame, {{3, 0}, {5, 2}}, 2, 1);
    step(7, kGame, {{3, 0}, {4, 10}}, 1, 1);
    step(8, kGame, {{3, 0}, {5, 15}}, 1, 2);
    step(9, kGame, {{3, 0}});
    step(10, kMenu, {{1, 0}, {3, 0}, {7, 2}});
    step(11, kWq, {{3, 0}});
    step(12, kMenu, {{1, 0}, {3, 0}, {7, 4}});
    step(13, kWq, {{3, 0}, {7, 4}});
    step(14, kMenu, {{1, 0}, {3, 0}, {7, 7}});
    step(15, kMenu, {{1, 0}, {3, 0}, {7, 8}});
    step(16, kMenu, {{1, 0}, {3, 0}, {7, 12}});
    step(17, kMenu, {{1, 0}, {3, 0}, {7, 15}});
    step(18, kMenu, {{1, 1}, {3, 0}, {7, 20}});
    step(19, kMenu, {{2, 5}, {3, 0}});
    step(20, kMercenary, {{3, 0}});
    step(21, kGetready, {{2, 6}, {3, 0}});
}
