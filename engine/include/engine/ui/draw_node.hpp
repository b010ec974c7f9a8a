/*
 * Collects shapes in a list held by the node, which draw() gets a Renderer and a transform to
 * show. The list is separate from the node's children, and clear() empties it.
 */
#pragma once
// Shapes drawn by code: filled polygons with a border, dots, segments, lines.
#include <vector>

#include "engine/node.hpp"

namespace eng {

class DrawNode : public Node {
public:
    static std::shared_ptr<DrawNode> create();
    DrawNode();
    const char* typeName() const override { return "DrawNode"; }

    void drawPolygon(const std::vector<Vec2>& points, Color4B fill, float borderWidth, Color4B border);
    // Passes border width 0 and repeats the fill as border colour, so no second colour comes in.
    void drawSolidPoly(const std::vector<Vec2>& points, Color4B fill) { drawPolygon(points, fill, 0, fill); }
    void drawRect(Vec2 origin, Vec2 dest, Color4B color);
    void drawSolidRect(Vec2 origin, Vec2 dest, Color4B color);
    void drawDot(Vec2 pos, float radius, Color4B color);
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4B color);
    void drawLine(Vec2 from, Vec2 to, Color4B color);
    void clear() { shapes_.clear(); }

    struct Shape {
        // Dots, rectangles and segments have no kind of their own here.
        enum Kind { Polygon, Line } kind = Polygon;
        std::vector<Vec2> points;
        Color4B fill;
        float borderWidth = 0;
        Color4B border;
    };
    // Refers to the live list, so a later clear() empties it for the caller too.
    const std::vector<Shape>& getShapes() const { return shapes_; }
    void draw(Renderer& r, const Affine& toWorld) override;

private:
    std::vector<Shape> shapes_;
};
using DrawNodePtr = std::shared_ptr<DrawNode>;

}  // namespace eng
