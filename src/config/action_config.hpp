#pragma once
// Animation names of the battle's objects and the eight step directions.
#include <array>
#include <string>
#include <string_view>

namespace action_config {

// An object's state is one of these texts, played as the animation of that name.
// Stand, garb and walk share one text, so moving among them keeps the walk running.
inline constexpr const char* STATE_STAND = "Walk_action";
inline constexpr const char* STATE_GARB = "Walk_action";
inline constexpr const char* STATE_WALK = "Walk_action";
inline constexpr const char* STATE_BEATTACKED = "beattacked";
inline constexpr const char* STATE_DIE = "Death_action";
inline constexpr const char* STATE_SIT = "sit";
inline constexpr const char* STATE_ATTACK = "Attack_action";
inline constexpr const char* STATE_ATTACK1 = "Attack_action1";
inline constexpr const char* STATE_ATTACK2 = "Attack_action2";
inline constexpr const char* STATE_ATTACK3 = "Attack_action3";
inline constexpr const char* STATE_ATTACK4 = "Attack_action4";
inline constexpr const char* STATE_ROLL = "roll";
inline constexpr const char* STATE_JUMP = "Jump_action";

struct Step {
    int dx = 0, dy = 0;
    constexpr bool operator==(const Step&) const = default;
};

// Directions are numbered 1 to 8; index 0 of these tables is unused.
inline constexpr std::array<Step, 9> DIRETIONS = {{
    {0, 0}, {0, -1}, {1, 1}, {1, 0}, {1, -1}, {0, 1}, {-1, -1}, {-1, 0}, {-1, 1},
}};
// The left-hand directions reuse the right-hand names, mirrored.
inline constexpr std::array<std::string_view, 9> DIRETIONS_NAME = {
    "", "down", "rightup", "right", "rightdown", "up", "rightdown", "right", "rightup",
};
inline constexpr std::array<int, 9> REVERSES = {0, 1, -1, -1, -1, 1, 1, 1, 1};
// The inverse of DIRETIONS: [dx + 1][dy + 1] gives the direction; 0 for the step (0, 0).
inline constexpr std::array<std::array<int, 3>, 3> DIRETIONS_MAP = {{
    {6, 7, 8},  // dx = -1: dy = -1, 0, 1
    {1, 0, 5},  // dx = 0
    {4, 3, 2},  // dx = 1
}};

// The direction of a step by its angle in pi/8 sectors. Every bound is strict:
// an angle exactly on a bound gives 1. The step (0, 0) gives 3.
int get_direction_by_xy(double dx, double dy);
// The same rule for an angle from -pi to pi.
int get_direction_by_angle(double radians);
// The direction from one pixel point to another, counted in whole tiles.
int cal_direction(double x1, double y1, double x2, double y2);
// The animation to play for a state: the state's own name, whatever the direction.
std::string get_action_by_state(std::string_view state, int direction);

}  // namespace action_config
