/*
 * Shared helpers that turn local rectangles, node colours and textures into renderer calls. Both
 * image functions map a destination rectangle to a world quad through quadFor, so rotation and
 * skew carry over. Source rectangles are in pixels with y down, while destination rectangles have
 * y up.
 */
#include "engine/ui/draw_util.hpp"

#include <algorithm>

namespace eng {

Quad quadFor(const Affine& t, const Rect& r) {
    Quad q;
    q.corners[0] = t.apply({r.minX(), r.minY()});
    q.corners[1] = t.apply({r.maxX(), r.minY()});
    q.corners[2] = t.apply({r.maxX(), r.maxY()});
    q.corners[3] = t.apply({r.minX(), r.maxY()});
    return q;
}

// Subtracting the transformed origin removes the translation, leaving the length of one local unit
// of height.
float heightScale(const Affine& t) { return (t.apply({0, 1}) - t.apply({0, 0})).length(); }

Color4B drawTint(const Node& n) {
    // A grey node gets opaque white: its displayed colour and opacity are read only when it isn't
    // grey.
    if (n.isGreyInTree()) return {255, 255, 255, 255};
    Color3B c = n.getDisplayedColor();
    return {c.r, c.g, c.b, n.getDisplayedOpacity()};
}

ColorF greyTexel(ColorF t) {
    // The weights add up to 1.2, so bright texels are capped: 0.5 in each channel gives 0.6, and
    // white stays at 1.
    float v = std::min(1.0f, 0.4f * (t.r + t.g + t.b));
    return {v, v, v, t.a};
}

Rect textureRect(const TexturePtr& tex) {
    if (!tex) return {};
    return Rect(0, 0, float(tex->width()), float(tex->height()));
}

void drawImage(Renderer& r, const TexturePtr& tex, const Rect& src, const Affine& toWorld, const Rect& dst,
               Color4B tint, BlendFunc blend, bool grey) {
    if (!tex || dst.size.width == 0 || dst.size.height == 0) return;
    r.drawTexture(tex, src, quadFor(toWorld, dst), tint, blend, grey);
}

void drawNineSlice(Renderer& r, const TexturePtr& tex, const Rect& src, const Rect& capInsets, const Affine& toWorld,
                   const Rect& dst, Color4B tint, BlendFunc blend, bool grey) {
    if (!tex || dst.size.width <= 0 || dst.size.height <= 0) return;
    float sw = src.size.width, sh = src.size.height;
    Rect ins = capInsets;
    // All-zero insets mean none were given, so the source is cut into equal thirds.
    if (ins.size.width <= 0 && ins.size.height <= 0 && ins.origin.x == 0 && ins.origin.y == 0)
        ins = Rect(sw / 3, sh / 3, sw / 3, sh / 3);
    // Source columns and rows (pixels, y down from the top of src).
    float sl = std::clamp(ins.origin.x, 0.0f, sw);
    // The upper limit sw - sl keeps the two side columns from overlapping in the source. With sw
    // 30 and an inset at 10 of width 10, both sides are 10.
    float sr = std::clamp(sw - (ins.origin.x + ins.size.width), 0.0f, sw - sl);
    float st = std::clamp(ins.origin.y, 0.0f, sh);
    float sb = std::clamp(sh - (ins.origin.y + ins.size.height), 0.0f, sh - st);
    // Destination borders keep their size unless the destination is smaller.
    float dl = sl, dr = sr, dt = st, db = sb;
    // Both borders shrink by one factor so that they just fill the destination: borders of 10 and
    // 10 in a width of 10 become 5 and 5, and the middle column vanishes.
    if (dl + dr > dst.size.width && dl + dr > 0) {
        float k = dst.size.width / (dl + dr);
        dl *= k;
        dr *= k;
    }
    if (dt + db > dst.size.height && dt + db > 0) {
        float k = dst.size.height / (dt + db);
        dt *= k;
        db *= k;
    }
    float sx[4] = {src.minX(), src.minX() + sl, src.maxX() - sr, src.maxX()};
    float sy[4] = {src.minY(), src.minY() + st, src.maxY() - sb, src.maxY()};  // top to bottom
    float dx[4] = {dst.minX(), dst.minX() + dl, dst.maxX() - dr, dst.maxX()};
    float dy[4] = {dst.maxY(), dst.maxY() - dt, dst.minY() + db, dst.minY()};  // top to bottom
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // dy falls from top to bottom while sy rises, so the height is taken the other way
            // round from srcH.
            float w = dx[col + 1] - dx[col], h = dy[row] - dy[row + 1];
            float srcW = sx[col + 1] - sx[col], srcH = sy[row + 1] - sy[row];
            // Columns or rows that came out empty are skipped, such as the middle of a shrunken
            // image.
            if (w <= 0 || h <= 0 || srcW <= 0 || srcH <= 0) continue;
            Rect s(sx[col], sy[row], srcW, srcH);
            Rect d(dx[col], dy[row + 1], w, h);
            r.drawTexture(tex, s, quadFor(toWorld, d), tint, blend, grey);
        }
    }
}

Rect worldRectOf(const Node& n) {
    Size s = n.getContentSize();
    return rectApplyAffine(Rect(0, 0, s.width, s.height), n.nodeToWorldTransform());
}

}  // namespace eng
