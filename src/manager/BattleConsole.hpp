#pragma once
// What the debug console reads of the battle (its line, the monsters on the
// field) and how it aims: read-only views of the battle scene and manager,
// and the one steer the console has, turning the backdrop under the crosshair.
#include <optional>
#include <string>
#include <vector>

#include "core/DebugConsole.hpp"
#include "engine/geometry.hpp"

namespace BattleConsole {

// none (no battle yet), running, paused, ending (the end banner) or over.
std::string state();
// The state, clock, hit points, armour, shots, hits, headshots, kills,
// monsters on the field and, once over, the result (won or lost).
std::string status();
// One line per living monster: armature id, record id, kind, position, hit
// points and the head centre on the backdrop.
std::vector<std::string> monsters();
// Moves the backdrop so that the crosshair points at the backdrop point, as
// far as the backdrop's edges allow; the point reached, or nothing outside a battle.
std::optional<eng::Vec2> aim(eng::Vec2 point);

DebugConsole::Battle hooks();

}  // namespace BattleConsole
