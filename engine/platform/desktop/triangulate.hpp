#pragma once
// Filled polygons as triangles: ear clipping, so concave outlines fill right.
#include <vector>

#include "engine/geometry.hpp"

namespace eng::desktop {

// Indices into `pts`, three per triangle. Either winding; repeated and
// collinear points are tolerated. A self-crossing outline falls back to a fan.
std::vector<int> triangulate(const std::vector<Vec2>& pts);

}  // namespace eng::desktop
