/*
 * Records drawing commands and plays them back, rather than rendering into pixels. Between begin
 * and end, drawNode visits a node with the Recorder as its renderer, and each drawing, clip or
 * stencil call becomes one Cmd in cmds_, in local coordinates. draw replays that list through the
 * real renderer under the current transform, clipped to the content size, and can do so again
 * every time. The list grows until clear empties it.
 */
#include "engine/ui/render_texture.hpp"

#include "engine/ui/draw_util.hpp"

namespace eng {

std::shared_ptr<RenderTexture> RenderTexture::create(int w, int h) {
    auto t = makeNode<RenderTexture>();
    t->setContentSize(Size(float(std::max(w, 0)), float(std::max(h, 0))));
    return t;
}
RenderTexture::RenderTexture() : rec_(std::make_unique<Recorder>()) { setAnchorPoint({0.5f, 0.5f}); }
RenderTexture::~RenderTexture() = default;

// Keeps what was recorded before, so new commands land on top; beginWithClear drops the old ones
// first.
void RenderTexture::begin() { drawing_ = true; }
void RenderTexture::beginWithClear(Color4B c) {
    clear(c);
    begin();
}
void RenderTexture::clear(Color4B c) {
    rec_->clearAll();
    // A fully transparent colour needs no background, and leaving the list empty lets draw return
    // early.
    if (c.a == 0) return;
    Size s = getContentSize();
    rec_->drawPolygon({{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}}, c, 0, c);
}
void RenderTexture::drawNode(Node& n) {
    if (!drawing_) return;
    // The identity transform keeps the record independent of where this node stands; its own
    // transform comes in at replay. Later moves of n do not show until it is drawn again.
    n.visit(*rec_, Affine::identity());
}
void RenderTexture::end() { drawing_ = false; }
size_t RenderTexture::commandCount() const { return rec_->size(); }

void RenderTexture::draw(Renderer& r, const Affine& toWorld) {
    if (rec_->size() == 0) return;
    Size s = getContentSize();
    r.pushClipRect(rectApplyAffine(Rect(0, 0, s.width, s.height), toWorld));
    rec_->replay(r, toWorld);
    r.popClip();
}

void RenderTexture::Recorder::drawTexture(const TexturePtr& tex, const Rect& src, const Quad& dst, Color4B tint,
                                          BlendFunc blend, bool grey) {
    Cmd c;
    c.kind = Cmd::Texture;
    c.tex = tex;
    c.src = src;
    c.quad = dst;
    c.color = tint;
    c.blend = blend;
    c.flag = grey;
    cmds_.push_back(std::move(c));
}
void RenderTexture::Recorder::drawPolygon(const std::vector<Vec2>& pts, Color4B fill, float bw, Color4B border) {
    Cmd c;
    c.kind = Cmd::Polygon;
    c.points = pts;
    c.color = fill;
    c.width = bw;
    c.color2 = border;
    cmds_.push_back(std::move(c));
}
void RenderTexture::Recorder::drawLine(Vec2 a, Vec2 b, Color4B color, float width) {
    Cmd c;
    c.kind = Cmd::Line;
    // Replay reads points[0] and points[1], so a line must store both.
    c.points = {a, b};
    c.color = color;
    c.width = width;
    cmds_.push_back(std::move(c));
}
void RenderTexture::Recorder::drawText(const std::string& text, const std::string& font, float size, const Quad& box,
                                       Color4B color, int hAlign) {
    Cmd c;
    c.kind = Cmd::Text;
    c.text = text;
    c.font = font;
    c.size = size;
    c.quad = box;
    c.color = color;
    c.align = hAlign;
    cmds_.push_back(std::move(c));
}
void RenderTexture::Recorder::pushClipRect(const Rect& r) {
    Cmd c;
    c.kind = Cmd::Clip;
    c.src = r;
    cmds_.push_back(std::move(c));
}
void RenderTexture::Recorder::popClip() { {
    Cmd c;
    c.kind = Cmd::Unclip;
    cmds_.push_back(std::move(c));
} }
void RenderTexture::Recorder::beginStencil(bool inverted, float alpha) {
    Cmd c;
    c.kind = Cmd::StencilBegin;
    c.flag = inverted;
    // The width field carries alpha here, so replay must pass it on unscaled, unlike a line width.
    c.width = alpha;
    cmds_.push_back(std::move(c));
}
void RenderTexture::Recorder::endStencilMask() { {
    Cmd c;
    c.kind = Cmd::StencilMask;
    cmds_.push_back(std::move(c));
} }
void RenderTexture::Recorder::endStencil() { {
    Cmd c;
    c.kind = Cmd::StencilEnd;
    cmds_.push_back(std::move(c));
} }

void RenderTexture::Recorder::replay(Renderer& r, const Affine& t) const {
    // Transforms the four corners rather than a rectangle, so rotation and skew survive.
    auto q = [&](const Quad& in) {
        Quad out;
        for (int i = 0; i < 4; ++i) out.corners[i] = t.apply(in.corners[i]);
        return out;
    };
    // Border widths and font sizes need a single factor: the root of the area scale. Scaling by 2
    // and 8 gives sqrt(16) = 4; rotation alone gives 1, and abs covers mirrored transforms.
    float k = std::sqrt(std::abs(t.a * t.d - t.b * t.c));
    for (auto& c : cmds_) {
        switch (c.kind) {
            case Cmd::Texture: r.drawTexture(c.tex, c.src, q(c.quad), c.color, c.blend, c.flag); break;
            case Cmd::Polygon: {
                std::vector<Vec2> pts;
                for (auto p : c.points) pts.push_back(t.apply(p));
                r.drawPolygon(pts, c.color, c.width * k, c.color2);
                break;
            }
            case Cmd::Line: r.drawLine(t.apply(c.points[0]), t.apply(c.points[1]), c.color, c.width * k); break;
            case Cmd::Text: r.drawText(c.text, c.font, c.size * k, q(c.quad), c.color, c.align); break;
            case Cmd::Clip: r.pushClipRect(rectApplyAffine(c.src, t)); break;
            case Cmd::Unclip: r.popClip(); break;
            case Cmd::StencilBegin: r.beginStencil(c.flag, c.width); break;
            case Cmd::StencilMask: r.endStencilMask(); break;
            case Cmd::StencilEnd: r.endStencil(); break;
        }
    }
}

}  // namespace eng
