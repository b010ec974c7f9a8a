#pragma once
// A texture that nodes are drawn into between begin() and end(). It keeps
// what was drawn (in its own space, origin bottom-left) and shows it wherever
// the node stands, clipped to its size. Drawing into it works the same with
// every renderer.
#include <memory>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "engine/render.hpp"

namespace eng {

class RenderTexture : public Node {
public:
    static std::shared_ptr<RenderTexture> create(int w, int h);
    RenderTexture();
    ~RenderTexture() override;
    const char* typeName() const override { return "RenderTexture"; }

    void begin();
    void beginWithClear(Color4B c);
    // Draws a node (and its subtree) with its own position in the texture.
    void drawNode(Node& n);
    void end();
    void clear(Color4B c);
    bool isDrawing() const { return drawing_; }
    size_t commandCount() const;

    void draw(Renderer& r, const Affine& toWorld) override;

    // The recorded drawing (exposed for tests and the desktop backend).
    class Recorder;
    const Recorder& recorder() const { return *rec_; }

private:
    std::unique_ptr<Recorder> rec_;
    bool drawing_ = false;
};
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

// A renderer that keeps every call, to be replayed under a transform.
class RenderTexture::Recorder : public Renderer {
public:
    void drawTexture(const TexturePtr& tex, const Rect& src, const Quad& dst, Color4B tint, BlendFunc blend,
                     bool grey) override;
    void drawPolygon(const std::vector<Vec2>& points, Color4B fill, float borderWidth, Color4B border) override;
    void drawLine(Vec2 a, Vec2 b, Color4B color, float width) override;
    void drawText(const std::string& text, const std::string& font, float size, const Quad& box, Color4B color,
                  int hAlign) override;
    void pushClipRect(const Rect& r) override;
    void popClip() override;
    void beginStencil(bool inverted, float alphaThreshold) override;
    void endStencilMask() override;
    void endStencil() override;
    void replay(Renderer& r, const Affine& t) const;
    void clearAll() { cmds_.clear(); }
    size_t size() const { return cmds_.size(); }

    struct Cmd {
        enum Kind { Texture, Polygon, Line, Text, Clip, Unclip, StencilBegin, StencilMask, StencilEnd } kind = Texture;
        TexturePtr tex;
        Rect src;
        Quad quad;
        std::vector<Vec2> points;
        Color4B color, color2;
        float width = 0;
        BlendFunc blend;
        bool flag = false;
        std::string text, font;
        float size = 0;
        int align = 0;
    };
    const std::vector<Cmd>& commands() const { return cmds_; }

private:
    std::vector<Cmd> cmds_;
};

}  // namespace eng
