/*
 * Puts a text label over an outline texture made from that same label. createStroke borrows the
 * label: it changes its colour, blending and position, draws it repeatedly into the texture, then
 * restores all three.
 */
#include "UI/component/ExtLabelTTF.hpp"

#include <cmath>

#include "UI/component/GUIbutton.hpp"

std::shared_ptr<ExtLabelTTF> ExtLabelTTF::create(const std::string& text, const std::string& font, float size,
                                                 eng::Color3B colour, eng::Size) {
    auto w = std::make_shared<ExtLabelTTF>();
    w->labelTTF = eng::Label::createWithSystemFont(text, font, size);
    w->labelTTF->setTextColor({colour.r, colour.g, colour.b, 255});
    w->labelTTF->setHorizontalAlignment(eng::TextHAlign::Left);
    w->view = eng::Node::create();
    w->stroke = createStroke(*w->labelTTF, 1, {0, 0, 0});
    // Added before the label, so that it is drawn behind it.
    w->view->addChild(w->stroke);
    w->view->addChild(w->labelTTF);
    return w;
}

eng::RenderTexturePtr ExtLabelTTF::createStroke(eng::Label& label, float w, eng::Color3B colour) {
    eng::Size s = label.getContentSize();
    // Leaves room for the stroke on both sides, rounded up: a 50.3 by 20 label with w = 1 needs 53
    // by 22.
    int W = int(std::ceil(s.width + 2 * w)), H = int(std::ceil(s.height + 2 * w));
    auto rt = eng::RenderTexture::create(W, H);
    eng::Vec2 pos = label.getPosition();
    eng::Color4B col = label.getTextColor();
    eng::BlendFunc blend = label.getBlendFunc();
    label.setTextColor({colour.r, colour.g, colour.b, 255});
    // Source alpha onto one (770, 1): the copies add up into the outline.
    static_assert(numeric_config::GL_SRC_ALPHA == 770 && numeric_config::GL_ONE == 1);
    label.setBlendFunc({eng::BlendFunc::SrcAlpha, eng::BlendFunc::One});
    rt->begin();
    for (int a = 0; a <= 360; a += 15) {
        double r = numeric_config::degrees_to_radians(a);
        // The circle's centre lies w right of and above the texture's middle; the texture is later
        // placed w left of and below the label's position, so the two shifts cancel.
        label.setPosition(float(W / 2.0 + w + w * std::sin(r)), float(H / 2.0 + w + w * std::cos(r)));
        rt->drawNode(label);
    }
    rt->end();
    label.setPosition(pos);
    label.setTextColor(col);
    label.setBlendFunc(blend);
    rt->setPosition(pos.x - w, pos.y - w);
    return rt;
}

void ExtLabelTTF::setString(const std::string& t) { labelTTF->setString(t); }
