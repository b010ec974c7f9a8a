/*
 * Lays out and draws UTF-8 text. The text functions decode it to code points, measure lines and
 * wrap them to a width. Label::relayout() stores the wrapped lines and sets the content size, so
 * changes to text, font, size or dimensions must pass through it. draw() then places the stored
 * lines in the content box, with any outline beneath the text.
 */
#include "engine/ui/label.hpp"

#include <cmath>

#include "engine/render.hpp"
#include "engine/ui/draw_util.hpp"

namespace eng {

namespace text {

namespace {
// A function-local static is built on first use, so the measurer can be set or read during static
// initialisation elsewhere.
WidthFn& measurer() {
    static WidthFn fn;
    return fn;
}

float estimateWidth(const std::string& line, float size) {
    float w = 0;
    // ASCII counts as half the size and anything else as the full size: two letters and one
    // Chinese character at size 20 give 10 + 10 + 20 = 40.
    for (char32_t c : decode(line)) w += (c < 0x80) ? size / 2 : size;
    return w;
}
}  // namespace

std::vector<char32_t> decode(const std::string& s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // n stays 0 for a byte that can't start a sequence, such as a stray continuation byte, and
        // the test below then rejects it.
        int n = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            n = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            n = 4;
        }
        // Checking the length first keeps the continuation loop from reading past the end when the
        // string stops in mid-character.
        bool ok = n > 0 && i + n <= s.size();
        for (int k = 1; ok && k < n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // A bad sequence yields one replacement character and skips a single byte, so decoding
            // picks up again at the next valid start byte.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

std::string encode(const std::vector<char32_t>& cps) {
    std::string s;
    for (char32_t c : cps) {
        if (c < 0x80) {
            s += char(c);
        } else if (c < 0x800) {
            s += char(0xC0 | (c >> 6));
            s += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += char(0xE0 | (c >> 12));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        } else {
            s += char(0xF0 | (c >> 18));
            s += char(0x80 | ((c >> 12) & 0x3F));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        }
    }
    return s;
}

float lineWidth(const std::string& line, const std::string& font, float size) {
    if (measurer()) return measurer()(line, font, size);
    return estimateWidth(line, size);
}

// Rounded up to a whole number: size 16 gives 19.2, so 20.
float lineHeight(float size) { return std::ceil(size * 1.2f); }

namespace {
// Chinese and Japanese text has no spaces: a line may break between any two of its characters.
bool isIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}
// Punctuation that never starts a line (it stays with the character before it).
bool closesLine(char32_t c) {
    static constexpr char32_t kClosing[] = U"，。、；：！？）」』】》〉…—・,.;:!?)]}%";
    // The array includes the literal's closing zero; testing k keeps a zero character from
    // matching it.
    for (char32_t k : kClosing)
        if (k && c == k) return true;
    return false;
}
// Punctuation that never ends a line (it goes with the character after it).
bool opensLine(char32_t c) {
    static constexpr char32_t kOpening[] = U"（「『【《〈([{";
    for (char32_t k : kOpening)
        if (k && c == k) return true;
    return false;
}
// Whether a line may end before seq[i].
bool breakBefore(const std::vector<char32_t>& seq, size_t i) {
    // Needs i of at least 1, which the loop in wrap() ensures by stopping at k = 0.
    const char32_t a = seq[i - 1], b = seq[i];
    // The space test comes first, so a line may end after a space even when closing punctuation
    // follows.
    if (a == U' ') return true;
    if (b == U' ' || closesLine(b) || opensLine(a)) return false;
    return isIdeographic(a) || isIdeographic(b);
}
}  // namespace

// Each newline ends a line, so an empty string gives one empty line and a trailing newline adds
// one. A maxWidth of 0 or less turns wrapping off and leaves only the newline breaks.
std::vector<std::string> wrap(const std::string& s, const std::string& font, float size, float maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = s.find('\n', start);
        std::string para = s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (maxWidth <= 0 || lineWidth(para, font, size) <= maxWidth) {
            lines.push_back(para);
        } else {
            auto cps = decode(para);
            std::vector<char32_t> cur;
            for (char32_t c : cps) {
                cur.push_back(c);
                // Requiring two characters guarantees progress: a single character wider than
                // maxWidth gets a line to itself.
                if (cur.size() > 1 && lineWidth(encode(cur), font, size) > maxWidth) {
                    // The last place the line may break; none: the overflowing character starts the next.
                    size_t k = cur.size() - 1;
                    while (k > 0 && !breakBefore(cur, k)) --k;
                    if (k == 0) k = cur.size() - 1;
                    // k is below cur.size(), so rest holds at least the newest character. With 8
                    // characters fitting, "hello world" overflows at "hello wor"; the break falls
                    // after the space, and "wor" starts the next line.
                    std::vector<char32_t> rest(cur.begin() + long(k), cur.end());
                    cur.resize(k);
                    // Drops the one space at the break, turning "hello " into "hello"; a line that
                    // is just a space keeps it.
                    if (cur.size() > 1 && cur.back() == U' ') cur.pop_back();
                    lines.push_back(encode(cur));
                    cur = std::move(rest);
                }
            }
            lines.push_back(encode(cur));
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// The width is that of the widest wrapped line, so it can be less than maxWidth, or more when one
// character alone is too wide.
Size measure(const std::string& s, const std::string& font, float size, float maxWidth) {
    auto lines = wrap(s, font, size, maxWidth);
    float w = 0;
    for (auto& l : lines) w = std::max(w, lineWidth(l, font, size));
    return Size(w, lineHeight(size) * float(lines.size()));
}

// An empty function brings back the estimate. Lines a Label has already wrapped stay as they are
// until its next relayout.
void setWidthMeasurer(WidthFn fn) { measurer() = std::move(fn); }

}  // namespace text

void drawTextLines(Renderer& r, const Affine& toWorld, const std::vector<std::string>& lines, const std::string& font,
                   float size, const Rect& box, TextHAlign h, TextVAlign v, Color4B color) {
    if (lines.empty()) return;
    float lh = text::lineHeight(size);
    float total = lh * float(lines.size());
    float top;
    switch (v) {
        case TextVAlign::Top: top = box.maxY(); break;
        // Centres the whole block: with midY 50 and two lines of height 20, top is 70 and the
        // lines have their bottoms at 50 and 30.
        case TextVAlign::Center: top = box.midY() + total / 2; break;
        default: top = box.minY() + total; break;
    }
    // Laid out in local space; drawn at the size the node's scale gives it.
    const float drawn = size * heightScale(toWorld);
    for (size_t i = 0; i < lines.size(); ++i) {
        // An empty line draws nothing but still takes up its height, since y depends on i.
        if (lines[i].empty()) continue;
        // Measured at the unscaled size because the quad is built in local space and toWorld
        // scales it afterwards.
        float w = text::lineWidth(lines[i], font, size);
        float x;
        switch (h) {
            case TextHAlign::Left: x = box.minX(); break;
            case TextHAlign::Center: x = box.midX() - w / 2; break;
            default: x = box.maxX() - w; break;
        }
        float y = top - lh * float(i + 1);
        r.drawText(lines[i], font, drawn, quadFor(toWorld, Rect(x, y, w, lh)), color, int(h));
    }
}

std::shared_ptr<Label> Label::create() { return makeNode<Label>(); }

std::shared_ptr<Label> Label::createWithSystemFont(const std::string& t, const std::string& font, float size,
                                                   Size dims, TextHAlign h, TextVAlign v) {
    auto l = makeNode<Label>();
    // The fields are set directly so that the text is laid out once, after all of them are in
    // place.
    l->font_ = font;
    l->size_pt_ = size;
    l->dims_ = dims;
    l->h_ = h;
    l->v_ = v;
    l->text_ = t;
    l->relayout();
    return l;
}

std::shared_ptr<Label> Label::createWithTTF(const std::string& t, const std::string& fontFile, float size, Size dims,
                                            TextHAlign h, TextVAlign v) {
    return createWithSystemFont(t, fontFile, size, dims, h, v);
}

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void Label::setString(const std::string& s) {
    if (s == text_) return;
    text_ = s;
    relayout();
}
void Label::setSystemFontName(const std::string& f) {
    font_ = f;
    relayout();
}
void Label::setSystemFontSize(float s) {
    size_pt_ = s;
    relayout();
}
void Label::setDimensions(float w, float h) {
    dims_ = Size(w, h);
    relayout();
}
// No relayout is needed: the outline doesn't affect wrapping or content size. A width of 0 turns
// it off in draw().
void Label::enableOutline(Color4B c, float width) {
    outlineColor_ = c;
    outlineWidth_ = width;
}

void Label::relayout() {
    lines_ = text::wrap(text_, font_, size_pt_, dims_.width);
    // wrap() returns one empty line for empty text, and measure() would count its height; clearing
    // both gives an empty label no lines and no natural size.
    if (text_.empty()) lines_.clear();
    Size natural = text::measure(text_, font_, size_pt_, dims_.width);
    if (text_.empty()) natural = Size(0, 0);
    // A positive dimension fixes that side and the other follows the text: dimensions of 200 by 0
    // wrap at 200 and grow in height as needed.
    Size s(dims_.width > 0 ? dims_.width : natural.width, dims_.height > 0 ? dims_.height : natural.height);
    Node::setContentSize(s);
}

void Label::draw(Renderer& r, const Affine& toWorld) {
    if (lines_.empty()) return;
    Color4B tint = drawTint(*this);
    Color4B c{uint8_t(textColor_.r * tint.r / 255), uint8_t(textColor_.g * tint.g / 255),
              uint8_t(textColor_.b * tint.b / 255), uint8_t(textColor_.a * tint.a / 255)};
    Rect box(0, 0, getContentSize().width, getContentSize().height);
    if (outlineWidth_ > 0) {
        // The outline fades with the node's opacity but keeps its own colour, unlike the text,
        // which is multiplied by the tint.
        Color4B oc{outlineColor_.r, outlineColor_.g, outlineColor_.b, uint8_t(outlineColor_.a * tint.a / 255)};
        const float w = outlineWidth_;
        // Eight shifted copies surround the text; the diagonal ones lie further out, about 2.8 for
        // a width of 2.
        const Vec2 offs[8] = {{-w, 0}, {w, 0}, {0, -w}, {0, w}, {-w, -w}, {w, w}, {-w, w}, {w, -w}};
        for (auto o : offs)
            drawTextLines(r, toWorld * Affine::translate(o.x, o.y), lines_, font_, size_pt_, box, h_, v_, oc);
    }
    // Drawn last so that the text covers the middle of the outline copies.
    drawTextLines(r, toWorld, lines_, font_, size_pt_, box, h_, v_, c);
}

}  // namespace eng
