#pragma once
// eng::Renderer over an SDL_Renderer: design-space draws (y up) letterboxed
// into the output, batched into SDL_RenderGeometry calls.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "draw_common.hpp"

namespace eng::desktop {

class SdlRenderer : public DesktopRenderer {
public:
    // The renderer is borrowed; it must outlive this object.
    SdlRenderer(SDL_Renderer* r, Size design, AssetResolver assets);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Starts a frame: takes the output size, clears the bars and the design area.
    void frameStart(Color4B clear = {0, 0, 0, 255}) override;
    // Flushes everything queued (the caller presents).
    void flush() override;

    void beginFrame(Color4B clear) override;
    void drawTexture(const TexturePtr& tex, const Rect& src, const Quad& dst, Color4B tint, BlendFunc blend,
                     bool grey) override;
    void drawPolygon(const std::vector<Vec2>& points, Color4B fill, float borderWidth, Color4B border) override;
    void drawLine(Vec2 a, Vec2 b, Color4B color, float width) override;
    void drawText(const std::string& text, const std::string& font, float size, const Quad& box, Color4B color,
                  int hAlign) override;
    void pushClipRect(const Rect& r) override;
    void popClip() override;
    void beginStencil(bool inverted, float alphaThreshold) override;
    void endStencilMask() override;
    void endStencil() override;

    const Letterbox& letterbox() const override { return lb_; }
    // Size in design points of a text as drawText would lay it out on one line
    // per newline.
    Size measureText(const std::string& text, const std::string& font, float size) override;
    // The design area of the current output as RGBA rows (top row first).
    SDL_Surface* captureViewport() override;
    bool saveScreenshot(const std::string& file) override;

    // SDL_RenderGeometry calls made since the last frameStart.
    int drawCalls() const { return drawCalls_; }
    SDL_Renderer* sdl() const { return r_; }
    FontCache& fonts() { return fonts_; }

    // Translates a blend function to the closest mode this renderer can do.
    static SDL_BlendMode blendMode(BlendFunc b, bool customSupported);

private:
    struct Life;
    struct TexData;
    struct TextEntry {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        uint64_t lastFrame = 0;
    };
    struct StencilLayer {
        SDL_Texture* mask = nullptr;
        SDL_Texture* content = nullptr;
        bool inverted = false;
        float threshold = 1;
        bool contentPhase = false;
        SDL_Rect maskBox{0, 0, 0, 0}, contentBox{0, 0, 0, 0};
    };

    TexData* texData(const TexturePtr& tex);
    SDL_Surface* loadSurface(const Texture2D& tex);
    SDL_Texture* upload(SDL_Surface* s);
    void submit(SDL_Texture* tex, SDL_BlendMode blend, const SDL_Vertex* v, int nv, const int* idx, int ni);
    // A texture region (normalised u0,v0 top-left .. u1,v1) onto four output
    // pixels in the order bottom-left, bottom-right, top-right, top-left.
    void texturedQuad(SDL_Texture* t, float u0, float v0, float u1, float v1, const Vec2 px[4], SDL_Color c,
                      SDL_BlendMode b, TexData* from = nullptr);
    SDL_Texture* fadedTexture(TexData& d, SDL_Color c);
    void evictFaded();
    void trackBounds(float minx, float miny, float maxx, float maxy);
    void solidQuad(const Vec2 px[4], SDL_Color c);
    void lineQuad(Vec2 a, Vec2 b, float widthPx, SDL_Color c);
    SDL_Texture* targetTexture();
    void releaseTarget(SDL_Texture* t);
    SDL_Texture* currentTarget() const;
    // Software renderer: a streaming ARGB8888 texture, so that fadedTexture can read its pixels.
    SDL_Texture* uploadReadable(SDL_Surface* s);
    void bindTarget(SDL_Texture* t);
    void applyClip();
    TextEntry* textTexture(const std::string& text, const std::string& font, int px, int align, int wrapPx, Uint32 rgb);
    void evictTexts();

    SDL_Renderer* r_;
    std::shared_ptr<Life> life_;
    Letterbox lb_;
    Size design_;
    AssetResolver assets_;
    FontCache fonts_;
    Uint32 format_ = SDL_PIXELFORMAT_ARGB8888;
    bool customBlend_ = false;
    bool software_ = false;
    uint64_t frame_ = 0;
    int drawCalls_ = 0;

    SDL_Texture* batchTex_ = nullptr;
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> idx_;

    std::vector<SDL_Rect> clips_;
    std::vector<StencilLayer> stencils_;
    std::vector<SDL_Texture*> freeTargets_;
    int targetW_ = 0, targetH_ = 0;
    SDL_Texture* composite_ = nullptr;

    std::vector<std::weak_ptr<TexData>> fadedOwners_;
    uint64_t clearedFrame_ = 0;
    Color4B clearedWith_;
    std::unordered_map<std::string, TextEntry> texts_;
    std::unordered_map<std::string, bool> loggedTexts_;
};

}  // namespace eng::desktop
