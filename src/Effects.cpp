/*
 * Builds small visual pieces from engine nodes: greying, a clipped sweep, wrapped text drawn into
 * a texture, and a particle burst. The builders return their node unattached, and the caller adds
 * it to a scene. ClippingRepeat passes its endless sweep to Clipping, and drawStringCoLor takes
 * its lines from breakLines.
 */
#include "Effects.hpp"

#include "engine/engine.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/render_texture.hpp"

namespace Effects {

using namespace eng;

void darkNode(Node* node) {
    if (node) node->setGrey(true);
}

// The stencil is also added as a child, so it is both the mask and the picture under the mover.
// The mover starts one stencil width to the left, out of view.
ClippingNodePtr Clipping(const NodePtr& stencil, const NodePtr& mover, const ActionPtr& action) {
    Size s = stencil ? stencil->getContentSize() : Size();
    if (mover) mover->setPosition(-s.width, 0);
    auto clip = ClippingNode::create();
    clip->setAlphaThreshold(0);
    clip->setContentSize(s);
    clip->setStencil(stencil);
    if (stencil) clip->addChild(stencil, 1);
    if (mover) {
        clip->addChild(mover, 2);
        if (action) mover->runAction(action);
    }
    return clip;
}

ClippingNodePtr ClippingRepeat(const NodePtr& stencil, const NodePtr& mover) {
    float w = stencil ? stencil->getContentSize().width : 0;
    // For a width of 200 the mover goes from -200 to 200 in 2 seconds and back in 2 more.
    auto sweep = RepeatForever::create(Sequence::make(MoveTo::create(2, {w, 0}), MoveTo::create(2, {-w, 0})));
    return Clipping(stencil, mover, sweep);
}

// Wraps by estimated widths: a plain character takes half of size, a multi-byte one the full size.
// At width 40 and size 20 a line holds four plain characters. '&' forces a break and is dropped.
std::vector<std::string> breakLines(const std::string& text, float width, float size) {
    std::vector<std::string> lines;
    std::string line;
    float used = 0;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '&') {
            lines.push_back(line);
            line.clear();
            used = 0;
            ++i;
            continue;
        }
        size_t len = 1;
        float w = size / 2;
        if (c > 128) {
            w = size;
            len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        }
        // Keeps a character cut off at the end of the text from reaching past it.
        len = std::min(len, text.size() - i);
        // The test for an empty line lets a character wider than the line stand alone instead of
        // adding blank lines.
        if (used + w > width && !line.empty()) {
            lines.push_back(line);
            line.clear();
            used = 0;
        }
        line.append(text, i, len);
        used += w;
        i += len;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

NodePtr drawStringCoLor(const std::string& text, float x, float y, float width, float height, float size) {
    auto layer = LayerColor::create({255, 0, 0, 255}, width, height);
    layer->setPosition(x, y);
    auto rt = RenderTexture::create(int(width), int(height));
    rt->setPosition(width / 2, height / 2);
    layer->addChild(rt);
    log(strfmt("drawStringCoLor layer at (%g, %g)", layer->getPositionX(), layer->getPositionY()));
    log(strfmt("drawStringCoLor texture at (%g, %g)", rt->getPositionX(), rt->getPositionY()));
    auto lines = breakLines(text, width, size);
    rt->begin();
    float top = height;
    for (auto& l : lines) {
        auto label = Label::createWithSystemFont(l, "", size);
        label->setTextColor({255, 255, 255, 255});
        // Anchored at the top centre, so top is the line's upper edge and drops by size per line.
        label->setAnchorPoint({0.5f, 1});
        label->setPosition(width / 2, top);
        rt->drawNode(*label);
        top -= size;
    }
    rt->end();
    return layer;
}

ParticleSystemPtr GetParticleGalaxy(const std::string& image, Color4B colour, float x, float y) {
    auto p = ParticleSystem::createGalaxy();
    p->setTexture(director().getTextureCache().addImage(image));
    p->setPosition(x, y);
    p->setEmissionRate(500);
    p->setStartColor(colour);
    p->setEndColor(colour);
    p->setDuration(0.5f);
    p->setSpeed(100);
    // Speeds spread from 70 to 130 and, below, start sizes from 0 to 10.
    p->setSpeedVar(30);
    p->setLife(0.5f);
    p->setStartSize(5);
    p->setStartSizeVar(5);
    p->setAngle(0);
    return p;
}

}  // namespace Effects
