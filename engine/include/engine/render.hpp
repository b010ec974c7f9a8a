#pragma once
// What a drawing backend implements. Nodes describe themselves through these
// calls; the headless backend records them, the desktop one draws them.
#include <string>
#include <vector>

#include "engine/geometry.hpp"
#include "engine/node.hpp"
#include "engine/sprite.hpp"

namespace eng {

struct Quad {
    Vec2 corners[4];  // design space: bottom-left, bottom-right, top-right, top-left
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(Color4B clear) {}
    virtual void endFrame() {}
    // A rectangle of a texture drawn onto a transformed quad.
    virtual void drawTexture(const TexturePtr& tex, const Rect& src, const Quad& dst, Color4B tint,
                             BlendFunc blend, bool grey) = 0;
    // A filled convex or concave polygon (design space), with an optional border.
    virtual void drawPolygon(const std::vector<Vec2>& points, Color4B fill, float borderWidth,
                             Color4B border) = 0;
    virtual void drawLine(Vec2 a, Vec2 b, Color4B color, float width) {}
    // A line of text; font is a system font name or a font file, size in points.
    virtual void drawText(const std::string& text, const std::string& font, float size, const Quad& box,
                          Color4B color, int hAlign) {}
    // Clipping: everything drawn until popClip is limited to the rectangle
    // (design space), intersected with any outer clip.
    virtual void pushClipRect(const Rect& r) {}
    virtual void popClip() {}
    // Stencil clipping: the stencil's draws make the mask, then the content.
    virtual void beginStencil(bool inverted, float alphaThreshold) {}
    virtual void endStencilMask() {}
    virtual void endStencil() {}
};

// Records draw calls, for tests and for the headless run.
class RecordingRenderer : public Renderer {
public:
    struct Call {
        enum Kind { Texture, Polygon, Line, Text, Clip, Unclip } kind;
        std::string what;  // texture path or text
        Quad quad;
        Color4B color;
        bool grey = false;
    };
    void beginFrame(Color4B) override { calls.clear(); }
    void drawTexture(const TexturePtr& tex, const Rect& src, const Quad& dst, Color4B tint, BlendFunc,
                     bool grey) override;
    void drawPolygon(const std::vector<Vec2>& pts, Color4B fill, float, Color4B) override;
    void drawLine(Vec2 a, Vec2 b, Color4B c, float) override;
    void drawText(const std::string& text, const std::string&, float, const Quad& box, Color4B c, int) override;
    void pushClipRect(const Rect& r) override;
    void popClip() override;
    std::vector<Call> calls;
};

}  // namespace eng
