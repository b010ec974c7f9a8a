#pragma once
// What both desktop renderers share: the frame interface the host drives,
// pictures read from their asset files (or a visible stand-in), and text
// rendered and placed in its box.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/render.hpp"
#include "engine/sprite.hpp"
#include "fonts.hpp"
#include "letterbox.hpp"

namespace eng::desktop {

class DesktopRenderer : public Renderer {
public:
    // Starts a frame: takes the output size, clears the bars and the design area.
    virtual void frameStart(Color4B clear = {0, 0, 0, 255}) = 0;
    // Draws everything queued (the caller presents).
    virtual void flush() = 0;
    virtual bool saveScreenshot(const std::string& file) = 0;
    virtual const Letterbox& letterbox() const = 0;
    // The design area of the current output as ARGB8888 rows (top row first).
    virtual SDL_Surface* captureViewport() = 0;
    // Size in design points of a text as drawText would lay it out on one line per newline.
    virtual Size measureText(const std::string& text, const std::string& font, float size) = 0;
    void endFrame() override { flush(); }
};

// A pixel (0xAARRGGBB) in the grey look: 0.4 x (r+g+b) on every channel, alpha kept.
inline uint32_t greyPixel(uint32_t p) {
    const uint32_t sum = ((p >> 16) & 255u) + ((p >> 8) & 255u) + (p & 255u);
    const uint32_t g = std::min(255u, (sum * 2 + 2) / 5);
    return (p & 0xFF000000u) | (g * 0x010101u);
}

// The four corners of a line of the given width (pixels, at least one) from a
// to b; false for a line of no length.
bool lineCorners(Vec2 a, Vec2 b, float widthPx, Vec2 out[4]);

// The texture's picture as an ARGB8888 surface: its file, or a checker that
// names it when the file is missing or unreadable (logged).
SDL_Surface* texturePicture(const Texture2D& tex, const AssetResolver& assets, FontCache& fonts);

// Size in design points of a text on one line per newline.
Size measureText(FontCache& fonts, const std::string& text, const std::string& font, float size);

// How a text is rendered for a box: its pixel size, and the width it wraps
// at (0: one line per newline).
struct TextLayout {
    int px = 1;
    int wrapPx = 0;
};
TextLayout layoutText(FontCache& fonts, const Letterbox& lb, const std::string& text, const std::string& font,
                      float size, const Quad& box);
// The text picture (w x h pixels) in its box: output pixels in the order
// bottom-left, bottom-right, top-right, top-left.
void placeText(const Letterbox& lb, const Quad& box, int hAlign, int w, int h, Vec2 out[4]);
// The text in its colour with an alpha channel; null when it cannot be drawn.
SDL_Surface* renderText(FontCache& fonts, const std::string& text, const std::string& font, int px, int align,
                        int wrapPx, Uint32 rgb);
std::string textKey(const std::string& text, const std::string& font, int px, int align, int wrapPx, Uint32 rgb);

// A clip rectangle (design space) in whole output pixels; broken
// coordinates clip everything away.
SDL_Rect clipPixels(const Letterbox& lb, const Rect& rect);

// The screenshot of a renderer's design area, written as PNG; logged either way.
bool writeScreenshot(DesktopRenderer& r, const std::string& file);

}  // namespace eng::desktop
