#include "manager/BattleEntry.hpp"

#include "engine/log.hpp"

BattleEntry::BattleEntry() {
    enter_sence = [](int checkpoint, int kind) {
        eng::log(eng::strfmt("battle not built: enter_sence %d %d", checkpoint, kind));
    };
}
