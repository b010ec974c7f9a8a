#pragma once
// Small drawing helpers shared by the widget and node kinds: quads from
// transforms, the tint a node draws with, nine-slice drawing, the grey look.
#include "engine/geometry.hpp"
#include "engine/node.hpp"
#include "engine/render.hpp"
#include "engine/sprite.hpp"

namespace eng {

// The quad of a local rectangle under a node-to-world transform.
Quad quadFor(const Affine& toWorld, const Rect& local);
// How much a node-to-world transform enlarges its local heights: the factor a
// text's point size takes to be drawn at the node's scale.
float heightScale(const Affine& toWorld);

// The colour and opacity a node draws with. A grey node draws its texels
// only, so its tint and opacity no longer show.
Color4B drawTint(const Node& n);

// A colour with channels from 0 to 1.
struct ColorF {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const ColorF&) const = default;
};
// The grey look of one texel: each of red, green and blue becomes
// 0.4 * (r + g + b), limited to 1; alpha is kept.
ColorF greyTexel(ColorF texel);

// The whole texture rectangle of a texture (pixels, y down).
Rect textureRect(const TexturePtr& tex);

// Draws `src` of the texture stretched over `dst` (local space).
void drawImage(Renderer& r, const TexturePtr& tex, const Rect& src, const Affine& toWorld, const Rect& dst,
               Color4B tint, BlendFunc blend, bool grey);

// Draws `src` of the texture as nine slices over `dst`. Cap insets are in
// pixels of `src` (x, y from its top-left; width and height of the centre).
// A zero inset rectangle means a third of each side.
void drawNineSlice(Renderer& r, const TexturePtr& tex, const Rect& src, const Rect& capInsets,
                   const Affine& toWorld, const Rect& dst, Color4B tint, BlendFunc blend, bool grey);

// The world transform of a node's own space from its parent's world transform.
inline Affine childToWorld(const Affine& parentToWorld, const Node& n) {
    return parentToWorld * n.nodeToParentTransform();
}

// The design-space rectangle that a node's content covers (axis aligned).
Rect worldRectOf(const Node& n);

}  // namespace eng
