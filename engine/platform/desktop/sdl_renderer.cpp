/*
 * Draws design-space textures, shapes, text, clips and stencils through an SDL_Renderer. Draw
 * calls turn their corners into output pixels with the letterbox and mostly end in submit, which
 * gathers triangles until the texture or blend mode changes; flush then hands them to SDL. On the
 * software renderer upright textured quads skip the batch and are copied at once. Code that
 * changes the clip or render target has to flush first, because queued triangles are drawn with
 * the state in force at flush time. frameStart must open each frame: it resets the batch, clips
 * and stencils and evicts cached textures. Between beginStencil and endStencil drawing goes to a
 * mask layer, then a content layer, which endStencil merges into the target below.
 */
#include "sdl_renderer.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/log.hpp"
#include "triangulate.hpp"

namespace eng::desktop {

// Whether the SDL renderer is still there: textures kept in Texture2D may
// outlive it (the texture cache dies with the engine, after the window).
struct SdlRenderer::Life {
    SDL_Renderer* r;
    bool alive = true;
};

// Owned through a Texture2D's backendData, so it can outlast the renderer that filled it. The life
// pointer also identifies that renderer: texData builds a new entry when it does not match its
// own.
struct SdlRenderer::TexData : TextureBackend {
    std::shared_ptr<Life> life;
    // Lets fadedTexture, which gets only a reference, register this object in fadedOwners_. It is
    // weak because a shared pointer to itself would keep the object alive for good.
    std::weak_ptr<TexData> self;
    SDL_Texture* tex = nullptr;
    SDL_Texture* grey = nullptr;
    // Set before the grey copy is attempted, so a picture that fails to load is not loaded again
    // on each grey draw.
    bool greyTried = false;
    // Software renderer only: the texture is a streaming one whose pixels are
    // read back for copies with a tint and opacity applied, because its blits
    // with colour or alpha modulation are slow. (A second copy of every
    // picture's pixels would cost the battle some 70 MB.)
    bool readable = false;
    struct Faded {
        SDL_Texture* tex;
        uint64_t lastFrame;
    };
    // Keyed by the tint packed as alpha, red, green, blue from the top byte down: white at alpha
    // 128 is 0x80FFFFFF.
    std::unordered_map<Uint32, Faded> faded;
    ~TexData() {
        // After the SdlRenderer is gone the handles are dropped without a call, since SDL frees a
        // renderer's remaining textures when that renderer is destroyed and a second free would
        // touch dead memory.
        if (!life || !life->alive) return;
        if (tex) SDL_DestroyTexture(tex);
        if (grey) SDL_DestroyTexture(grey);
        for (auto& [k, f] : faded) SDL_DestroyTexture(f.tex);
    }
};

namespace {

SDL_Color toSdl(Color4B c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

SDL_BlendFactor factor(BlendFunc::Factor f) {
    switch (f) {
        case BlendFunc::Zero: return SDL_BLENDFACTOR_ZERO;
        case BlendFunc::One: return SDL_BLENDFACTOR_ONE;
        case BlendFunc::SrcAlpha: return SDL_BLENDFACTOR_SRC_ALPHA;
        case BlendFunc::OneMinusSrcAlpha: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case BlendFunc::DstColor: return SDL_BLENDFACTOR_DST_COLOR;
        case BlendFunc::OneMinusSrcColor: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case BlendFunc::DstAlpha: return SDL_BLENDFACTOR_DST_ALPHA;
        case BlendFunc::OneMinusDstAlpha: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case BlendFunc::SrcColor: return SDL_BLENDFACTOR_SRC_COLOR;
        case BlendFunc::OneMinusDstColor: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    }
    return SDL_BLENDFACTOR_ONE;
}

// An empty box counts as nothing, so the zero box a StencilLayer starts with does not pull the
// union to the origin: {0,0,0,0} with {300,200,50,40} gives the second box unchanged.
SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}

}  // namespace

// Tries SDL's fixed modes first, since these work on every renderer, and composes a custom mode
// only for the pairs left over.
SDL_BlendMode SdlRenderer::blendMode(BlendFunc b, bool customSupported) {
    using F = BlendFunc;
    // Textures hold straight (not premultiplied) alpha, so both alpha forms
    // look the same here.
    if (b.dst == F::OneMinusSrcAlpha && (b.src == F::SrcAlpha || b.src == F::One)) return SDL_BLENDMODE_BLEND;
    if (b.dst == F::One && (b.src == F::SrcAlpha || b.src == F::One)) return SDL_BLENDMODE_ADD;
    if (b.src == F::One && b.dst == F::Zero) return SDL_BLENDMODE_NONE;
    if ((b.src == F::DstColor && b.dst == F::Zero) || (b.src == F::Zero && b.dst == F::SrcColor))
        return SDL_BLENDMODE_MOD;
    if (b.src == F::DstColor && b.dst == F::OneMinusSrcAlpha) return SDL_BLENDMODE_MUL;
    // Without custom modes a leftover pair is drawn as ordinary alpha blending rather than
    // dropped.
    if (!customSupported) return SDL_BLENDMODE_BLEND;
    return SDL_ComposeCustomBlendMode(factor(b.src), factor(b.dst), SDL_BLENDOPERATION_ADD, factor(b.src),
                                      factor(b.dst), SDL_BLENDOPERATION_ADD);
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, Size design, AssetResolver assets)
    : r_(r), life_(std::make_shared<Life>(Life{r})), design_(design), assets_(assets), fonts_(assets) {
    if (TTF_Init() != 0) notice(strfmt("desktop: text drawing unavailable: %s", TTF_GetError()));
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r_, &info) == 0) {
        // Takes the first listed format with alpha that is not a FourCC one, so that upload
        // converts to something the renderer handles directly and keeps transparency. If none
        // fits, format_ stays ARGB8888.
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            if (SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[i]) && !SDL_ISPIXELFORMAT_FOURCC(info.texture_formats[i])) {
                format_ = info.texture_formats[i];
                break;
            }
        }
        // The software renderer only does the fixed modes.
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        customBlend_ = !software_;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    // Fitted here as well as in frameStart, so that letterbox() is usable before the first frame.
    lb_ = Letterbox::fit(design_, w, h);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [k, e] : texts_)
        if (e.tex) SDL_DestroyTexture(e.tex);
    texts_.clear();
    for (auto& l : stencils_) {
        if (l.mask) SDL_DestroyTexture(l.mask);
        if (l.content) SDL_DestroyTexture(l.content);
    }
    for (auto* t : freeTargets_) SDL_DestroyTexture(t);
    if (composite_) SDL_DestroyTexture(composite_);
    // From here on, TexData destructors leave their textures alone. This object's own textures are
    // destroyed above, while the borrowed SDL_Renderer still exists.
    life_->alive = false;
    // Fonts have to be closed before TTF_Quit, and the fonts_ member itself is destroyed only
    // after this body has run.
    fonts_.clear();
    TTF_Quit();
}

// --- frame --------------------------------------------------------------------

void SdlRenderer::frameStart(Color4B clear) {
    ++frame_;
    drawCalls_ = 0;
    // Anything still queued from the last frame is discarded, not drawn, so the caller must flush
    // before presenting.
    verts_.clear();
    idx_.clear();
    batchTex_ = nullptr;
    clips_.clear();
    for (auto& l : stencils_) {  // a frame that ended inside a stencil
        releaseTarget(l.mask);
        releaseTarget(l.content);
    }
    stencils_.clear();
    int w = 0, h = 0;
    // Return to the window first: a frame that ended inside a stencil may have left a layer bound,
    // and the size and the clear below are meant for the window.
    SDL_SetRenderTarget(r_, nullptr);
    SDL_GetRendererOutputSize(r_, &w, &h);
    lb_ = Letterbox::fit(design_, w, h);
    // Stencil layers and the composite are as large as the output, so a resize makes them all
    // useless. Open layers were put back into freeTargets_ above, which means that emptying the
    // pool here catches every one.
    if (w != targetW_ || h != targetH_) {
        for (auto* t : freeTargets_) SDL_DestroyTexture(t);
        freeTargets_.clear();
        if (composite_) SDL_DestroyTexture(composite_);
        composite_ = nullptr;
        targetW_ = w;
        targetH_ = h;
    }
    SDL_RenderSetClipRect(r_, nullptr);
    int x, y, vw, vh;
    lb_.viewport(x, y, vw, vh);
    // With a viewport of x=240 and width 1440 in an output 1920 wide, bars is true: the whole
    // output is cleared to black and beginFrame then fills just the viewport with the clear
    // colour.
    bool bars = x > 0 || y > 0 || vw < w || vh < h;
    SDL_SetRenderDrawColor(r_, bars ? 0 : clear.r, bars ? 0 : clear.g, bars ? 0 : clear.b, 255);
    SDL_RenderClear(r_);
    if (bars) {
        // frame_ is at least 1 by now, so zero cannot match it and beginFrame does not take its
        // "already cleared" exit.
        clearedFrame_ = 0;
        beginFrame(clear);
    }
    // Remembered so that a later beginFrame with the same colour in this frame costs nothing.
    clearedFrame_ = frame_;
    clearedWith_ = clear;
    applyClip();
    evictTexts();
    evictFaded();
}

void SdlRenderer::beginFrame(Color4B clear) {
    if (!stencils_.empty() || !verts_.empty()) return;  // drawing has begun: too late to clear
    if (clearedFrame_ == frame_ && clearedWith_ == clear) return;
    clearedFrame_ = frame_;
    clearedWith_ = clear;
    int x, y, w, h;
    lb_.viewport(x, y, w, h);
    SDL_Rect vp{x, y, w, h};
    // The clip is lifted so that a pushed rectangle cannot limit the fill; applyClip puts it back
    // afterwards.
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, clear.r, clear.g, clear.b, 255);
    SDL_RenderFillRect(r_, &vp);
    applyClip();
}

void SdlRenderer::flush() {
    if (idx_.empty()) return;
    // SDL takes the blend mode from the texture for textured geometry and from the renderer for
    // plain geometry, so it has to be set in a different place for each.
    if (batchTex_) {
        SDL_SetTextureBlendMode(batchTex_, batchBlend_);
    } else {
        SDL_SetRenderDrawBlendMode(r_, batchBlend_);
    }
    SDL_RenderGeometry(r_, batchTex_, verts_.data(), int(verts_.size()), idx_.data(), int(idx_.size()));
    ++drawCalls_;
    verts_.clear();
    idx_.clear();
}

void SdlRenderer::submit(SDL_Texture* tex, SDL_BlendMode blend, const SDL_Vertex* v, int nv, const int* idx,
                         int ni) {
    if (ni <= 0) return;
    // The size is tested before adding, so a batch can pass the limit by one shape: at exactly
    // 60000 vertices a quad still joins, making 60004, and the next submit flushes.
    if (tex != batchTex_ || blend != batchBlend_ || verts_.size() > 60000) {
        flush();
        batchTex_ = tex;
        batchBlend_ = blend;
    }
    // The caller's indices count from its own first vertex and are shifted to the batch. With 8
    // vertices queued, a quad's 0,1,2,0,2,3 becomes 8,9,10,8,10,11.
    int base = int(verts_.size());
    verts_.insert(verts_.end(), v, v + nv);
    for (int i = 0; i < ni; ++i) idx_.push_back(base + idx[i]);
    if (!stencils_.empty()) {
        float minx = v[0].position.x, maxx = minx, miny = v[0].position.y, maxy = miny;
        for (int i = 1; i < nv; ++i) {
            minx = std::min(minx, v[i].position.x);
            maxx = std::max(maxx, v[i].position.x);
            miny = std::min(miny, v[i].position.y);
            maxy = std::max(maxy, v[i].position.y);
        }
        trackBounds(minx, miny, maxx, maxy);
    }
}

void SdlRenderer::trackBounds(float minx, float miny, float maxx, float maxy) {
    if (stencils_.empty()) return;
    // Rounds outwards and adds a spare pixel, so that no touched pixel is missed when endStencil
    // reads back the box. A span from 10.2 to 20.6 gives x=10 and width 21-10+1=12.
    SDL_Rect box{int(std::floor(minx)), int(std::floor(miny)), int(std::ceil(maxx) - std::floor(minx)) + 1,
                 int(std::ceil(maxy) - std::floor(miny)) + 1};
    auto& l = stencils_.back();
    SDL_Rect& into = l.contentPhase ? l.contentBox : l.maskBox;
    into = unite(into, box);
}

// Returns a copy of the picture with the tint and opacity multiplied into its pixels, made on
// first use and cached per colour. Null means no copy could be made, and texturedQuad then falls
// back to SDL's modulation.
SDL_Texture* SdlRenderer::fadedTexture(TexData& d, SDL_Color c) {
    Uint32 key = (Uint32(c.a) << 24) | (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | c.b;
    auto it = d.faded.find(key);
    if (it != d.faded.end()) {
        it->second.lastFrame = frame_;
        return it->second.tex;
    }
    int w = 0, h = 0;
    Uint32 format = 0;
    void* pixels = nullptr;
    int pitch = 0;
    // The loop below reads 32-bit ARGB words, so another format is refused. The lock comes last in
    // the condition, so a failure here leaves nothing to unlock.
    if (SDL_QueryTexture(d.tex, &format, nullptr, &w, &h) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        SDL_LockTexture(d.tex, nullptr, &pixels, &pitch) != 0)
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        SDL_UnlockTexture(d.tex);
        return nullptr;
    }
    const Uint32 ma = c.a, mr = c.r, mg = c.g, mb = c.b;
    for (int y = 0; y < h; ++y) {
        auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + y * pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            Uint32 p = in[x];
            // Adding 127 before dividing by 255 rounds to the nearest value: alpha 200 under
            // opacity 128 is (25600+127)/255 = 100, and a factor of 255 leaves a channel as it
            // was.
            Uint32 a = ((p >> 24) * ma + 127) / 255, r = (((p >> 16) & 255) * mr + 127) / 255;
            Uint32 g = (((p >> 8) & 255) * mg + 127) / 255, b = ((p & 255) * mb + 127) / 255;
            out[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    SDL_UnlockTexture(d.tex);
    SDL_Texture* t = upload(s);
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    // Registered only with the first copy, so a picture appears once in the list. evictFaded keeps
    // to this by dropping the entry as soon as the last copy is gone.
    if (d.faded.empty()) fadedOwners_.push_back(d.self);
    d.faded.emplace(key, TexData::Faded{t, frame_});
    return t;
}

void SdlRenderer::evictFaded() {
    // Kept while drawn every frame; a fade makes a new copy each frame.
    for (size_t i = 0; i < fadedOwners_.size();) {
        auto d = fadedOwners_[i].lock();
        if (d) {
            for (auto it = d->faded.begin(); it != d->faded.end();) {
                // A copy last drawn in frame 9 survives the start of frame 10, as 10 < 10 is
                // false, and is destroyed at the start of frame 11 unless frame 10 drew it.
                if (it->second.lastFrame + 1 < frame_) {
                    SDL_DestroyTexture(it->second.tex);
                    it = d->faded.erase(it);
                } else {
                    ++it;
                }
            }
        }
        if (!d || d->faded.empty()) {
            // The last entry moves into the gap and i stays put, so the moved entry is looked at
            // next. An owner that no longer locks has already freed its copies in its destructor.
            fadedOwners_[i] = fadedOwners_.back();
            fadedOwners_.pop_back();
        } else {
            ++i;
        }
    }
}

void SdlRenderer::texturedQuad(SDL_Texture* t, float u0, float v0, float u1, float v1, const Vec2 px[4],
                               SDL_Color c, SDL_BlendMode b, TexData* from) {
    int tw = 1, th = 1;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    if (software_) {
        // SDL's software renderer blits upright rectangles exactly and fast,
        // while its triangles stretch the texture by one texel.
        constexpr float e = 0.01f;
        bool upright = std::abs(px[0].y - px[1].y) < e && std::abs(px[2].y - px[3].y) < e &&
                       std::abs(px[0].x - px[3].x) < e && std::abs(px[1].x - px[2].x) < e;
        if (upright) {
            // The copy below is immediate, so triangles queued earlier must be drawn first or they
            // would land on top of it.
            flush();
            int flip = SDL_FLIP_NONE;
            // Corners run bottom-left, bottom-right, top-right, top-left in pixels with y down, so
            // an unflipped quad has px[3] above px[0].
            if (px[1].x < px[0].x) flip |= SDL_FLIP_HORIZONTAL;
            if (px[3].y > px[0].y) flip |= SDL_FLIP_VERTICAL;
            SDL_FRect dst{std::min(px[0].x, px[1].x), std::min(px[0].y, px[3].y), std::abs(px[1].x - px[0].x),
                          std::abs(px[3].y - px[0].y)};
            if (dst.w <= 0 || dst.h <= 0) return;
            float sx0 = std::min(u0, u1) * float(tw), sx1 = std::max(u0, u1) * float(tw);
            float sy0 = std::min(v0, v1) * float(th), sy1 = std::max(v0, v1) * float(th);
            SDL_Rect src{int(std::lround(sx0)), int(std::lround(sy0)), int(std::lround(sx1 - sx0)),
                         int(std::lround(sy1 - sy0))};
            if (src.w <= 0 || src.h <= 0) return;
            // A mirrored source region toggles the flag instead of setting it, so mirroring in
            // both source and destination cancels out.
            if (u1 < u0) flip ^= SDL_FLIP_HORIZONTAL;
            if (v1 < v0) flip ^= SDL_FLIP_VERTICAL;
            bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
            // Copies are made from the main texture only; the grey one, text and the stencil
            // composite fail this test and use modulation.
            if (!plain && from && from->readable && t == from->tex) {
                if (SDL_Texture* f = fadedTexture(*from, c)) {
                    t = f;
                    // The tint is already in the copy's pixels, so it must not be applied a second
                    // time.
                    c = SDL_Color{255, 255, 255, 255};
                }
            }
            SDL_SetTextureColorMod(t, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(t, c.a);
            SDL_SetTextureBlendMode(t, b);
            if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(r_, t, &src, &dst);
            else SDL_RenderCopyExF(r_, t, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
            // Modulation is stored on the texture itself, so it is reset to neutral for whatever
            // draws with it next.
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
            ++drawCalls_;
            // This path never reaches submit, so an open stencil has to be told about the covered
            // area here.
            trackBounds(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
            return;
        }
        // Its triangles stretch by one texel (coordinates may not pass 1 to
        // make up for it); turned sprites are rare enough to live with that.
    }
    // The corners start at the bottom, while v0 is the top of the region, so the first two take
    // v1.
    SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{SDL_FPoint{px[i].x, px[i].y}, c, uv[i]};
    static const int quadIdx[6] = {0, 1, 2, 0, 2, 3};
    submit(t, b, v, 4, quadIdx, 6);
}

// --- textures -------------------------------------------------------------------

SDL_Texture* SdlRenderer::upload(SDL_Surface* s) {
    if (!s) return nullptr;
    // A failed conversion is not fatal: the surface is then uploaded in its own format. The
    // surface stays the caller's to free.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, format_, 0);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r_, conv ? conv : s);
    if (conv) SDL_FreeSurface(conv);
    return t;
}

SDL_Texture* SdlRenderer::uploadReadable(SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!conv) return upload(s);
    // The software renderer locks a streaming texture in place: its pixels can be read back.
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, conv->w, conv->h);
    if (t && SDL_UpdateTexture(t, nullptr, conv->pixels, conv->pitch) == 0) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    } else if (t) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    SDL_FreeSurface(conv);
    return t ? t : upload(s);
}

SDL_Surface* SdlRenderer::loadSurface(const Texture2D& tex) { return texturePicture(tex, assets_, fonts_); }

SdlRenderer::TexData* SdlRenderer::texData(const TexturePtr& tex) {
    auto* d = dynamic_cast<TexData*>(tex->backendData.get());
    // Data made by another backend fails the cast, and data made by another SdlRenderer fails the
    // life check; both are replaced below.
    if (d && d->life == life_) return d;
    auto nd = std::make_shared<TexData>();
    nd->life = life_;
    nd->self = nd;
    SDL_Surface* s = loadSurface(*tex);
    nd->tex = software_ ? uploadReadable(s) : upload(s);
    nd->readable = software_ && nd->tex;
    if (s) SDL_FreeSurface(s);
    // Stored even when loading failed and tex is null, so a missing picture is not loaded again on
    // every draw. The raw pointer returned stays owned by the Texture2D.
    tex->backendData = nd;
    return nd.get();
}

void SdlRenderer::drawTexture(const TexturePtr& tex, const Rect& src, const Quad& dst, Color4B tint,
                              BlendFunc blend, bool grey) {
    if (!tex) return;
    bool mask = !stencils_.empty() && !stencils_.back().contentPhase;
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = lb_.toPixel(dst.corners[i]);
        v[i].position = SDL_FPoint{p.x, p.y};
    }
    static const int quadIdx[6] = {0, 1, 2, 0, 2, 3};
    if (mask && stencils_.back().threshold >= 1) {
        // No alpha test: the stencil's whole quad counts.
        for (auto& x : v) x.color = SDL_Color{255, 255, 255, 255}, x.tex_coord = SDL_FPoint{0, 0};
        submit(nullptr, SDL_BLENDMODE_BLEND, v, 4, quadIdx, 6);
        return;
    }
    TexData* d = texData(tex);
    SDL_Texture* t = d->tex;
    if (grey && !mask) {
        if (!d->greyTried) {
            d->greyTried = true;
            // The picture is ARGB8888 already: greyed in place.
            if (SDL_Surface* c = loadSurface(*tex)) {
                SDL_LockSurface(c);
                for (int y = 0; y < c->h; ++y) {
                    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(c->pixels) + y * c->pitch);
                    for (int x = 0; x < c->w; ++x) row[x] = greyPixel(row[x]);
                }
                SDL_UnlockSurface(c);
                d->grey = upload(c);
                SDL_FreeSurface(c);
            }
        }
        if (d->grey) t = d->grey;
        tint = Color4B{255, 255, 255, 255};  // the grey look ignores tint and opacity
    }
    if (!t) return;
    float tw = tex->width() > 0 ? float(tex->width()) : 1, th = tex->height() > 0 ? float(tex->height()) : 1;
    Rect r = src;
    // A source rectangle of zero size stands for the whole picture.
    if (r.size.width == 0 && r.size.height == 0) r = Rect(0, 0, tw, th);
    // Texture coordinates are fractions of the Texture2D's own size, so x from 32 to 64 in a width
    // of 128 gives 0.25 to 0.5, whatever the size of the uploaded texture.
    float u0 = r.minX() / tw, u1 = r.maxX() / tw, v0 = r.minY() / th, v1 = r.maxY() / th;
    // In the mask only the picture's alpha should decide coverage, so tint and opacity are left
    // out.
    SDL_Color c = mask ? SDL_Color{255, 255, 255, 255} : toSdl(tint);
    Vec2 px[4];
    for (int i = 0; i < 4; ++i) px[i] = Vec2(v[i].position.x, v[i].position.y);
    texturedQuad(t, u0, v0, u1, v1, px, c, mask ? SDL_BLENDMODE_BLEND : blendMode(blend, customBlend_), d);
}

// --- shapes ---------------------------------------------------------------------

void SdlRenderer::solidQuad(const Vec2 px[4], SDL_Color c) {
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{SDL_FPoint{px[i].x, px[i].y}, c, SDL_FPoint{0, 0}};
    static const int quadIdx[6] = {0, 1, 2, 0, 2, 3};
    submit(nullptr, SDL_BLENDMODE_BLEND, v, 4, quadIdx, 6);
}

void SdlRenderer::lineQuad(Vec2 a, Vec2 b, float widthPx, SDL_Color c) {
    Vec2 q[4];
    // lineCorners decides whether there is a line to draw; when it returns false nothing is
    // queued.
    if (lineCorners(a, b, widthPx, q)) solidQuad(q, c);
}

void SdlRenderer::drawPolygon(const std::vector<Vec2>& points, Color4B fill, float borderWidth, Color4B border) {
    if (points.size() < 2) return;
    bool mask = !stencils_.empty() && !stencils_.back().contentPhase;
    // Opaque white makes the shape count in the mask whatever its colours, even with a fully
    // transparent fill.
    if (mask) fill = border = Color4B{255, 255, 255, 255};
    std::vector<Vec2> px(points.size());
    for (size_t i = 0; i < points.size(); ++i) px[i] = lb_.toPixel(points[i]);
    if (fill.a > 0 && points.size() >= 3) {
        // Triangulated in design space. The indices fit px as well, since both lists hold the same
        // points in the same order.
        std::vector<int> tri = triangulate(points);
        if (!tri.empty()) {
            std::vector<SDL_Vertex> v(px.size());
            SDL_Color c = toSdl(fill);
            for (size_t i = 0; i < px.size(); ++i) v[i] = SDL_Vertex{SDL_FPoint{px[i].x, px[i].y}, c, SDL_FPoint{0, 0}};
            submit(nullptr, SDL_BLENDMODE_BLEND, v.data(), int(v.size()), tri.data(), int(tri.size()));
        }
    }
    if (borderWidth > 0 && border.a > 0) {
        SDL_Color c = toSdl(border);
        for (size_t i = 0; i < px.size(); ++i) {
            // With two points the closing edge would run back over the first one and draw the line
            // twice; three points give 0-1, 1-2 and 2-0.
            if (px.size() == 2 && i == 1) break;
            lineQuad(px[i], px[(i + 1) % px.size()], borderWidth * lb_.scale, c);
        }
    }
}

void SdlRenderer::drawLine(Vec2 a, Vec2 b, Color4B color, float width) {
    bool mask = !stencils_.empty() && !stencils_.back().contentPhase;
    if (mask) color = Color4B{255, 255, 255, 255};
    lineQuad(lb_.toPixel(a), lb_.toPixel(b), width * lb_.scale, toSdl(color));
}

// --- text -----------------------------------------------------------------------

void SdlRenderer::evictTexts() {
    if (texts_.size() < 256) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Once 256 texts are cached, those unused for over 60 frames go: a text last drawn in
        // frame 100 is kept through frame 160 and removed at the start of frame 161.
        if (it->second.lastFrame + 60 < frame_) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

SdlRenderer::TextEntry* SdlRenderer::textTexture(const std::string& text, const std::string& font, int px,
                                                 int align, int wrapPx, Uint32 rgb) {
    std::string key = textKey(text, font, px, align, wrapPx, rgb);
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastFrame = frame_;
        // A text that could not be rendered stays cached without a texture, so the attempt is not
        // repeated until the entry is evicted.
        return it->second.tex ? &it->second : nullptr;
    }
    TextEntry e;
    e.lastFrame = frame_;
    if (SDL_Surface* s = renderText(fonts_, text, font, px, align, wrapPx, rgb)) {
        e.w = s->w;
        e.h = s->h;
        e.tex = upload(s);
        SDL_FreeSurface(s);
    } else if (!loggedTexts_[text]) {
        loggedTexts_[text] = true;
        notice(strfmt("text \"%s\" in font \"%s\": cannot be drawn: %s", text.c_str(), font.c_str(), TTF_GetError()));
    }
    // The address of a map element survives later insertions, so the returned pointer holds until
    // the entry is erased, which happens in frameStart's eviction or the destructor.
    auto& slot = texts_[key] = e;
    return slot.tex ? &slot : nullptr;
}

Size SdlRenderer::measureText(const std::string& text, const std::string& font, float size) {
    return eng::desktop::measureText(fonts_, text, font, size);
}

void SdlRenderer::drawText(const std::string& text, const std::string& font, float size, const Quad& box,
                           Color4B color, int hAlign) {
    if (text.empty() || size <= 0 || color.a == 0) return;
    bool mask = !stencils_.empty() && !stencils_.back().contentPhase;
    if (mask) color = Color4B{255, 255, 255, 255};
    TextLayout layout = layoutText(fonts_, lb_, text, font, size, box);
    // Alpha stays out of the cache key and goes into the quad's colour instead, so a text fading
    // in or out reuses one texture.
    Uint32 rgb = (Uint32(color.r) << 16) | (Uint32(color.g) << 8) | color.b;
    TextEntry* e = textTexture(text, font, layout.px, hAlign, layout.wrapPx, rgb);
    if (!e) return;
    Vec2 q[4];
    placeText(lb_, box, hAlign, e->w, e->h, q);
    texturedQuad(e->tex, 0, 0, 1, 1, q, SDL_Color{255, 255, 255, color.a}, SDL_BLENDMODE_BLEND);
}

// --- clipping ---------------------------------------------------------------------

void SdlRenderer::applyClip() {
    int x, y, w, h;
    lb_.viewport(x, y, w, h);
    SDL_Rect r{x, y, w, h};
    // Clip rectangles are in output pixels, and stencil layers match the output in size, so the
    // same rectangle serves the window and the layers.
    if (!clips_.empty()) r = clips_.back();
    SDL_RenderSetClipRect(r_, &r);
}

void SdlRenderer::pushClipRect(const Rect& rect) {
    // Queued triangles belong to the previous clip and must be drawn before it changes; popClip
    // flushes for the same reason.
    flush();
    SDL_Rect r = clipPixels(lb_, rect);
    int vx, vy, vw, vh;
    lb_.viewport(vx, vy, vw, vh);
    SDL_Rect outer = clips_.empty() ? SDL_Rect{vx, vy, vw, vh} : clips_.back();
    SDL_Rect out{0, 0, 0, 0};
    // With no overlap an empty rectangle is still pushed, so that the matching popClip removes
    // this entry and not the outer one.
    if (!SDL_IntersectRect(&r, &outer, &out)) out = SDL_Rect{outer.x, outer.y, 0, 0};
    clips_.push_back(out);
    applyClip();
}

void SdlRenderer::popClip() {
    flush();
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

// --- stencils: the mask and the content go to two offscreen layers that are
// combined on the CPU, which gives the exact alpha threshold on every renderer.

SDL_Texture* SdlRenderer::targetTexture() {
    // A reused layer still holds its old pixels, which is why beginStencil clears both.
    if (!freeTargets_.empty()) {
        SDL_Texture* t = freeTargets_.back();
        freeTargets_.pop_back();
        return t;
    }
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, std::max(targetW_, 1),
                                       std::max(targetH_, 1));
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

void SdlRenderer::releaseTarget(SDL_Texture* t) {
    if (t) freeTargets_.push_back(t);
}

// Null stands for the window. With nested stencils the innermost layer is the target, in whichever
// phase it is.
SDL_Texture* SdlRenderer::currentTarget() const {
    if (stencils_.empty()) return nullptr;
    const auto& l = stencils_.back();
    return l.contentPhase ? l.content : l.mask;
}

void SdlRenderer::bindTarget(SDL_Texture* t) {
    SDL_SetRenderTarget(r_, t);
    // SDL resets the clip when a texture becomes the target, so it has to be set again after each
    // switch.
    applyClip();
}

void SdlRenderer::beginStencil(bool inverted, float alphaThreshold) {
    flush();
    StencilLayer l;
    l.inverted = inverted;
    l.threshold = alphaThreshold;
    l.mask = targetTexture();
    l.content = targetTexture();
    stencils_.push_back(l);
    if (!l.mask || !l.content) return;
    for (SDL_Texture* t : {l.content, l.mask}) {
        SDL_SetRenderTarget(r_, t);
        SDL_RenderSetClipRect(r_, nullptr);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
        SDL_RenderClear(r_);
    }
    bindTarget(l.mask);
}

void SdlRenderer::endStencilMask() {
    if (stencils_.empty()) return;
    // The mask shapes still in the batch have to reach the mask layer before the content layer is
    // bound.
    flush();
    stencils_.back().contentPhase = true;
    bindTarget(stencils_.back().content);
}

void SdlRenderer::endStencil() {
    if (stencils_.empty()) return;
    flush();
    StencilLayer l = stencils_.back();
    // Popped before the merge, so that currentTarget and trackBounds below refer to the enclosing
    // stencil, or to the window if there is none.
    stencils_.pop_back();
    // An inverted stencil shows content outside the mask, so the whole content box matters.
    // Otherwise only the overlap of both boxes can show anything, and the slow read-back is
    // limited to that.
    SDL_Rect region = l.inverted ? l.contentBox : SDL_Rect{0, 0, 0, 0};
    if (!l.inverted && l.maskBox.w > 0 && l.contentBox.w > 0) SDL_IntersectRect(&l.maskBox, &l.contentBox, &region);
    SDL_Rect whole{0, 0, targetW_, targetH_};
    SDL_Rect r{0, 0, 0, 0};
    // The boxes can reach past the output, so they are cut to it: x=-5 with width 20 becomes x=0
    // with width 15.
    bool any = l.mask && l.content && region.w > 0 && region.h > 0 && SDL_IntersectRect(&region, &whole, &r);
    if (any) {
        std::vector<Uint32> content(size_t(r.w) * r.h), mask(size_t(r.w) * r.h);
        SDL_SetRenderTarget(r_, l.content);
        bool ok = SDL_RenderReadPixels(r_, &r, SDL_PIXELFORMAT_ARGB8888, content.data(), r.w * 4) == 0;
        SDL_SetRenderTarget(r_, l.mask);
        ok = ok && SDL_RenderReadPixels(r_, &r, SDL_PIXELFORMAT_ARGB8888, mask.data(), r.w * 4) == 0;
        float t = l.threshold >= 1 ? 0 : std::max(l.threshold, 0.0f);
        // A threshold of 0.5 gives floor(127.5) = 127, so mask alpha 128 covers and 127 does not.
        // At 1 or more the limit is 0 and any alpha counts, matching the whole quads drawTexture
        // puts in the mask.
        int limit = int(std::floor(t * 255));
        for (size_t i = 0; ok && i < content.size(); ++i) {
            int ma = int(mask[i] >> 24);
            bool covered = ma > limit;
            if (covered == l.inverted) {
                content[i] = 0;
                continue;
            }
            // The layer holds premultiplied colour (blending onto transparent
            // black); the screen blend wants it straight.
            Uint32 p = content[i];
            int a = int(p >> 24);
            if (a == 0) {
                content[i] = 0;
                continue;
            }
            // Divides the alpha back out, rounding to nearest: a channel of 64 at alpha 128 gives
            // (16320+64)/128 = 128. The cap keeps a channel slightly above its alpha from spilling
            // into the next byte, and alpha 0 was handled above to avoid dividing by zero.
            auto un = [a](int c) { return Uint32(std::min(255, (c * 255 + a / 2) / a)); };
            content[i] = (Uint32(a) << 24) | (un(int((p >> 16) & 255)) << 16) | (un(int((p >> 8) & 255)) << 8) |
                         un(int(p & 255));
        }
        if (ok) {
            if (!composite_) {
                composite_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                               std::max(targetW_, 1), std::max(targetH_, 1));
                if (composite_) SDL_SetTextureBlendMode(composite_, SDL_BLENDMODE_BLEND);
            }
            if (composite_) {
                // Only the region r of the output-sized texture is refreshed; the coordinates
                // below select exactly that part, so stale pixels elsewhere do not show.
                SDL_UpdateTexture(composite_, &r, content.data(), r.w * 4);
                bindTarget(currentTarget());
                float x0 = float(r.x), y0 = float(r.y), x1 = float(r.x + r.w), y1 = float(r.y + r.h);
                float W = float(std::max(targetW_, 1)), Hh = float(std::max(targetH_, 1));
                Vec2 px[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
                texturedQuad(composite_, x0 / W, y0 / Hh, x1 / W, y1 / Hh, px, SDL_Color{255, 255, 255, 255},
                             SDL_BLENDMODE_BLEND);
                flush();  // the streaming texture is reused by the next stencil
            }
        }
    }
    releaseTarget(l.mask);
    releaseTarget(l.content);
    // Needed on every path, since the read-back may have left one of the released layers bound.
    bindTarget(currentTarget());
}

// --- screenshots --------------------------------------------------------------------

SDL_Surface* SdlRenderer::captureViewport() {
    // Draws still in the batch would otherwise be missing from the picture. The surface returned
    // is the caller's to free, and null means an empty viewport or a failed allocation or read.
    flush();
    int x, y, w, h;
    lb_.viewport(x, y, w, h);
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_Rect r{x, y, w, h};
    if (SDL_RenderReadPixels(r_, &r, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool SdlRenderer::saveScreenshot(const std::string& file) { return writeScreenshot(*this, file); }

}  // namespace eng::desktop
