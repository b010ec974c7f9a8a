#pragma once
// Visual operations on nodes: the grey look, a shine sweeping through a
// shape, a block of text drawn into a texture, a short coloured burst.
#include <string>
#include <vector>

#include "engine/action.hpp"
#include "engine/ui/clipping_node.hpp"
#include "engine/ui/particles.hpp"

namespace Effects {

// The node (a widget's picture or a sprite) and all below it draw grey for
// good: rgb = min(1, 0.4 (r + g + b)) of each texel, its alpha kept; the
// node's tint and opacity no longer show.
void darkNode(eng::Node* node);
// The stencil drawn as it is; the mover, starting at (-w, 0), shows only
// where the stencil has pixels.
eng::ClippingNodePtr Clipping(const eng::NodePtr& stencil, const eng::NodePtr& mover, const eng::ActionPtr& action);
// The same with the mover sweeping from -w to w and back, 2 s each way.
eng::ClippingNodePtr ClippingRepeat(const eng::NodePtr& stencil, const eng::NodePtr& mover);
// The lines of a text broken to a width: a byte above 128 starts a wide
// character (three bytes, by its lead byte for other lengths) counting
// `size`, any other byte a narrow one counting size / 2; "&" ends a line and
// is not drawn. A line always takes at least one character.
std::vector<std::string> breakLines(const std::string& text, float width, float size);
// A red layer holding the text drawn line by line into a texture.
eng::NodePtr drawStringCoLor(const std::string& text, float x, float y, float width, float height, float size);
eng::ParticleSystemPtr GetParticleGalaxy(const std::string& image, eng::Color4B colour, float x, float y);

}  // namespace Effects
