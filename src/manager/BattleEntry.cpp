/*
 * Fills enter_sence with a call that looks GameFireSence up only when run.
 */
#include "manager/BattleEntry.hpp"

#include "GameFireSence.hpp"

BattleEntry::BattleEntry() {
    enter_sence = [](int checkpoint, int kind) { GameFireSence::instance().enter_sence(checkpoint, kind); };
}
