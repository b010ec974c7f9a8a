#pragma once
// Text: measuring, line breaking and the TTF label node. Measuring is an
// estimate that does not depend on a font being present (wide characters count
// one font size, narrow ones half of it), so layouts come out the same with
// and without a display; a platform may install real metrics.
#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.hpp"
#include "engine/node.hpp"

namespace eng {

enum class TextHAlign { Left = 0, Center = 1, Right = 2 };
enum class TextVAlign { Top = 0, Center = 1, Bottom = 2 };

namespace text {
// Decodes UTF-8 into code points; a broken sequence gives one U+FFFD per byte.
std::vector<char32_t> decode(const std::string& s);
std::string encode(const std::vector<char32_t>& cps);
// Width of one line of text.
float lineWidth(const std::string& line, const std::string& font, float size);
// Height of one line.
float lineHeight(float size);
// Splits into lines at "\n" and, when maxWidth > 0, where a line would grow
// wider than maxWidth. A line always takes at least one character.
std::vector<std::string> wrap(const std::string& s, const std::string& font, float size, float maxWidth);
// Size of a text block (the widest line; lines * lineHeight).
Size measure(const std::string& s, const std::string& font, float size, float maxWidth = 0);

// Installs a measurer of one line's width (null restores the estimate).
using WidthFn = std::function<float(const std::string& line, const std::string& font, float size)>;
void setWidthMeasurer(WidthFn fn);
}  // namespace text

// A text label in a named system font or a font file.
class Label : public Node {
public:
    static std::shared_ptr<Label> create();
    static std::shared_ptr<Label> createWithSystemFont(const std::string& text, const std::string& font, float size,
                                                       Size dimensions = {}, TextHAlign h = TextHAlign::Left,
                                                       TextVAlign v = TextVAlign::Top);
    static std::shared_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                                Size dimensions = {}, TextHAlign h = TextHAlign::Left,
                                                TextVAlign v = TextVAlign::Top);
    Label();
    const char* typeName() const override { return "Label"; }

    void setString(const std::string& s);
    const std::string& getString() const { return text_; }
    void setSystemFontName(const std::string& f);
    const std::string& getSystemFontName() const { return font_; }
    void setSystemFontSize(float s);
    float getSystemFontSize() const { return size_pt_; }
    // Width 0: one line per "\n"; height 0: as high as the lines need.
    void setDimensions(float w, float h);
    Size getDimensions() const { return dims_; }
    void setHorizontalAlignment(TextHAlign a) { h_ = a; }
    void setVerticalAlignment(TextVAlign a) { v_ = a; }
    TextHAlign getHorizontalAlignment() const { return h_; }
    TextVAlign getVerticalAlignment() const { return v_; }
    void setAlignment(TextHAlign h, TextVAlign v) { h_ = h; v_ = v; }
    // The text's own colour (the node colour tints it further).
    void setTextColor(Color4B c) { textColor_ = c; }
    Color4B getTextColor() const { return textColor_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc getBlendFunc() const { return blend_; }
    // An outline drawn around every glyph (width in points; 0 switches it off).
    void enableOutline(Color4B c, float width);
    void disableOutline() { outlineWidth_ = 0; }
    const std::vector<std::string>& getLines() const { return lines_; }

    void draw(Renderer& r, const Affine& toWorld) override;

private:
    void relayout();
    std::string text_, font_;
    float size_pt_ = 12;
    Size dims_;
    TextHAlign h_ = TextHAlign::Left;
    TextVAlign v_ = TextVAlign::Top;
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    float outlineWidth_ = 0;
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
    std::vector<std::string> lines_;
};
using LabelPtr = std::shared_ptr<Label>;

// Draws lines of text in a local box (used by the labels and text widgets).
void drawTextLines(Renderer& r, const Affine& toWorld, const std::vector<std::string>& lines,
                   const std::string& font, float size, const Rect& box, TextHAlign h, TextVAlign v,
                   Color4B color);

}  // namespace eng
