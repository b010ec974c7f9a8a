#pragma once
// The battle's crossing rule over a stored outline, so tests can ask of the
// hit tables and of the art what the battle will ask.
#include <cstddef>

#include "data/data_monsterHitShapes.hpp"

inline bool insideEvenOdd(const HitOutline& poly, double x, double y) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        double xi = poly[i].x, yi = poly[i].y, xj = poly[j].x, yj = poly[j].y;
        if ((yi < y && y <= yj) || (yj < y && y <= yi))
            if (xi + (y - yi) / (yj - yi) * (xj - xi) < x) inside = !inside;
    }
    return inside;
}
