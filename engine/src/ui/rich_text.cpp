/*
 * Lays out a list of text, image, custom-node and newline elements in lines and draws them.
 * Changes to the list or the size just set dirty_; formatText runs when visit, getRuns or
 * getVirtualRendererSize next needs a result. It breaks the elements into runs, each holding its
 * element and rectangle, and stores them in runs_ with the overall size in natural_. draw paints
 * text and image runs, while custom nodes become children of the widget.
 */
#include "engine/ui/rich_text.hpp"

#include <algorithm>

#include "engine/director.hpp"
#include "engine/engine.hpp"
#include "engine/render.hpp"
#include "engine/ui/draw_util.hpp"
#include "engine/ui/label.hpp"

namespace eng::ui {

std::shared_ptr<RichElementText> RichElementText::create(int tag, Color3B color, uint8_t opacity, const std::string& t,
                                                         const std::string& font, float size) {
    auto e = std::make_shared<RichElementText>();
    // formatText and draw pick a static_cast by type, so each create must set the value that
    // belongs to its class.
    e->type = Type::TEXT;
    e->tag = tag;
    e->color = color;
    e->opacity = opacity;
    e->text = t;
    e->font = font;
    e->size = size;
    return e;
}
std::shared_ptr<RichElementImage> RichElementImage::create(int tag, Color3B color, uint8_t opacity,
                                                           const std::string& path) {
    auto e = std::make_shared<RichElementImage>();
    e->type = Type::IMAGE;
    e->tag = tag;
    e->color = color;
    e->opacity = opacity;
    e->path = path;
    return e;
}
std::shared_ptr<RichElementCustomNode> RichElementCustomNode::create(int tag, Color3B color, uint8_t opacity,
                                                                     NodePtr node) {
    auto e = std::make_shared<RichElementCustomNode>();
    e->type = Type::CUSTOM;
    e->tag = tag;
    e->color = color;
    e->opacity = opacity;
    e->node = std::move(node);
    return e;
}
std::shared_ptr<RichElementNewLine> RichElementNewLine::create(int tag, Color3B color, uint8_t opacity) {
    auto e = std::make_shared<RichElementNewLine>();
    e->type = Type::NEWLINE;
    e->tag = tag;
    e->color = color;
    e->opacity = opacity;
    return e;
}

std::shared_ptr<RichText> RichText::create() { return makeNode<RichText>(); }
// Starts without wrapping: the widget takes the size of its content.
RichText::RichText() { ignoreSize_ = true; }

void RichText::pushBackElement(const RichElementPtr& e) {
    if (!e) return;
    elements_.push_back(e);
    dirty_ = true;
}
void RichText::insertElement(const RichElementPtr& e, int index) {
    if (!e) return;
    // Out-of-range positions go to the nearest end: with 3 elements, 99 appends and -5 inserts
    // first.
    index = std::clamp(index, 0, int(elements_.size()));
    elements_.insert(elements_.begin() + index, e);
    dirty_ = true;
}
void RichText::removeElement(int index) {
    if (index < 0 || index >= int(elements_.size())) return;
    // A removed custom node stays a child until the next formatText, which finds it through the
    // old runs_ and detaches it.
    elements_.erase(elements_.begin() + index);
    dirty_ = true;
}
void RichText::removeElement(const RichElementPtr& e) {
    auto it = std::find(elements_.begin(), elements_.end(), e);
    if (it == elements_.end()) return;
    elements_.erase(it);
    dirty_ = true;
}

void RichText::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    dirty_ = true;
}
void RichText::onSizeChanged() {
    // formatText sets the content size itself; the flag keeps that from asking for another layout.
    if (!formatting_) dirty_ = true;
}

// Works in two passes: the first fills lines from left to right and measures them, the second
// assigns y once the total height is known.
void RichText::formatText() {
    // Custom nodes from the last layout leave; the new layout adds them again.
    for (auto& run : runs_)
        if (run.element && run.element->type == RichElement::Type::CUSTOM) {
            auto& n = static_cast<RichElementCustomNode&>(*run.element).node;
            if (n && n->getParent() == this) Node::removeChild(n, true);
        }
    runs_.clear();
    // A maxW of 0 turns wrapping off in the tests below.
    float maxW = ignoreSize_ ? 0 : getContentSize().width;
    struct Line {
        std::vector<Run> runs;
        float width = 0, height = 0;
    };
    std::vector<Line> lines(1);
    auto place = [&](Run run) {
        Line& l = lines.back();
        run.rect.origin.x = l.width;
        l.width += run.rect.size.width;
        l.height = std::max(l.height, run.rect.size.height);
        l.runs.push_back(std::move(run));
    };
    for (auto& e : elements_) {
        switch (e->type) {
            case RichElement::Type::NEWLINE: lines.emplace_back(); break;
            case RichElement::Type::TEXT: {
                auto& te = static_cast<RichElementText&>(*e);
                std::vector<char32_t> pending;
                for (char32_t c : text::decode(te.text)) {
                    if (c == U'\n') {
                        if (!pending.empty()) {
                            std::string s = text::encode(pending);
                            place({e, s, nullptr, Rect(0, 0, text::lineWidth(s, te.font, te.size), text::lineHeight(te.size))});
                            pending.clear();
                        }
                        lines.emplace_back();
                        continue;
                    }
                    pending.push_back(c);
                    if (maxW > 0) {
                        float used = lines.back().width;
                        float w = text::lineWidth(text::encode(pending), te.font, te.size);
                        // Breaks between characters, not words. With room for 100 and characters
                        // 30 wide, the fourth makes 120, so three are placed and the fourth starts
                        // the next line. A single character too wide for an empty line stays
                        // there, since a new line would not help.
                        if (used + w > maxW && (pending.size() > 1 || used > 0)) {
                            pending.pop_back();
                            if (!pending.empty()) {
                                std::string s = text::encode(pending);
                                place({e, s, nullptr, Rect(0, 0, text::lineWidth(s, te.font, te.size), text::lineHeight(te.size))});
                            }
                            lines.emplace_back();
                            pending.assign(1, c);
                        }
                    }
                }
                if (!pending.empty()) {
                    std::string s = text::encode(pending);
                    place({e, s, nullptr, Rect(0, 0, text::lineWidth(s, te.font, te.size), text::lineHeight(te.size))});
                }
                break;
            }
            case RichElement::Type::IMAGE: {
                auto& ie = static_cast<RichElementImage&>(*e);
                auto tex = director().getTextureCache().addImage(ie.path);
                Size s = tex ? tex->size() : Size();
                // A size of 0 or more overrides the texture's; a negative one keeps it.
                if (ie.width >= 0) s.width = ie.width;
                if (ie.height >= 0) s.height = ie.height;
                // Wraps only if the line already has some width; an image too wide for an empty
                // line gains nothing from moving.
                if (maxW > 0 && lines.back().width > 0 && lines.back().width + s.width > maxW) lines.emplace_back();
                place({e, "", tex, Rect(0, 0, s.width, s.height)});
                break;
            }
            case RichElement::Type::CUSTOM: {
                auto& ce = static_cast<RichElementCustomNode&>(*e);
                // An element without a node gets no run, which is why the second pass uses n
                // without a null test.
                if (!ce.node) break;
                Size s = ce.node->getContentSize();
                s.width *= ce.node->getScaleX();
                s.height *= ce.node->getScaleY();
                if (maxW > 0 && lines.back().width > 0 && lines.back().width + s.width > maxW) lines.emplace_back();
                place({e, "", nullptr, Rect(0, 0, s.width, s.height)});
                break;
            }
        }
    }
    float totalH = 0, widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Spacing goes between lines: three of height 20 with vspace_ 5 total 70.
        totalH += lines[i].height + (i > 0 ? vspace_ : 0);
        widest = std::max(widest, lines[i].width);
    }
    natural_ = Size(widest, totalH);
    formatting_ = true;
    if (ignoreSize_) Widget::setContentSize(natural_);
    formatting_ = false;
    // Lines from the top down; runs sit on the bottom of their line.
    float y = std::max(getContentSize().height, totalH);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) y -= vspace_;
        y -= lines[i].height;
        for (auto& run : lines[i].runs) {
            run.rect.origin.y = y;
            if (run.element->type == RichElement::Type::CUSTOM) {
                auto& n = static_cast<RichElementCustomNode&>(*run.element).node;
                Vec2 a = n->getAnchorPointInPoints();
                // The position is that of the anchor, so the scaled anchor offset is added to
                // bring the node's lower left corner onto the run: anchor (10, 5) at scale 2 adds
                // (20, 10).
                n->setPosition(run.rect.origin.x + a.x * n->getScaleX(), y + a.y * n->getScaleY());
                if (!n->getParent()) Node::addChild(n);
            }
            runs_.push_back(run);
        }
    }
    dirty_ = false;
}

// Returns the member itself, so the next layout changes what the caller sees through the
// reference.
const std::vector<RichText::Run>& RichText::getRuns() {
    if (dirty_) formatText();
    return runs_;
}

Size RichText::getVirtualRendererSize() const {
    // The layout is a cache filled on demand, so even this const getter may have to run it.
    if (dirty_) const_cast<RichText*>(this)->formatText();
    return natural_;
}

void RichText::visit(Renderer& r, const Affine& parentToWorld) {
    // Must precede Widget::visit: layout may add children and change the size that the visit then
    // works with.
    if (dirty_) formatText();
    Widget::visit(r, parentToWorld);
}

void RichText::draw(Renderer& r, const Affine& toWorld) {
    Color4B tint = drawTint(*this);
    bool grey = isGreyInTree();
    for (auto& run : runs_) {
        auto& e = *run.element;
        // Element colour times widget tint: 200 with tint 128 gives 25600 / 255 = 100.
        Color4B c{uint8_t(e.color.r * tint.r / 255), uint8_t(e.color.g * tint.g / 255),
                  uint8_t(e.color.b * tint.b / 255), uint8_t(e.opacity * tint.a / 255)};
        if (e.type == RichElement::Type::TEXT) {
            auto& te = static_cast<RichElementText&>(e);
            r.drawText(run.text, te.font, te.size * heightScale(toWorld), quadFor(toWorld, run.rect), c, 0);
        } else if (e.type == RichElement::Type::IMAGE && run.texture) {
            drawImage(r, run.texture, textureRect(run.texture), toWorld, run.rect, c,
                      BlendFunc::alphaNonPremultiplied(), grey);
        }
    }
}

WidgetPtr RichText::createCloneInstance() const { return makeNode<RichText>(); }
void RichText::copySpecialProperties(const Widget& w) {
    auto& s = static_cast<const RichText&>(w);
    // The clone shares these elements with the original by pointer. Custom ones are left out
    // because a node can have just one parent.
    for (auto& e : s.elements_)
        if (e->type != RichElement::Type::CUSTOM) elements_.push_back(e);
    vspace_ = s.vspace_;
    dirty_ = true;
}

}  // namespace eng::ui
