#pragma once
// Tile size and plane geometry in the engine's pixel frame (x right, y up).
// Angles are radians unless a name says degrees.
#include "engine/geometry.hpp"

namespace gameutils {

inline constexpr int TILE_WIDTH_PIXEL = 50;   // pixels per tile column
inline constexpr int TILE_HEIGHT_PIXEL = 30;  // pixels per tile row

struct Point {
    double x = 0, y = 0;
    constexpr bool operator==(const Point&) const = default;
    constexpr operator eng::Vec2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};

// y = a*x^2 + b*x + c
struct Parabola {
    double a = 0, b = 0, c = 0;
    constexpr bool operator==(const Parabola&) const = default;
};

int x_pos_2_tile(double x);  // floor(x / 50)
int y_pos_2_tile(double y);  // floor(y / 30)
double position_distance(double x1, double y1, double x2, double y2);

// The point at `distance` from (x1, y1) toward (x2, y2).
Point get_point_by_dist(double x1, double y1, double x2, double y2, double distance);
// Strictly inside: a point on the circle is outside.
bool is_point_in_circle(double x, double y, double cx, double cy, double r);
double radian_to_angle(double radians);
double angle_to_radian(double degrees);
// atan2(y2 - y1, x2 - x1), from -pi to pi.
double get_radian(double x1, double y1, double x2, double y2);

// Whether (x, y) lies in the sector of radius r round (cx, cy) that opens
// `spread` wide about `direction`. The direction turns clockwise from the x
// axis. A point closer than 5 pixels to the centre is always inside.
bool is_point_infan(double x, double y, double cx, double cy, double r, double direction, double spread);
// {cx + r*cos(angle), cy + r*sin(angle)}
Point get_fan_center_pos(double cx, double cy, double r, double angle);
// (x, y) turned clockwise about (cx, cy) by `degrees`.
Point get_angle_pos(double cx, double cy, double x, double y, double degrees);

// The parabola through p1, p2 and a top point midway between them, `height`
// above the lower of the two. Points with the same x (or values that are not
// finite) have no such parabola: the result is all zeros and a debug line.
Parabola calc_hit_fly_abc(Point p1, Point p2, double height);
double get_hit_flyY(const Parabola& abc, double x);

}  // namespace gameutils

// These three are used everywhere without the module name.
using gameutils::position_distance;
using gameutils::x_pos_2_tile;
using gameutils::y_pos_2_tile;
