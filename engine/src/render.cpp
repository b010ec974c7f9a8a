/*
 * Turns each draw call into a Call record instead of showing anything. Records are appended to
 * calls, so the list keeps the order of drawing; parameters left unnamed in the signatures are not
 * kept.
 */
#include "engine/render.hpp"

namespace eng {

void RecordingRenderer::drawTexture(const TexturePtr& tex, const Rect&, const Quad& dst, Color4B tint, BlendFunc,
                                    bool grey) {
    calls.push_back(Call{Call::Texture, tex ? tex->path() : std::string(), dst, tint, grey});
}

void RecordingRenderer::drawPolygon(const std::vector<Vec2>& pts, Color4B fill, float, Color4B) {
    Quad q;
    // Only the first four points are kept; with fewer, the remaining corners keep their default
    // value.
    for (size_t i = 0; i < 4 && i < pts.size(); ++i) q.corners[i] = pts[i];
    calls.push_back(Call{Call::Polygon, "", q, fill});
}

void RecordingRenderer::drawLine(Vec2 a, Vec2 b, Color4B c, float) {
    Quad q;
    q.corners[0] = a;
    q.corners[1] = b;
    calls.push_back(Call{Call::Line, "", q, c});
}

void RecordingRenderer::drawText(const std::string& text, const std::string&, float, const Quad& box, Color4B c,
                                 int) {
    calls.push_back(Call{Call::Text, text, box, c});
}

void RecordingRenderer::pushClipRect(const Rect& r) {
    Quad q;
    // Two opposite corners describe the clip; corners 1 and 3 are not set.
    q.corners[0] = r.origin;
    q.corners[2] = Vec2(r.maxX(), r.maxY());
    calls.push_back(Call{Call::Clip, "", q, {}});
}

void RecordingRenderer::popClip() { calls.push_back(Call{Call::Unclip, "", {}, {}}); }

}  // namespace eng
