/*
 * Turns textures, texts, lines and clip rectangles into surfaces and output pixels for a renderer
 * to draw. A text takes three steps with one Letterbox: layoutText picks its pixel size and wrap
 * width, renderText makes the surface, and placeText finds the corners where that surface goes. A
 * picture that cannot be loaded becomes a generated one, so a bad asset stays visible. Surfaces
 * returned here belong to the caller. Fonts are borrowed from the FontCache and used before the
 * next get, which may resize them.
 */
#include "draw_common.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/log.hpp"

namespace eng::desktop {

namespace {

// "ui/button.png" gives "button". A path ending in a slash has no stem and is returned whole.
std::string shortName(const std::string& path) {
    std::filesystem::path p(path);
    std::string s = p.stem().string();
    return s.empty() ? path : s;
}

// Takes the texture's own size, 64 for a side that is unknown and at most 4096, which bounds the
// surface at 64 MiB. Null only when the surface cannot be created; without a font just the label
// is left out.
SDL_Surface* placeholderPicture(const Texture2D& tex, FontCache& fonts) {
    int w = tex.width() > 0 ? tex.width() : 64;
    int h = tex.height() > 0 ? tex.height() : 64;
    w = std::min(w, 4096);
    h = std::min(h, 4096);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    Uint32 a = SDL_MapRGBA(s->format, 255, 0, 255, 255), b = SDL_MapRGBA(s->format, 40, 40, 40, 255);
    Uint32 edge = SDL_MapRGBA(s->format, 255, 255, 255, 255);
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        // The pitch counts bytes and may exceed w * 4, so the row is found through a byte pointer
        // before the cast to pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            // Squares of 8 pixels: (9, 1) gives 1 + 0, odd, so magenta; (9, 9) gives 1 + 1, even,
            // so dark grey.
            row[x] = border ? edge : (((x / 8) + (y / 8)) % 2 ? a : b);
        }
    }
    SDL_UnlockSurface(s);
    if (h >= 12 && w >= 12) {
        // A height of 64 gives 12 pixels, 20 is raised to 8 and 200 is held at 24.
        int px = std::clamp(h / 5, 8, 24);
        if (TTF_Font* f = fonts.get("", px)) {
            std::string name = shortName(tex.path());
            if (SDL_Surface* t = TTF_RenderUTF8_Blended(f, name.c_str(), SDL_Color{255, 255, 255, 255})) {
                SDL_Rect dst{(w - t->w) / 2, (h - t->h) / 2, t->w, t->h};
                // The bar reaches 2 pixels past the text on both sides but leaves the border
                // columns alone: for w = 64 and a text 70 wide it starts at 1 and is 62 wide.
                SDL_Rect bg{std::max(dst.x - 2, 1), dst.y, std::min(dst.w + 4, w - 2), dst.h};
                SDL_FillRect(s, &bg, SDL_MapRGBA(s->format, 0, 0, 0, 255));
                SDL_BlitSurface(t, nullptr, s, &dst);
                SDL_FreeSurface(t);
            }
        }
    }
    return s;
}

}  // namespace

bool lineCorners(Vec2 a, Vec2 b, float widthPx, Vec2 out[4]) {
    Vec2 d = b - a;
    float len = d.length();
    // Written as a negation so that a NaN length is refused too; out is then left untouched.
    if (!(len > 0)) return false;
    float hw = std::max(widthPx, 1.0f) / 2;
    // The normal, half the width long. From (0, 0) to (10, 0) at width 4 it is (0, 2), giving (0,
    // 2), (10, 2), (10, -2), (0, -2): the corners in order round the quad.
    Vec2 n{-d.y / len * hw, d.x / len * hw};
    out[0] = a + n;
    out[1] = b + n;
    out[2] = b - n;
    out[3] = a - n;
    return true;
}

SDL_Surface* texturePicture(const Texture2D& tex, const AssetResolver& assets, FontCache& fonts) {
    SDL_Surface* s = nullptr;
    if (!tex.isPlaceholder()) {
        // Without a resolver the texture's path is opened as it stands.
        std::optional<std::string> file = assets ? assets(tex.path()) : std::optional<std::string>(tex.path());
        if (file) {
            s = IMG_Load(file->c_str());
            if (!s)
                notice(strfmt("texture \"%s\" (%s): cannot be read: %s; drawn as a placeholder", tex.path().c_str(),
                           file->c_str(), IMG_GetError()));
        } else {
            notice(strfmt("texture \"%s\": file not found; drawn as a placeholder", tex.path().c_str()));
        }
    }
    if (!s) return placeholderPicture(tex, fonts);
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c ? c : placeholderPicture(tex, fonts);
}

// Works at the unscaled size, so the result is in design points whatever the window's size.
Size measureText(FontCache& fonts, const std::string& text, const std::string& font, float size) {
    TTF_Font* f = fonts.get(font, int(std::lround(size)));
    if (!f || text.empty()) return {};
    int w = 0, lines = 0;
    size_t start = 0;
    // The <= lets a final newline count as one more, empty line: "ab\n" is two lines high.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        int lw = 0, lh = 0;
        if (!line.empty()) TTF_SizeUTF8(f, line.c_str(), &lw, &lh);
        w = std::max(w, lw);
        ++lines;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return Size(float(w), float(lines * TTF_FontLineSkip(f)));
}

TextLayout layoutText(FontCache& fonts, const Letterbox& lb, const std::string& text, const std::string& font,
                      float size, const Quad& box) {
    TextLayout t;
    // A size of 20 at scale 1.5 is rendered at 30 pixels, so the text is not stretched afterwards.
    t.px = std::max(1, int(std::lround(size * lb.scale)));
    float W = (box.corners[1] - box.corners[0]).length(), H = (box.corners[3] - box.corners[0]).length();
    // Wrap only where the box was made for several lines and the text is wider.
    if (W > 0) {
        Size natural = measureText(fonts, text, font, size);
        // Size 20 in a box of 100 x 40: a text 120 wide exceeds 105, and 40 is at least 36, so it
        // wraps at 100 * scale pixels. In a box 30 high it stays on one line. The minimum of 1
        // matters because 0 means no wrapping.
        if (natural.width > W * 1.05f && H >= 1.8f * size) t.wrapPx = std::max(1, int(W * lb.scale));
    }
    return t;
}

void placeText(const Letterbox& lb, const Quad& box, int hAlign, int w, int h, Vec2 out[4]) {
    Vec2 bl = box.corners[0], br = box.corners[1], tl = box.corners[3];
    float W = (br - bl).length(), H = (tl - bl).length();
    // The box's own edges serve as axes, so the text turns with a rotated box. A collapsed edge
    // gets a fixed axis instead of a division by zero.
    Vec2 ux = W > 0 ? (br - bl) * (1 / W) : Vec2(1, 0);
    Vec2 uy = H > 0 ? (tl - bl) * (1 / H) : Vec2(0, 1);
    float tw = float(w) / lb.scale, th = float(h) / lb.scale;
    // A text wider than its box gives a negative start: 120 in 100 begins at -10 when centred, and
    // at -20 when aligned right.
    float x0 = hAlign == 1 ? (W - tw) / 2 : hAlign == 2 ? W - tw : 0;
    float y0 = (H - th) / 2;
    Vec2 c[4] = {bl + ux * x0 + uy * y0, bl + ux * (x0 + tw) + uy * y0, bl + ux * (x0 + tw) + uy * (y0 + th),
                 bl + ux * x0 + uy * (y0 + th)};
    for (int i = 0; i < 4; ++i) out[i] = lb.toPixel(c[i]);
}

SDL_Surface* renderText(FontCache& fonts, const std::string& text, const std::string& font, int px, int align,
                        int wrapPx, Uint32 rgb) {
    TTF_Font* f = fonts.get(font, px);
    if (!f) return nullptr;
    // The alignment is stored in the font, which the cache shares, so it is set for each text;
    // otherwise the previous text's would apply.
    TTF_SetFontWrappedAlign(f, align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                               : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                            : TTF_WRAPPED_ALIGN_LEFT);
    // In its colour: only the opacity is left to modulate.
    SDL_Color fg{Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb), 255};
    return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), fg, Uint32(wrapPx));
}

// Holds every argument that shapes renderText's picture. The separators keep px 12, align 1 apart
// from px 1, align 21, and the text comes last.
std::string textKey(const std::string& text, const std::string& font, int px, int align, int wrapPx, Uint32 rgb) {
    return font + '\x1f' + std::to_string(px) + '\x1f' + std::to_string(align) + '\x1f' + std::to_string(wrapPx) +
           '\x1f' + std::to_string(rgb) + '\x1f' + text;
}

SDL_Rect clipPixels(const Letterbox& lb, const Rect& rect) {
    const Vec2 a = lb.toPixel(rect.origin), b = lb.toPixel({rect.maxX(), rect.maxY()});
    // Must come before the clamp, which lets NaN through to lround, where the result is
    // unspecified.
    if (std::isnan(a.x) || std::isnan(a.y) || std::isnan(b.x) || std::isnan(b.y)) return SDL_Rect{0, 0, 0, 0};
    // Far beyond any window, and the width fits an int.
    auto px = [](float v) { return int(std::lround(std::clamp(v, -1e8f, 1e8f))); };
    // The edges are rounded, not the width, so two rectangles sharing an edge meet without a gap:
    // 10.4 to 20.6 becomes 10 to 21, width 11. Min and max are needed because y flips between the
    // two spaces.
    const int x0 = px(std::min(a.x, b.x)), x1 = px(std::max(a.x, b.x));
    const int y0 = px(std::min(a.y, b.y)), y1 = px(std::max(a.y, b.y));
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

bool writeScreenshot(DesktopRenderer& r, const std::string& file) {
    SDL_Surface* s = r.captureViewport();
    if (!s) {
        notice(strfmt("screenshot %s: cannot read the frame: %s", file.c_str(), SDL_GetError()));
        return false;
    }
    bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok) notice(strfmt("screenshot %s: cannot write: %s", file.c_str(), IMG_GetError()));
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace eng::desktop
