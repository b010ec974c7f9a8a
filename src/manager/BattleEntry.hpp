#pragma once
// Where the loading step hands over to the battle: once every battle export
// has loaded, enter_sence runs with the current checkpoint and the raid kind,
// and then the HUD "CGame" is shown. It starts GameFireSence's battle; tests
// of the screens before a battle put a journal in its place.
#include <functional>

#include "core/Singleton.hpp"

class BattleEntry : public Singleton<BattleEntry> {
public:
    BattleEntry();
    std::function<void(int checkpoint, int kind)> enter_sence;
};
