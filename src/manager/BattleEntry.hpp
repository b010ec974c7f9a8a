#pragma once
// Where the loading step hands over to the battle: once every battle export
// has loaded, enter_sence runs with the current checkpoint and the raid kind,
// and then the HUD "CGame" is shown.
// NOTE: a seam until the battle scene lands: the default only writes a debug
// line; the battle wires GameFireSence's enter_sence here in BattleEntry.cpp.
#include <functional>

#include "core/Singleton.hpp"

class BattleEntry : public Singleton<BattleEntry> {
public:
    BattleEntry();
    std::function<void(int checkpoint, int kind)> enter_sence;
};
