/*
 * Builds, combines and inverts 2D affine transforms and boxes transformed rectangles. A point (x,
 * y) goes to (a*x + c*y + tx, b*x + d*y + ty).
 */
#include "engine/geometry.hpp"

namespace eng {

Affine Affine::rotateCW(float degrees) {
    // Negated to turn clockwise with y pointing up: 90 degrees sends (1, 0) to (0, -1).
    float r = -degrees * float(M_PI) / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    Affine t;
    t.a = c;
    t.b = s;
    t.c = -s;
    t.d = c;
    return t;
}

// The product applies o first, then this transform.
Affine Affine::operator*(const Affine& o) const {
    Affine t;
    t.a = a * o.a + c * o.b;
    t.b = b * o.a + d * o.b;
    t.c = a * o.c + c * o.d;
    t.d = b * o.c + d * o.d;
    t.tx = a * o.tx + c * o.ty + tx;
    t.ty = b * o.tx + d * o.ty + ty;
    return t;
}

Affine Affine::inverse() const {
    float det = a * d - b * c;
    if (det == 0) return identity();
    float id = 1.0f / det;
    Affine t;
    t.a = d * id;
    t.b = -b * id;
    t.c = -c * id;
    t.d = a * id;
    t.tx = (c * ty - d * tx) * id;
    t.ty = (b * tx - a * ty) * id;
    return t;
}

Rect rectApplyAffine(const Rect& r, const Affine& t) {
    Vec2 p[4] = {t.apply({r.minX(), r.minY()}), t.apply({r.maxX(), r.minY()}),
                 t.apply({r.maxX(), r.maxY()}), t.apply({r.minX(), r.maxY()})};
    // The box can grow: a unit square turned by 45 degrees gives one about 1.41 wide.
    float minx = p[0].x, maxx = p[0].x, miny = p[0].y, maxy = p[0].y;
    for (auto& q : p) {
        minx = std::min(minx, q.x);
        maxx = std::max(maxx, q.x);
        miny = std::min(miny, q.y);
        maxy = std::max(maxy, q.y);
    }
    return Rect(minx, miny, maxx - minx, maxy - miny);
}

}  // namespace eng
