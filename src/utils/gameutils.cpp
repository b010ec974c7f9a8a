/*
 * Converts pixels to tiles and does the plane geometry behind aiming, fan tests and thrown arcs.
 * The functions keep no state and can be called in any order. Most build on a few primitives: a
 * squared-distance circle test, a distance, and atan2 angles. Arc callers compute the coefficients
 * once, then evaluate the height for each x.
 */
#include "utils/gameutils.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "engine/log.hpp"

namespace gameutils {

namespace {
// Casting a NaN or out-of-range double to int is undefined, so NaN becomes 0 and the rest clamps
// to the int limits. Flooring keeps negatives apart from tile 0: x = -1 gives tile -1.
int floorToInt(double v) {
    v = std::floor(v);
    if (std::isnan(v)) return 0;
    if (v >= INT_MAX) return INT_MAX;
    if (v <= INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}
}  // namespace

int x_pos_2_tile(double x) { return floorToInt(x / TILE_WIDTH_PIXEL); }
int y_pos_2_tile(double y) { return floorToInt(y / TILE_HEIGHT_PIXEL); }

double position_distance(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

// The distance is not limited to the segment, so it may overshoot (x2, y2). For coinciding points
// atan2(0, 0) is 0 and the result lies along +x.
Point get_point_by_dist(double x1, double y1, double x2, double y2, double distance) {
    double a = std::atan2(y2 - y1, x2 - x1);
    return {x1 + distance * std::cos(a), y1 + distance * std::sin(a)};
}

bool is_point_in_circle(double x, double y, double cx, double cy, double r) {
    double dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy < r * r;
}

double radian_to_angle(double radians) { return radians * 180 / std::numbers::pi; }
double angle_to_radian(double degrees) { return degrees * std::numbers::pi / 180; }

double get_radian(double x1, double y1, double x2, double y2) { return std::atan2(y2 - y1, x2 - x1); }

bool is_point_infan(double x, double y, double cx, double cy, double r, double direction, double spread) {
    if (!is_point_in_circle(x, y, cx, cy, r)) return false;
    double d = position_distance(cx, cy, x, y);
    // Must precede the division by d, which is 0 at the centre. The circle test has already run,
    // so this shortcut never reaches beyond r.
    if (d < 5) return true;
    double ux = (x - cx) / d, uy = (y - cy) / d;
    // With the point at angle t, the left side is cos(t + direction), largest at t = -direction,
    // hence the clockwise sense. Comparing cosines avoids wrapping angles at pi.
    return ux * std::cos(direction) - uy * std::sin(direction) > std::cos(spread / 2);
}

Point get_fan_center_pos(double cx, double cy, double r, double angle) {
    return {cx + r * std::cos(angle), cy + r * std::sin(angle)};
}

Point get_angle_pos(double cx, double cy, double x, double y, double degrees) {
    double d = position_distance(cx, cy, x, y);
    // With y up, subtracting turns clockwise: (1, 0) about the origin by 90 degrees lands on (0,
    // -1).
    double a = std::atan2(y - cy, x - cx) - angle_to_radian(degrees);
    return {cx + d * std::cos(a), cy + d * std::sin(a)};
}

Parabola calc_hit_fly_abc(Point p1, Point p2, double height) {
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    const double xm = (x1 + x2) / 2;
    const double ym = std::min(y1, y2) + height;
    // Divided differences: the only zero denominator left is x1 == x2.
    if (x1 == x2 || xm == x1 || xm == x2) {
        eng::log(eng::strfmt("calc_hit_fly_abc: no parabola through (%g, %g) and (%g, %g): same x", x1, y1, x2, y2));
        return {};
    }
    // For (0, 0), (10, 0) and height 5 the middle point is (5, 5): the slopes are 1 and -1, so a =
    // -0.2, b = 2, c = 0.
    const double slope1 = (ym - y1) / (xm - x1);
    const double slope2 = (y2 - ym) / (x2 - xm);
    Parabola p;
    p.a = (slope2 - slope1) / (x2 - x1);
    p.b = slope1 - p.a * (x1 + xm);
    p.c = y1 - p.a * x1 * x1 - p.b * x1;
    // NaN input passes the equality tests above, since NaN equals nothing, and is caught here
    // along with overflow.
    if (!std::isfinite(p.a) || !std::isfinite(p.b) || !std::isfinite(p.c)) {
        eng::log(eng::strfmt("calc_hit_fly_abc: no finite parabola through (%g, %g) and (%g, %g), height %g", x1, y1,
                             x2, y2, height));
        return {};
    }
    return p;
}

double get_hit_flyY(const Parabola& abc, double x) { return abc.a * x * x + abc.b * x + abc.c; }

}  // namespace gameutils
