/*
 * Records shapes in local space and replays them whenever the node is drawn. Rectangles, dots and
 * segments are reduced to lines or polygons, so draw() has two cases to handle. It works out world
 * points, widths and opacity on copies, leaving the recorded shapes unchanged.
 */
#include "engine/ui/draw_node.hpp"

#include <cmath>

#include "engine/render.hpp"

namespace eng {

std::shared_ptr<DrawNode> DrawNode::create() { return makeNode<DrawNode>(); }
DrawNode::DrawNode() = default;

void DrawNode::drawPolygon(const std::vector<Vec2>& pts, Color4B fill, float borderWidth, Color4B border) {
    if (pts.size() < 3) return;
    shapes_.push_back({Shape::Polygon, pts, fill, borderWidth, border});
}

void DrawNode::drawRect(Vec2 o, Vec2 d, Color4B c) {
    drawLine(o, {d.x, o.y}, c);
    drawLine({d.x, o.y}, d, c);
    drawLine(d, {o.x, d.y}, c);
    drawLine({o.x, d.y}, o, c);
}

void DrawNode::drawSolidRect(Vec2 o, Vec2 d, Color4B c) { drawSolidPoly({o, {d.x, o.y}, d, {o.x, d.y}}, c); }

void DrawNode::drawDot(Vec2 pos, float radius, Color4B c) {
    std::vector<Vec2> pts;
    const int n = 24;
    for (int k = 0; k < n; ++k) {
        float a = float(k) * 2 * float(M_PI) / n;
        pts.push_back({pos.x + radius * std::cos(a), pos.y + radius * std::sin(a)});
    }
    drawSolidPoly(pts, c);
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4B c) {
    Vec2 d = to - from;
    float len = d.length();
    // A zero length would divide by zero below, so the segment becomes a dot.
    if (len <= 0) {
        drawDot(from, radius, c);
        return;
    }
    // The sideways offset: from (0,0) to (10,0) with radius 2 it is (0,2), which gives a box from
    // y -2 to 2 with flat ends.
    Vec2 n{-d.y / len * radius, d.x / len * radius};
    drawSolidPoly({from + n, to + n, to - n, from - n}, c);
}

void DrawNode::drawLine(Vec2 from, Vec2 to, Color4B c) { shapes_.push_back({Shape::Line, {from, to}, c, 1, c}); }

void DrawNode::draw(Renderer& r, const Affine& toWorld) {
    // The root of the determinant is the mean scale: scaling by 2 and 8 gives 4, so a line of
    // width 1 is drawn 4 wide.
    float k = std::sqrt(std::abs(toWorld.a * toWorld.d - toWorld.b * toWorld.c));
    uint8_t op = getDisplayedOpacity();
    for (auto& s : shapes_) {
        std::vector<Vec2> pts;
        pts.reserve(s.points.size());
        for (auto p : s.points) pts.push_back(toWorld.apply(p));
        Color4B f = s.fill, b = s.border;
        f.a = uint8_t(f.a * op / 255);
        b.a = uint8_t(b.a * op / 255);
        if (s.kind == Shape::Line) r.drawLine(pts[0], pts[1], f, s.borderWidth * k);
        else r.drawPolygon(pts, f, s.borderWidth * k, b);
    }
}

}  // namespace eng
