/*
 * Turns a step or an angle into one of the eight direction numbers; the point and step forms both
 * end in get_direction_by_angle.
 */
#include "config/action_config.hpp"

#include <cmath>
#include <numbers>

#include "utils/gameutils.hpp"

namespace action_config {

int get_direction_by_angle(double a) {
    // Sectors are 2u wide: step (1, 1) has angle 2u and gives 2.
    constexpr double u = std::numbers::pi / 8;
    if (a > -5 * u && a < -3 * u) return 1;
    if (a > -3 * u && a < -u) return 4;
    if (a > -u && a < u) return 3;
    if (a > u && a < 3 * u) return 2;
    if (a > 3 * u && a < 5 * u) return 5;
    if (a > 5 * u && a < 7 * u) return 8;
    // This sector straddles the jump from pi to -pi, so it needs two tests joined by "or".
    if (a > 7 * u || a < -7 * u) return 7;
    if (a > -7 * u && a < -5 * u) return 6;
    return 1;
}

int get_direction_by_xy(double dx, double dy) { return get_direction_by_angle(std::atan2(dy, dx)); }

int cal_direction(double x1, double y1, double x2, double y2) {
    // Two points within one tile give the step (0, 0), hence direction 3.
    double dx = static_cast<double>(gameutils::x_pos_2_tile(x2)) - gameutils::x_pos_2_tile(x1);
    double dy = static_cast<double>(gameutils::y_pos_2_tile(y2)) - gameutils::y_pos_2_tile(y1);
    return get_direction_by_xy(dx, dy);
}

std::string get_action_by_state(std::string_view state, int /*direction*/) { return std::string(state); }

}  // namespace action_config
