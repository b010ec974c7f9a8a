#include "soft_renderer.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <atomic>
#include <type_traits>

#include "engine/log.hpp"
#include "soft_blend.hpp"
#include "soft_pixel.hpp"
#include "triangulate.hpp"

namespace eng::desktop {

namespace {
std::atomic<uint64_t> pictureSerial{0};
}

// A picture's pixels, straight alpha, 0xAARRGGBB, rows top first. Plain
// memory: any soft renderer may draw it, and it may outlive them all. Its
// pixels never change; a picture read again is a new one (a new id).
// A picture of few colours keeps an index a texel into its palette (one byte
// up to 256 colours, two up to 65,536): the same pixels in a half or a
// quarter of the memory, and fewer cache lines to read while drawing.
struct SoftRenderer::Picture : TextureBackend {
    uint64_t id = ++pictureSerial;
    uint64_t lastDrawn = 0;  // the frame that last drew it; 0 none yet
    int w = 0, h = 0;
    bool opaque = false;  // every texel's alpha 255
    int bits = 32;        // per texel: 32 (px), 16 (ix16) or 8 (ix8)
    std::vector<uint32_t> px, pal;
    std::vector<uint16_t> ix16;
    std::vector<uint8_t> ix8;

    uint32_t at(size_t i) const { return bits == 8 ? pal[ix8[i]] : bits == 16 ? pal[ix16[i]] : px[i]; }

    // Where a region's rows hold anything: per row from its top, the columns
    // [first, end) outside of which every texel is clear (first >= end: all
    // clear). Found once per region a draw names, on the thread recording.
    struct Rows {
        int top = 0;
        std::vector<std::pair<uint16_t, uint16_t>> span;
    };
    const Rows* rowsOf(int x0, int y0, int x1, int y1) const;

private:
    mutable std::unordered_map<uint64_t, std::unique_ptr<Rows>> rows_;
};

namespace {

// A region's rows are worth finding when it is big enough that skipping its
// clear texels pays; a picture drawn through ever new regions stops there.
constexpr long kRowsMinTexels = 4096;
constexpr size_t kRowsPerPicture = 512;

}  // namespace

const SoftRenderer::Picture::Rows* SoftRenderer::Picture::rowsOf(int x0, int y0, int x1, int y1) const {
    if (long(x1 - x0) * long(y1 - y0) < kRowsMinTexels || w > 65535 || h > 65535) return nullptr;
    const uint64_t key = uint64_t(uint16_t(x0)) | uint64_t(uint16_t(y0)) << 16 | uint64_t(uint16_t(x1)) << 32 |
                         uint64_t(uint16_t(y1)) << 48;
    auto it = rows_.find(key);
    if (it != rows_.end()) return it->second.get();
    if (rows_.size() >= kRowsPerPicture) return nullptr;
    auto r = std::make_unique<Rows>();
    r->top = y0;
    r->span.resize(size_t(y1 - y0));
    for (int y = y0; y < y1; ++y) {
        int first = x1, end = x0;
        const size_t row = size_t(y) * size_t(w);
        for (int x = x0; x < x1; ++x)
            if (at(row + size_t(x)) >> 24) {
                first = x;
                break;
            }
        for (int x = x1; x > first; --x)
            if (at(row + size_t(x - 1)) >> 24) {
                end = x;
                break;
            }
        r->span[size_t(y - y0)] = {uint16_t(first), uint16_t(std::max(end, first))};
    }
    return rows_.emplace(key, std::move(r)).first->second.get();
}

namespace {
constexpr int kBandRows = 8;
// The pixels of draws' boxes worth waking one more thread for.
constexpr uint64_t kPixelsPerHelper = 64 * 1024;

using Mode = SoftRenderer::Mode;
using Cmd = SoftRenderer::Cmd;

using pixel::blendOver;
using pixel::channel;
using pixel::mul255;
using pixel::pack;

// A picture file's bytes decoded on any thread (the loader's); null when they
// are no picture, so that drawing reads the file and reports it.
std::shared_ptr<TextureBackend> decodeBytes(const std::vector<unsigned char>& bytes);

std::atomic<int> liveRenderers{0};
// Pictures decoded since the last look: their files' and surfaces' memory is free again by now.
std::atomic<int> freshPictures{0};

inline uint32_t argb(Color4B c) {
    return (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
}

// The picture through a palette when it has few colours (see Picture).
void paletteOf(SoftRenderer::Picture& pic) {
    const size_t n = pic.px.size();
    if (n < 4096) return;  // small: the palette would cost what it saves
    // Colour -> index + 1 by open addressing, 0 an empty slot; at most half
    // full, as a picture has no more colours than texels. Sized by the
    // picture: texts are read while the game runs.
    int slotBits = 12;
    while ((size_t(1) << slotBits) < 2 * std::min<size_t>(n, 65536)) ++slotBits;
    const uint32_t mask = (1u << slotBits) - 1;
    std::vector<uint32_t> keys(size_t(1) << slotBits), vals(size_t(1) << slotBits, 0);
    std::vector<uint32_t> pal;
    std::vector<uint16_t> ix(n);
    uint32_t last = 0, lastIx = 0;
    bool haveLast = false;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t c = pic.px[i];
        if (!haveLast || c != last) {
            uint32_t slot = (c * 0x9E3779B1u) >> (32 - slotBits);
            while (vals[slot] && keys[slot] != c) slot = (slot + 1) & mask;
            if (!vals[slot]) {
                if (pal.size() == 65536) return;  // too many colours: kept whole
                keys[slot] = c;
                pal.push_back(c);
                vals[slot] = uint32_t(pal.size());
            }
            last = c;
            lastIx = vals[slot] - 1;
            haveLast = true;
        }
        ix[i] = uint16_t(lastIx);
    }
    if (pal.size() <= 256) {
        pic.ix8.assign(ix.begin(), ix.end());
        pic.bits = 8;
    } else {
        pic.ix16 = std::move(ix);
        pic.bits = 16;
    }
    pic.pal = std::move(pal);
    std::vector<uint32_t>().swap(pic.px);
}

// A picture's own copy of a surface's pixels (converted to ARGB8888 if need
// be); the surface is freed. Null for no surface.
std::shared_ptr<SoftRenderer::Picture> pictureOf(SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Surface* conv =
        s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    std::shared_ptr<SoftRenderer::Picture> pic;
    if (conv) {
        pic = std::make_shared<SoftRenderer::Picture>();
        pic->w = conv->w;
        pic->h = conv->h;
        pic->px.resize(size_t(conv->w) * size_t(conv->h));
        SDL_LockSurface(conv);
        for (int y = 0; y < conv->h; ++y)
            std::memcpy(pic->px.data() + size_t(y) * size_t(conv->w),
                        static_cast<const Uint8*>(conv->pixels) + y * conv->pitch, size_t(conv->w) * 4);
        SDL_UnlockSurface(conv);
        if (conv != s) SDL_FreeSurface(conv);
        pic->opaque = std::all_of(pic->px.begin(), pic->px.end(), [](uint32_t p) { return p >= 0xFF000000u; });
    }
    SDL_FreeSurface(s);
    if (pic) paletteOf(*pic);
    return pic;
}

uint32_t factorOf(BlendFunc::Factor f, uint32_t sc, uint32_t sa, uint32_t dc) {
    switch (f) {
        case BlendFunc::Zero: return 0;
        case BlendFunc::One: return 255;
        case BlendFunc::SrcAlpha: return sa;
        case BlendFunc::OneMinusSrcAlpha: return 255 - sa;
        case BlendFunc::DstColor: return dc;
        case BlendFunc::OneMinusSrcColor: return 255 - sc;
        case BlendFunc::DstAlpha: return 255;  // the frame is opaque
        case BlendFunc::OneMinusDstAlpha: return 0;
        case BlendFunc::SrcColor: return sc;
        case BlendFunc::OneMinusDstColor: return 255 - dc;
    }
    return 255;
}

std::shared_ptr<TextureBackend> decodeBytes(const std::vector<unsigned char>& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    ++freshPictures;
    return s ? pictureOf(s) : nullptr;
}

}  // namespace

struct SoftRenderer::Cmd {
    enum Op : uint8_t { Draw, StencilBegin, StencilContent, StencilEnd } op = Draw;
    Mode mode = Mode::Blend;
    bool textured = false, grey = false, maskAll = false, inverted = false;
    uint8_t tint = 0;  // 0 none, 1 opacity only, 2 colour and opacity
    int limit = 0;     // stencil: mask texels count above this alpha
    BlendFunc custom;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds within the clip, exclusive ends
    int n = 0;
    float A[4]{}, B[4]{}, C[4]{};  // inside where A x + B y + C >= 0 at pixel centres
    float u0 = 0, ux = 0, uy = 0, v0 = 0, vx = 0, vy = 0;
    float fx0 = 0, fy0 = 0, fx1 = 0, fy1 = 0;  // texel clamp
    const Picture* pic = nullptr;
    // Where the region's rows hold anything, for draws to which a clear texel
    // adds nothing; null: every texel drawn.
    const Picture::Rows* rows = nullptr;
    uint32_t color = 0xFFFFFFFFu;
};

namespace {

// The columns [xs, xe) of row centre yc inside every edge. Shared edges of
// two shapes give each pixel to exactly one: left edges include, right edges
// do not, and a horizontal edge belongs to the shape below or above by sign.
inline bool spanOf(const Cmd& c, float yc, int& xs, int& xe) {
    float lo = float(c.x0), hi = float(c.x1) + 0.5f;
    for (int i = 0; i < c.n; ++i) {
        const float a = c.A[i], k = c.B[i] * yc + c.C[i];
        if (a > 0) {
            lo = std::max(lo, -k / a);
        } else if (a < 0) {
            hi = std::min(hi, -k / a);
        } else if (k < 0 || (k == 0 && c.B[i] <= 0)) {
            return false;
        }
    }
    if (!(lo < hi)) return false;
    xs = std::max(c.x0, int(std::ceil(lo - 0.5f)));
    xe = std::min(c.x1, int(std::ceil(hi - 0.5f)));
    return xs < xe;
}

template <Mode M>
__attribute__((always_inline)) inline uint32_t combine(uint32_t d, uint32_t s, uint32_t a, const Cmd& c) {
    if constexpr (M == Mode::Blend) {
        if (a == 255) return s | 0xFF000000u;
        return blendOver(d, s, a);
    } else if constexpr (M == Mode::Add) {
        return pixel::addOver(d, s, a);
    } else if constexpr (M == Mode::Copy) {
        return s | 0xFF000000u;
    } else if constexpr (M == Mode::Mod) {
        return pack(mul255(channel(d, 16), channel(s, 16)), mul255(channel(d, 8), channel(s, 8)),
                    mul255(channel(d, 0), channel(s, 0)));
    } else if constexpr (M == Mode::Mul) {
        auto ch = [&](int sh) {
            uint32_t dc = channel(d, sh), sc = channel(s, sh);
            return std::min(255u, mul255(sc, dc) + mul255(dc, 255 - a));
        };
        return pack(ch(16), ch(8), ch(0));
    } else {
        auto ch = [&](int sh) {
            uint32_t dc = channel(d, sh), sc = channel(s, sh);
            uint32_t v = mul255(sc, factorOf(c.custom.src, sc, a, dc)) + mul255(dc, factorOf(c.custom.dst, sc, a, dc));
            return std::min(255u, v);
        };
        return pack(ch(16), ch(8), ch(0));
    }
}

// One texel through grey, tint and opacity onto the frame.
template <Mode M, int T, bool G>
__attribute__((always_inline)) inline void shade(uint32_t& d, uint32_t s, const Cmd& c) {
    uint32_t a = s >> 24;
    if constexpr (G) s = greyPixel(s);
    if constexpr (T >= 1) a = mul255(a, c.color >> 24);
    if constexpr (T == 2)
        s = (mul255(channel(s, 16), channel(c.color, 16)) << 16) | (mul255(channel(s, 8), channel(c.color, 8)) << 8) |
            mul255(channel(s, 0), channel(c.color, 0));
    if constexpr (M != Mode::Copy && M != Mode::Mod && M != Mode::Mul)
        if (a == 0) return;
    d = combine<M>(d, s, a, c);
}

// A row of texels fetched for an upright draw: the rows below it that read
// the same picture row over the same columns (a picture drawn larger than it
// is) blend the same texels, so they are fetched once.
struct RowTexels {
    const Cmd* cmd = nullptr;
    size_t v = 0;
    int xs = 0, xe = 0;  // the span asked for
    int x = 0;           // where its texels start (the clear ends skipped)
    std::vector<uint32_t> px;
};

// What a band's spans draw with: the blend kernels, and the band's own row of texels.
struct SpanCtx {
    const blend::Kernels& k;
    RowTexels& row;
    int cx0, cx1;  // the columns drawn: a span's pixels outside are left alone
};

using SpanFn = void (*)(const Cmd&, uint32_t*, const uint8_t*, int, int, float, SpanCtx&);

// Texel coordinates in 32.32 fixed point: stepping a span adds, and the error
// over a whole row stays far below a texel.
inline int64_t fixed(float v) { return int64_t(double(v) * 4294967296.0); }

// A picture's texels as stored: whole, or indexes into its palette.
struct Whole {
    const uint32_t* px;
    __attribute__((always_inline)) uint32_t operator[](size_t i) const { return px[i]; }
};
template <class Ix>
struct Indexed {
    const Ix* ix;
    const uint32_t* pal;
    __attribute__((always_inline)) uint32_t operator[](size_t i) const { return pal[ix[i]]; }
};

// n texels of picture row `row` from column U >> 32 on, stepping dU. A call
// of its own, so that the loop keeps its values in registers.
template <class Src>
__attribute__((noinline)) void fetchRow(const Src& px, size_t row, int64_t U, int64_t dU,
                                                    uint32_t* __restrict out, int n) {
    if constexpr (std::is_same_v<Src, Whole>) {
        const uint32_t* __restrict t = px.px + row;
        for (int k = 0; k < n; ++k, U += dU) out[k] = t[size_t(U >> 32)];
    } else {
        const auto* __restrict ix = px.ix + row;
        const uint32_t* __restrict pal = px.pal;
        for (int k = 0; k < n; ++k, U += dU) out[k] = pal[ix[size_t(U >> 32)]];
    }
}

inline int64_t ceilDiv(int64_t a, int64_t b) { return a > 0 ? (a + b - 1) / b : -((-a) / b); }

// Narrows the span [xs, xe), whose texel column at xs is U >> 32 and steps by
// dU, to the pixels whose column lies in [lo, hi); false when none does.
inline bool narrowTo(int64_t& U, int64_t dU, int& xs, int& xe, int lo, int hi) {
    const int64_t L = int64_t(lo) << 32, H = int64_t(hi) << 32;
    int64_t k0 = 0, k1 = xe - xs;  // the pixels k of the span with L <= U + k dU < H
    if (dU > 0) {
        if (U < L) k0 = ceilDiv(L - U, dU);
        k1 = std::min(k1, ceilDiv(H - U, dU));
    } else if (dU < 0) {
        if (U >= H) k0 = (U - H) / -dU + 1;
        k1 = std::min(k1, U >= L ? (U - L) / -dU + 1 : 0);
    } else if (U < L || U >= H) {
        return false;
    }
    if (k0 >= k1) return false;
    U += dU * k0;
    xe = xs + int(k1);
    xs += int(k0);
    return true;
}

// Walks a span's texels: `run(x, texels, n)` for consecutive pieces of the
// span. Texels come straight from the picture where one picture row is
// read one texel a pixel, else through a small buffer. An upright draw that
// clear texels leave alone skips the ends of each row where its region is clear.
template <class Src, class Run>
__attribute__((always_inline)) inline void texelsOf(const Cmd& c, const Src px, int xs, int xe, float yc, RowTexels& rt,
                                                    int cx0, int cx1, Run run) {
    const size_t pw = size_t(c.pic->w);
    const int spanXs = xs, spanXe = xe;
    const float xc = float(xs) + 0.5f;
    const float ub = c.u0 + c.ux * xc + c.uy * yc, vb = c.v0 + c.vx * xc + c.vy * yc;
    const float last = float(xe - 1 - xs);
    const float ue = ub + c.ux * last, ve = vb + c.vx * last;
    auto inside = [](float a, float lo, float hi) { return a >= lo && a <= hi; };
    // The texel the stepping reaches at the last pixel: the float ends above
    // may round inside while the fixed-point sum ends a hair outside.
    auto steps = [&](int64_t v, int64_t dv, float lo, float hi) {
        const int64_t e = (v + dv * int64_t(xe - 1 - xs)) >> 32;
        return e >= int64_t(lo) && e <= int64_t(hi);
    };
    constexpr int kChunk = 64;
    uint32_t buf[kChunk];
    // A span whose ends sample inside the picture samples inside all along.
    if (inside(ub, c.fx0, c.fx1) && inside(ue, c.fx0, c.fx1) && inside(vb, c.fy0, c.fy1) &&
        inside(ve, c.fy0, c.fy1)) {
        int64_t U = fixed(ub);
        const int64_t dU = fixed(c.ux);
        int64_t V = fixed(vb);
        const int64_t dV = fixed(c.vx);
        if (steps(U, dU, c.fx0, c.fx1) && steps(V, dV, c.fy0, c.fy1)) {
            // Stepped from the span's own start, so each pixel reads the texel it reads unclipped.
            if (xs < cx0) {
                U += dU * int64_t(cx0 - xs);
                V += dV * int64_t(cx0 - xs);
                xs = cx0;
            }
            xe = std::min(xe, cx1);
            if (c.vx == 0) {
                const size_t v = size_t(vb);
                // Without shear the columns depend on the span alone: the row fetched last may serve.
                const bool reuse = c.uy == 0 && rt.cmd == &c && rt.v == v && rt.xs == spanXs && rt.xe == spanXe;
                if (reuse) {
                    run(rt.x, rt.px.data(), int(rt.px.size()));
                    return;
                }
                if (c.rows) {
                    const auto [first, end] = c.rows->span[v - size_t(c.rows->top)];
                    if (!narrowTo(U, dU, xs, xe, first, end)) return;
                }
                const size_t trow = v * pw;
                if constexpr (std::is_same_v<Src, Whole>) {
                    if (dU == int64_t(1) << 32) {
                        run(xs, px.px + trow + size_t(U >> 32), xe - xs);
                        return;
                    }
                }
                if (c.uy == 0 && xe - xs <= int(rt.px.capacity())) {
                    rt.px.resize(size_t(xe - xs));
                    fetchRow(px, trow, U, dU, rt.px.data(), xe - xs);
                    rt.cmd = &c;
                    rt.v = v;
                    rt.xs = spanXs;
                    rt.xe = spanXe;
                    rt.x = xs;
                    run(xs, rt.px.data(), xe - xs);
                    return;
                }
                for (int x = xs; x < xe; x += kChunk) {
                    const int n = std::min(kChunk, xe - x);
                    fetchRow(px, trow, U, dU, buf, n);
                    U += dU * n;
                    run(x, buf, n);
                }
                return;
            }
            for (int x = xs; x < xe; x += kChunk) {
                const int n = std::min(kChunk, xe - x);
                for (int k = 0; k < n; ++k, U += dU, V += dV) buf[k] = px[size_t(V >> 32) * pw + size_t(U >> 32)];
                run(x, buf, n);
            }
            return;
        }
    }
    for (int x = std::max(xs, cx0), end = std::min(xe, cx1); x < end; x += kChunk) {
        const int n = std::min(kChunk, end - x);
        for (int k = 0; k < n; ++k) {
            const float i = float(x + k - xs);
            const int iu = int(std::clamp(ub + c.ux * i, c.fx0, c.fx1));
            const int iv = int(std::clamp(vb + c.vx * i, c.fy0, c.fy1));
            buf[k] = px[size_t(iv) * pw + size_t(iu)];
        }
        run(x, buf, n);
    }
}

template <class Run>
__attribute__((always_inline)) inline void texels(const Cmd& c, int xs, int xe, float yc, RowTexels& rt, int cx0, int cx1,
                                                  Run run) {
    const SoftRenderer::Picture& p = *c.pic;
    switch (p.bits) {
        case 8: return texelsOf(c, Indexed<uint8_t>{p.ix8.data(), p.pal.data()}, xs, xe, yc, rt, cx0, cx1, run);
        case 16: return texelsOf(c, Indexed<uint16_t>{p.ix16.data(), p.pal.data()}, xs, xe, yc, rt, cx0, cx1, run);
        default: return texelsOf(c, Whole{p.px.data()}, xs, xe, yc, rt, cx0, cx1, run);
    }
}

// The blend modes without a vector kernel, one texel at a time.
template <Mode M, int T, bool G, bool S>
void texSpan(const Cmd& c, uint32_t* row, const uint8_t* gate, int xs, int xe, float yc, SpanCtx& ctx) {
    texels(c, xs, xe, yc, ctx.row, ctx.cx0, ctx.cx1, [&](int x0, const uint32_t* t, int n) {
        for (int k = 0; k < n; ++k) {
            if constexpr (S)
                if (!gate[x0 + k]) continue;
            shade<M, T, G>(row[x0 + k], t[k], c);
        }
    });
}

// Over, copy and add through the vector kernels; an opaque picture copied
// one texel a pixel is a plain copy.
template <int Op, int T, bool S>
void vecTexSpan(const Cmd& c, uint32_t* row, const uint8_t* gate, int xs, int xe, float yc,
                SpanCtx& ctx) {
    const blend::RunFn fn = ctx.k.run[Op][T][S];
    texels(c, xs, xe, yc, ctx.row, ctx.cx0, ctx.cx1, [&](int x0, const uint32_t* t, int n) {
        if (Op == blend::Copy && T == 0 && !S && (c.pic->opaque || c.pic->w == 0)) {
            std::memcpy(row + x0, t, size_t(n) * 4);
            return;
        }
        fn(row + x0, t, S ? gate + x0 : nullptr, n, c.color);
    });
}

template <Mode M, bool S>
void solidSpan(const Cmd& c, uint32_t* row, const uint8_t* gate, int xs, int xe, float, SpanCtx& ctx) {
    const blend::Kernels& k = ctx.k;
    xs = std::max(xs, ctx.cx0);
    xe = std::min(xe, ctx.cx1);
    const uint32_t s = c.color, a = s >> 24;
    if (!S && (M == Mode::Copy || a == 255)) {
        std::fill(row + xs, row + xe, s | 0xFF000000u);
        return;
    }
    if (a == 0 && M == Mode::Blend) return;
    constexpr int kChunk = 64;
    uint32_t src[kChunk];
    std::fill(src, src + kChunk, s);
    const blend::RunFn fn = k.run[M == Mode::Copy ? blend::Copy : blend::Over][0][S];
    for (int x = xs; x < xe; x += kChunk) fn(row + x, src, S ? gate + x : nullptr, std::min(kChunk, xe - x), s);
}

template <Mode M, int T, bool G>
constexpr SpanFn texFor(bool stencil) {
    if constexpr (M == Mode::Blend || M == Mode::Copy || M == Mode::Add) {
        constexpr int op = M == Mode::Blend ? blend::Over : M == Mode::Copy ? blend::Copy : blend::Add;
        constexpr int t = G ? 3 : T;
        return stencil ? &vecTexSpan<op, t, true> : &vecTexSpan<op, t, false>;
    }
    return stencil ? &texSpan<M, T, G, true> : &texSpan<M, T, G, false>;
}

template <Mode M>
SpanFn texByTint(int tint, bool grey, bool stencil) {
    if (grey) return texFor<M, 0, true>(stencil);
    switch (tint) {
        case 0: return texFor<M, 0, false>(stencil);
        case 1: return texFor<M, 1, false>(stencil);
        default: return texFor<M, 2, false>(stencil);
    }
}

SpanFn spanFor(const Cmd& c, bool stencil) {
    if (!c.textured) {
        switch (c.mode) {
            case Mode::Copy: return stencil ? &solidSpan<Mode::Copy, true> : &solidSpan<Mode::Copy, false>;
            default: return stencil ? &solidSpan<Mode::Blend, true> : &solidSpan<Mode::Blend, false>;
        }
    }
    switch (c.mode) {
        case Mode::Blend: return texByTint<Mode::Blend>(c.tint, c.grey, stencil);
        case Mode::Add: return texByTint<Mode::Add>(c.tint, c.grey, stencil);
        case Mode::Copy: return texByTint<Mode::Copy>(c.tint, c.grey, stencil);
        case Mode::Mod: return texByTint<Mode::Mod>(c.tint, c.grey, stencil);
        case Mode::Mul: return texByTint<Mode::Mul>(c.tint, c.grey, stencil);
        case Mode::Custom: return texByTint<Mode::Custom>(c.tint, c.grey, stencil);
    }
    return texByTint<Mode::Blend>(c.tint, c.grey, stencil);
}

// A draw's fingerprint: everything that decides the pixels it gives.
struct Hasher {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    void add(uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
    }
    void add(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        add(uint64_t(u));
    }
};

uint64_t fingerprint(const Cmd& c) {
    Hasher k;
    k.add(uint64_t(c.op) | uint64_t(c.mode) << 8 | uint64_t(c.textured) << 16 | uint64_t(c.grey) << 17 |
          uint64_t(c.maskAll) << 18 | uint64_t(c.inverted) << 19 | uint64_t(c.tint) << 20 |
          uint64_t(c.custom.src) << 24 | uint64_t(c.custom.dst) << 32 | uint64_t(uint32_t(c.limit)) << 40);
    if (c.op != Cmd::Draw) return k.h;
    k.add(uint64_t(uint32_t(c.x0)) | uint64_t(uint32_t(c.x1)) << 32);
    k.add(uint64_t(uint32_t(c.y0)) | uint64_t(uint32_t(c.y1)) << 32);
    k.add(uint64_t(c.color) | uint64_t(c.n) << 32);
    for (int i = 0; i < c.n; ++i) {
        k.add(c.A[i]);
        k.add(c.B[i]);
        k.add(c.C[i]);
    }
    if (c.textured) {
        for (float f : {c.u0, c.ux, c.uy, c.v0, c.vx, c.vy, c.fx0, c.fy0, c.fx1, c.fy1}) k.add(f);
        k.add(c.pic->id);
    }
    return k.h;
}

// A stencil's mask: where the draw covers (and the stencils around it pass).
void maskSpan(const Cmd& c, uint8_t* mask, const uint8_t* gate, int xs, int xe, float yc, bool maskAll, int limit,
              int cx0, int cx1) {
    const bool test = c.textured && !maskAll;
    const float xc = float(xs) + 0.5f;
    const float ub = c.u0 + c.ux * xc + c.uy * yc, vb = c.v0 + c.vx * xc + c.vy * yc;
    for (int x = std::max(xs, cx0), end = std::min(xe, cx1); x < end; ++x) {
        if (gate && !gate[x]) continue;
        if (test) {
            const float i = float(x - xs);
            const int iu = int(std::clamp(ub + c.ux * i, c.fx0, c.fx1));
            const int iv = int(std::clamp(vb + c.vx * i, c.fy0, c.fy1));
            if (int(c.pic->at(size_t(iv) * size_t(c.pic->w) + size_t(iu)) >> 24) <= limit) continue;
        }
        mask[x] = 1;
    }
}

}  // namespace

struct SoftRenderer::Band {
    int y0 = 0, y1 = 0;
    std::vector<uint32_t> cmds;
    // Every draw given to the band since the frame started, and those its
    // pixels show: each one's fingerprint and columns. Equal, the band needs
    // no drawing; else only the columns of the draws that differ.
    struct Mark {
        uint64_t h;
        int x0, x1;
    };
    std::vector<Mark> marks, shown;
    int cx0 = 0, cx1 = 0;  // the columns this flush draws
    struct Level {
        std::vector<uint8_t> buf;  // mask, then (content phase) where content shows
        bool content = false, inverted = false, maskAll = false;
        int limit = 0;
    };
    std::vector<Level> levels;
    int depth = 0;
    RowTexels texels;
    uint64_t cost = 0;  // this flush: the pixels its draws' boxes cover in it

    uint8_t* levelRow(int level, int y, int w) { return levels[size_t(level)].buf.data() + size_t(y - y0) * size_t(w); }
    void reset() {
        for (int i = 0; i < depth; ++i) std::fill(levels[size_t(i)].buf.begin(), levels[size_t(i)].buf.end(), 0);
        depth = 0;
    }
};

SoftRenderer::Mode SoftRenderer::modeFor(BlendFunc b) {
    using F = BlendFunc;
    // Textures hold straight (not premultiplied) alpha, so both alpha forms
    // look the same here.
    if (b.dst == F::OneMinusSrcAlpha && (b.src == F::SrcAlpha || b.src == F::One)) return Mode::Blend;
    if (b.dst == F::One && (b.src == F::SrcAlpha || b.src == F::One)) return Mode::Add;
    if (b.src == F::One && b.dst == F::Zero) return Mode::Copy;
    if ((b.src == F::DstColor && b.dst == F::Zero) || (b.src == F::Zero && b.dst == F::SrcColor)) return Mode::Mod;
    if (b.src == F::DstColor && b.dst == F::OneMinusSrcAlpha) return Mode::Mul;
    return Mode::Custom;
}

SoftRenderer::SoftRenderer(Size design, AssetResolver assets, int threads)
    : design_(design), assets_(assets), fonts_(assets), kernels_(&blend::kernels()) {
    if (TTF_Init() != 0) notice(strfmt("desktop: text drawing unavailable: %s", TTF_GetError()));
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (threads <= 0) threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { workerLoop(); });
#ifdef __GLIBC__
    // Pictures (and the surfaces and files they are read from) are large and
    // come and go: each in a mapping of its own, so one freed goes back to the
    // system at once instead of leaving a hole in the heap that counts as
    // resident. Fixed, the threshold no longer climbs to the size of the
    // last large block freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    // Pictures may now be decoded by the loader thread, ready for these frames.
    ++liveRenderers;
    setPictureDecoder(&decodeBytes);
    setOutputSize(int(design.width), int(design.height));
    frameStart();
}

SoftRenderer::~SoftRenderer() {
    {
        std::lock_guard<std::mutex> l(mu_);
        quit_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
    if (--liveRenderers == 0 && pictureDecoder() == &decodeBytes) setPictureDecoder(nullptr);
    texts_.clear();
    fonts_.clear();
    TTF_Quit();
}

void SoftRenderer::setOutputSize(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    // The target holds only its own size: another one is drawn into a frame of ours.
    if (nextTarget_ && (w != nextW_ || h != nextH_)) nextTarget_ = nullptr;
    nextW_ = w;
    nextH_ = h;
}

void SoftRenderer::setTarget(uint32_t* pixels, int w, int h, int pitch) {
    nextTarget_ = pixels && w > 0 && h > 0 && pitch >= w ? pixels : nullptr;
    if (!nextTarget_) return;
    nextW_ = w;
    nextH_ = h;
    nextPitch_ = pitch;
}

// --- frame --------------------------------------------------------------------

void SoftRenderer::frameStart(Color4B clear) {
    ++frameNo_;
    cmds_.clear();
    keep_.clear();
    clips_.clear();
    clipRects_.clear();
    stencilPhases_.clear();
    drawn_ = false;
    const bool resized = nextW_ != outW_ || nextH_ != outH_ || bands_.empty();
    outW_ = nextW_;
    outH_ = nextH_;
    if (nextTarget_) {
        frame_.clear();
        frame_.shrink_to_fit();
        fb_ = nextTarget_;
        fbPitch_ = size_t(nextPitch_);
    } else {
        if (frame_.size() != size_t(outW_) * size_t(outH_)) frame_.assign(size_t(outW_) * size_t(outH_), 0xFF000000u);
        fb_ = frame_.data();
        fbPitch_ = size_t(outW_);
    }
    if (resized) {
        bands_.clear();
        for (int y = 0; y < outH_; y += kBandRows) {
            auto b = std::make_unique<Band>();
            b->y0 = y;
            b->y1 = std::min(outH_, y + kBandRows);
            bands_.push_back(std::move(b));
        }
    }
    // Pixels that are not the ones drawn last time are all drawn again.
    if (resized || fb_ != shownFb_ || fbPitch_ != shownPitch_ || kernels_ != shownKernels_) redrawAll_ = true;
    shownFb_ = fb_;
    shownPitch_ = fbPitch_;
    shownKernels_ = kernels_;
    for (auto& b : bands_) {
        b->reset();
        b->marks.clear();
    }
    changed_.clear();
    lb_ = Letterbox::fit(design_, outW_, outH_);
    int x, y, w, h;
    lb_.viewport(x, y, w, h);
    clipRects_.push_back(SDL_Rect{x, y, w, h});
    bool bars = x > 0 || y > 0 || w < outW_ || h < outH_;
    // The whole output (bars black), then the design area in the clear colour.
    Cmd all;
    all.mode = Mode::Copy;
    all.color = 0xFF000000u;
    all.x1 = outW_;
    all.y1 = outH_;
    if (bars) cmds_.push_back(all);
    Cmd area = all;
    area.x0 = std::max(x, 0);
    area.y0 = std::max(y, 0);
    area.x1 = std::min(x + w, outW_);
    area.y1 = std::min(y + h, outH_);
    area.color = argb(clear) | 0xFF000000u;
    cmds_.push_back(area);
    evictTexts();
    if (frameNo_ % 64 == 0) releasePictures();
}

void SoftRenderer::releasePictures() {
    bool freed = false;
    for (size_t i = 0; i < held_.size();) {
        TexturePtr t = held_[i].lock();
        auto* p = t ? dynamic_cast<Picture*>(t->backendData.get()) : nullptr;
        // Held by the cache alone (and here) no node can draw it without asking for it again.
        const bool alone = t.use_count() <= 2;
        const int64_t idle = int64_t(frameNo_) - int64_t(p ? p->lastDrawn : 0);  // another renderer's frame: not idle
        if (p && idle <= int64_t(alone ? kAloneFrames : kUndrawnFrames)) {
            ++i;
            continue;
        }
        if (p) {
            t->backendData.reset();  // read again if it is drawn again
            freed = true;
        }
        held_[i] = std::move(held_.back());
        held_.pop_back();
    }
#ifdef __GLIBC__
    // The pixels, and what reading pictures took in passing, back to the system.
    if (freed || freshPictures.exchange(0) > 0) malloc_trim(0);
#endif
}

void SoftRenderer::beginFrame(Color4B clear) {
    if (drawn_ || cmds_.empty()) return;  // drawing has begun: too late to clear
    cmds_.back().color = argb(clear) | 0xFF000000u;
}

void SoftRenderer::record(Cmd&& c) {
    drawn_ = true;
    cmds_.push_back(std::move(c));
}

void SoftRenderer::flush() {
    if (cmds_.empty()) return;
    for (auto& b : bands_) {
        b->cmds.clear();
        b->cost = 0;
    }
    const int W = outW_;
    auto give = [](Band& b, uint32_t i, uint64_t h, int x0, int x1) {
        b.cmds.push_back(i);
        b.marks.push_back({h, x0, x1});
    };
    for (size_t i = 0; i < cmds_.size(); ++i) {
        const Cmd& c = cmds_[i];
        if (c.op != Cmd::Draw) {
            const uint64_t h = fingerprint(c);
            for (auto& b : bands_) give(*b, uint32_t(i), h, 0, W);
            continue;
        }
        if (c.y1 <= c.y0 || c.x1 <= c.x0) continue;
        const uint64_t h = fingerprint(c);
        const int first = c.y0 / kBandRows, last = std::min(int(bands_.size()) - 1, (c.y1 - 1) / kBandRows);
        for (int k = first; k <= last; ++k) {
            Band& b = *bands_[size_t(k)];
            give(b, uint32_t(i), h, c.x0, c.x1);
            b.cost += uint64_t(c.x1 - c.x0) * uint64_t(std::min(c.y1, b.y1) - std::max(c.y0, b.y0));
        }
    }
    // Only the bands whose draws differ from those their pixels show. A band
    // whose draws match those it shows one for one is drawn only over the
    // columns of the ones that differ: elsewhere the same draws give the same
    // pixels. (A later flush of the frame adds draws, so it draws what it
    // adds over what the band shows.)
    todo_.clear();
    auto same = [](const Band::Mark& a, const Band::Mark& b) { return a.h == b.h; };
    for (auto& b : bands_) {
        const bool still = b->marks.size() == b->shown.size();
        if (!redrawAll_ && still && std::equal(b->marks.begin(), b->marks.end(), b->shown.begin(), same)) continue;
        b->cx0 = 0;
        b->cx1 = W;
        if (!redrawAll_ && still && shortcuts_) {
            int lo = W, hi = 0;
            for (size_t i = 0; i < b->marks.size(); ++i) {
                const Band::Mark &m = b->marks[i], &o = b->shown[i];
                if (m.h == o.h) continue;
                lo = std::min({lo, m.x0, o.x0});
                hi = std::max({hi, m.x1, o.x1});
            }
            b->cx0 = std::clamp(lo, 0, W);
            b->cx1 = std::clamp(hi, b->cx0, W);
            b->cost = b->cost * uint64_t(b->cx1 - b->cx0) / uint64_t(std::max(W, 1));
        }
        b->shown = b->marks;
        if (b->cx0 >= b->cx1) continue;
        todo_.push_back(b.get());
        if (!changed_.empty() && changed_.back().second == b->y0) changed_.back().second = b->y1;
        else changed_.emplace_back(b->y0, b->y1);
    }
    redrawAll_ = false;
    bandsDrawn_ = int(todo_.size());
    // The costliest bands first, so that no thread starts a heavy one last while the others wait.
    std::stable_sort(todo_.begin(), todo_.end(), [](const Band* a, const Band* b) { return a->cost > b->cost; });
    nextBand_.store(0);
    // As many helpers as the work is worth: waking a thread costs more than a few small bands.
    uint64_t cost = 0;
    for (const Band* b : todo_) cost += b->cost;
    const int helpers = int(std::min<uint64_t>({uint64_t(workers_.size()), todo_.empty() ? 0 : todo_.size() - 1,
                                                cost / kPixelsPerHelper}));
    if (helpers > 0) {
        {
            std::lock_guard<std::mutex> l(mu_);
            ++job_;
            slots_ = busy_ = helpers;
        }
        for (int i = 0; i < helpers; ++i) wake_.notify_one();
    }
    for (int i; (i = nextBand_.fetch_add(1)) < int(todo_.size());) rasterBand(*todo_[size_t(i)]);
    if (helpers > 0) {
        // Helpers not yet awake when the bands ran out are not waited for.
        std::unique_lock<std::mutex> l(mu_);
        busy_ -= slots_;
        slots_ = 0;
        doneCv_.wait(l, [this] { return busy_ == 0; });
    }
    cmds_.clear();
    keep_.clear();
}

void SoftRenderer::workerLoop() {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> l(mu_);
            wake_.wait(l, [&] { return quit_ || (job_ != seen && slots_ > 0); });
            if (quit_) return;
            seen = job_;
            --slots_;
        }
        for (int i; (i = nextBand_.fetch_add(1)) < int(todo_.size());) rasterBand(*todo_[size_t(i)]);
        std::lock_guard<std::mutex> l(mu_);
        if (--busy_ == 0) doneCv_.notify_one();
    }
}

void SoftRenderer::rasterBand(Band& b) {
    const int W = outW_;
    const size_t bandPx = size_t(W) * size_t(b.y1 - b.y0);
    b.texels.cmd = nullptr;
    if (b.texels.px.capacity() < size_t(W)) b.texels.px.reserve(size_t(W));
    RowTexels none;  // no room: every row fetched
    SpanCtx ctx{*kernels_, shortcuts_ ? b.texels : none, b.cx0, b.cx1};
    // What a draw outside every stencil writes over all the band draws hides
    // all that comes before it: the band starts there.
    size_t from = 0;
    for (size_t i = 0, depth = 0; shortcuts_ && i < b.cmds.size(); ++i) {
        const Cmd& c = cmds_[b.cmds[i]];
        if (c.op == Cmd::StencilBegin) ++depth;
        if (c.op == Cmd::StencilEnd && depth > 0) --depth;
        if (c.op != Cmd::Draw || depth > 0 || c.x0 > b.cx0 || c.x1 < b.cx1 || c.y0 > b.y0 || c.y1 < b.y1) continue;
        const bool overwrites = c.mode == Mode::Copy || (!c.textured && c.mode == Mode::Blend && c.color >> 24 == 255);
        int xs, xe, xs2, xe2;
        if (overwrites && spanOf(c, float(b.y0) + 0.5f, xs, xe) && spanOf(c, float(b.y1 - 1) + 0.5f, xs2, xe2) &&
            xs <= b.cx0 && xe >= b.cx1 && xs2 <= b.cx0 && xe2 >= b.cx1)
            from = i;
    }
    for (size_t i = from; i < b.cmds.size(); ++i) {
        const Cmd& c = cmds_[b.cmds[i]];
        switch (c.op) {
            case Cmd::StencilBegin: {
                if (int(b.levels.size()) <= b.depth) b.levels.emplace_back();
                auto& l = b.levels[size_t(b.depth)];
                if (l.buf.size() != bandPx) l.buf.assign(bandPx, 0);
                l.content = false;
                l.inverted = c.inverted;
                l.maskAll = c.maskAll;
                l.limit = c.limit;
                ++b.depth;
                continue;
            }
            case Cmd::StencilContent: {
                if (b.depth == 0) continue;
                auto& l = b.levels[size_t(b.depth - 1)];
                if (l.content) continue;
                l.content = true;
                const uint8_t* outer = b.depth > 1 ? b.levels[size_t(b.depth - 2)].buf.data() : nullptr;
                const uint8_t flip = l.inverted ? 1 : 0;
                for (size_t i = 0; i < bandPx; ++i) l.buf[i] = uint8_t((l.buf[i] ^ flip) & (outer ? outer[i] : 1));
                continue;
            }
            case Cmd::StencilEnd: {
                if (b.depth == 0) continue;
                --b.depth;
                auto& l = b.levels[size_t(b.depth)];
                std::fill(l.buf.begin(), l.buf.end(), 0);
                continue;
            }
            case Cmd::Draw: break;
        }
        const int ya = std::max(c.y0, b.y0), yb = std::min(c.y1, b.y1);
        if (ya >= yb) continue;
        Band::Level* top = b.depth ? &b.levels[size_t(b.depth - 1)] : nullptr;
        if (top && !top->content) {
            for (int y = ya; y < yb; ++y) {
                int xs, xe;
                const float yc = float(y) + 0.5f;
                if (!spanOf(c, yc, xs, xe) || xe <= b.cx0 || xs >= b.cx1) continue;
                const uint8_t* gate = b.depth > 1 ? b.levelRow(b.depth - 2, y, W) : nullptr;
                maskSpan(c, b.levelRow(b.depth - 1, y, W), gate, xs, xe, yc, top->maskAll, top->limit, b.cx0, b.cx1);
            }
            continue;
        }
        const SpanFn fn = spanFor(c, top != nullptr);
        for (int y = ya; y < yb; ++y) {
            int xs, xe;
            const float yc = float(y) + 0.5f;
            if (!spanOf(c, yc, xs, xe) || xe <= b.cx0 || xs >= b.cx1) continue;
            fn(c, fb_ + size_t(y) * fbPitch_, top ? b.levelRow(b.depth - 1, y, W) : nullptr, xs, xe, yc, ctx);
        }
    }
}

// --- shapes -------------------------------------------------------------------

void SoftRenderer::addConvex(const Vec2* px, int n, Cmd& c) {
    float area = 0;
    float minx = px[0].x, maxx = minx, miny = px[0].y, maxy = miny;
    for (int i = 0; i < n; ++i) {
        const Vec2 p = px[i], q = px[(i + 1) % n];
        area += p.x * q.y - q.x * p.y;
        minx = std::min(minx, p.x);
        maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y);
        maxy = std::max(maxy, p.y);
    }
    if (!(std::abs(area) > 1e-6f) || !std::isfinite(area)) return;
    const float sign = area > 0 ? 1.0f : -1.0f;
    c.n = n;
    for (int i = 0; i < n; ++i) {
        const Vec2 p = px[i], q = px[(i + 1) % n];
        c.A[i] = sign * (p.y - q.y);
        c.B[i] = sign * (q.x - p.x);
        c.C[i] = sign * (p.x * q.y - q.x * p.y);
    }
    const SDL_Rect& clip = clipRects_[clips_.empty() ? 0 : size_t(clips_.back())];
    const float big = 1e6f;
    c.x0 = std::max(clip.x, int(std::floor(std::clamp(minx, -big, big))));
    c.y0 = std::max(clip.y, int(std::floor(std::clamp(miny, -big, big))));
    c.x1 = std::min(clip.x + clip.w, int(std::ceil(std::clamp(maxx, -big, big))));
    c.y1 = std::min(clip.y + clip.h, int(std::ceil(std::clamp(maxy, -big, big))));
    c.x0 = std::max(c.x0, 0);
    c.y0 = std::max(c.y0, 0);
    c.x1 = std::min(c.x1, outW_);
    c.y1 = std::min(c.y1, outH_);
    if (c.x0 >= c.x1 || c.y0 >= c.y1) return;
    record(std::move(c));
}

void SoftRenderer::solidConvex(const Vec2* px, int n, Color4B color) {
    Cmd c;
    c.mode = Mode::Blend;
    c.color = argb(color);
    if (color.a == 0 && !maskPhase()) return;
    addConvex(px, n, c);
}

void SoftRenderer::lineQuad(Vec2 a, Vec2 b, float widthPx, Color4B c) {
    Vec2 q[4];
    if (lineCorners(a, b, widthPx, q)) solidConvex(q, 4, c);
}

void SoftRenderer::drawPolygon(const std::vector<Vec2>& points, Color4B fill, float borderWidth, Color4B border) {
    if (points.size() < 2) return;
    if (maskPhase()) fill = border = Color4B{255, 255, 255, 255};  // a mask counts what it covers
    std::vector<Vec2> px(points.size());
    for (size_t i = 0; i < points.size(); ++i) px[i] = lb_.toPixel(points[i]);
    if (fill.a > 0 && points.size() >= 3) {
        std::vector<int> tri = triangulate(points);
        for (size_t i = 0; i + 2 < tri.size(); i += 3) {
            Vec2 t[3] = {px[size_t(tri[i])], px[size_t(tri[i + 1])], px[size_t(tri[i + 2])]};
            solidConvex(t, 3, fill);
        }
    }
    if (borderWidth > 0 && border.a > 0) {
        for (size_t i = 0; i < px.size(); ++i) {
            if (px.size() == 2 && i == 1) break;
            lineQuad(px[i], px[(i + 1) % px.size()], borderWidth * lb_.scale, border);
        }
    }
}

void SoftRenderer::drawLine(Vec2 a, Vec2 b, Color4B color, float width) {
    if (maskPhase()) color = Color4B{255, 255, 255, 255};
    lineQuad(lb_.toPixel(a), lb_.toPixel(b), width * lb_.scale, color);
}

// --- textures -------------------------------------------------------------------

SoftRenderer::Picture* SoftRenderer::picture(const TexturePtr& tex) {
    if (auto* p = dynamic_cast<Picture*>(tex->backendData.get())) return p;
    std::shared_ptr<Picture> pic = pictureOf(texturePicture(*tex, assets_, fonts_));
    ++freshPictures;
    if (!pic) pic = std::make_shared<Picture>();  // out of memory: draws nothing
    tex->backendData = pic;
    return pic.get();
}

void SoftRenderer::texturedQuad(const Picture* pic, const Vec2 px[4], const Vec2 texel[4], Color4B tint, Mode mode,
                                BlendFunc custom, bool grey, bool maskAll) {
    if (!pic || pic->w <= 0 || pic->h <= 0) return;
    Cmd c;
    c.textured = true;
    c.pic = pic;
    c.mode = mode;
    c.custom = custom;
    c.grey = grey;
    c.maskAll = maskAll;
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
    c.tint = grey ? 0 : !white ? 2 : tint.a != 255 ? 1 : 0;
    c.color = argb(tint);
    if (c.tint >= 1 && tint.a == 0 && (mode == Mode::Blend || mode == Mode::Add) && !maskPhase()) return;
    // Over an opaque picture at full opacity nothing shows through: a copy.
    if (mode == Mode::Blend && pic->opaque && tint.a == 255) c.mode = Mode::Copy;
    // Pixel -> texel is affine: from the bottom-left corner along the two sides.
    const Vec2 e1 = px[1] - px[0], e2 = px[3] - px[0];
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (!(std::abs(det) > 1e-9f)) return;
    const float sx = e2.y / det, sy = -e2.x / det, s0 = -(px[0].x * sx + px[0].y * sy);
    const float tx = -e1.y / det, ty = e1.x / det, t0 = -(px[0].x * tx + px[0].y * ty);
    const Vec2 t1 = texel[1] - texel[0], t2 = texel[3] - texel[0];
    c.ux = t1.x * sx + t2.x * tx;
    c.uy = t1.x * sy + t2.x * ty;
    c.u0 = texel[0].x + t1.x * s0 + t2.x * t0;
    c.vx = t1.y * sx + t2.y * tx;
    c.vy = t1.y * sy + t2.y * ty;
    c.v0 = texel[0].y + t1.y * s0 + t2.y * t0;
    if (std::abs(c.vx) < 1e-7f) c.vx = 0;  // upright: one texture row per output row
    float minU = texel[0].x, maxU = minU, minV = texel[0].y, maxV = minV;
    for (int i = 1; i < 4; ++i) {
        minU = std::min(minU, texel[i].x);
        maxU = std::max(maxU, texel[i].x);
        minV = std::min(minV, texel[i].y);
        maxV = std::max(maxV, texel[i].y);
    }
    const int sx0 = std::clamp(int(std::floor(minU + 1e-3f)), 0, pic->w), sx1 = std::clamp(int(std::ceil(maxU - 1e-3f)), 0, pic->w);
    const int sy0 = std::clamp(int(std::floor(minV + 1e-3f)), 0, pic->h), sy1 = std::clamp(int(std::ceil(maxV - 1e-3f)), 0, pic->h);
    if (sx1 <= sx0 || sy1 <= sy0) return;
    c.fx0 = float(sx0);
    c.fy0 = float(sy0);
    c.fx1 = float(sx1) - 1.0f / 1024;
    c.fy1 = float(sy1) - 1.0f / 1024;
    // Over and add leave the frame alone where a texel is clear (a mask counts them).
    if (shortcuts_ && (c.mode == Mode::Blend || c.mode == Mode::Add) && !maskPhase() && !pic->opaque)
        c.rows = pic->rowsOf(sx0, sy0, sx1, sy1);
    addConvex(px, 4, c);
}

void SoftRenderer::drawTexture(const TexturePtr& tex, const Rect& src, const Quad& dst, Color4B tint,
                               BlendFunc blend, bool grey) {
    if (!tex) return;
    const bool mask = maskPhase();
    Vec2 px[4];
    for (int i = 0; i < 4; ++i) px[i] = lb_.toPixel(dst.corners[i]);
    Picture* pic = picture(tex);
    keep_.push_back(std::static_pointer_cast<const Picture>(tex->backendData));
    if (pic->lastDrawn == 0) held_.push_back(tex);
    pic->lastDrawn = frameNo_;
    const float tw = tex->width() > 0 ? float(tex->width()) : 1, th = tex->height() > 0 ? float(tex->height()) : 1;
    Rect r = src;
    if (r.size.width == 0 && r.size.height == 0) r = Rect(0, 0, tw, th);
    // Normalised against the size the engine knows, then onto the pixels read.
    const float kx = float(pic->w) / tw, ky = float(pic->h) / th;
    const float u0 = r.minX() * kx, u1 = r.maxX() * kx, v0 = r.minY() * ky, v1 = r.maxY() * ky;
    const Vec2 texel[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    if (grey && !mask) tint = Color4B{255, 255, 255, 255};  // the grey look ignores tint and opacity
    texturedQuad(pic, px, texel, mask ? Color4B{255, 255, 255, 255} : tint, modeFor(blend), blend, grey && !mask,
                 false);
}

// --- text -----------------------------------------------------------------------

void SoftRenderer::evictTexts() {
    if (texts_.size() < 256) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastFrame + 60 < frameNo_) it = texts_.erase(it);
        else ++it;
    }
}

Size SoftRenderer::measureText(const std::string& text, const std::string& font, float size) {
    return eng::desktop::measureText(fonts_, text, font, size);
}

void SoftRenderer::drawText(const std::string& text, const std::string& font, float size, const Quad& box,
                            Color4B color, int hAlign) {
    if (text.empty() || size <= 0 || color.a == 0) return;
    const bool mask = maskPhase();
    if (mask) color = Color4B{255, 255, 255, 255};
    Uint32 rgb = (Uint32(color.r) << 16) | (Uint32(color.g) << 8) | color.b;
    // Looked up by what decides the layout, so a text drawn again is not measured again.
    const float W = (box.corners[1] - box.corners[0]).length(), H = (box.corners[3] - box.corners[0]).length();
    const std::string dims = std::to_string(std::lround(size * lb_.scale * 16)) + ' ' +
                             std::to_string(std::lround(size * 16)) + ' ' + std::to_string(std::lround(W * 16)) + ' ' +
                             std::to_string(std::lround(H * 16)) + ' ' + std::to_string(std::lround(W * lb_.scale * 16));
    std::string key = textKey(text, dims + '\x1f' + font, 0, hAlign, 0, rgb);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextLayout layout = layoutText(fonts_, lb_, text, font, size, box);
        TextEntry e;
        if (SDL_Surface* rendered = renderText(fonts_, text, font, layout.px, hAlign, layout.wrapPx, rgb)) {
            e.pic = pictureOf(rendered);
        } else if (!loggedTexts_[text]) {
            loggedTexts_[text] = true;
            notice(strfmt("text \"%s\" in font \"%s\": cannot be drawn: %s", text.c_str(), font.c_str(), TTF_GetError()));
        }
        it = texts_.emplace(std::move(key), std::move(e)).first;
    }
    it->second.lastFrame = frameNo_;
    const auto& pic = it->second.pic;
    if (!pic) return;
    keep_.push_back(pic);
    Vec2 q[4];
    placeText(lb_, box, hAlign, pic->w, pic->h, q);
    const float w = float(pic->w), h = float(pic->h);
    const Vec2 texel[4] = {{0, h}, {w, h}, {w, 0}, {0, 0}};
    texturedQuad(pic.get(), q, texel, Color4B{255, 255, 255, color.a}, Mode::Blend, BlendFunc::alphaNonPremultiplied(),
                 false, false);
}

// --- clipping and stencils ------------------------------------------------------------

void SoftRenderer::pushClipRect(const Rect& rect) {
    SDL_Rect r = clipPixels(lb_, rect);
    const SDL_Rect outer = clipRects_[clips_.empty() ? 0 : size_t(clips_.back())];
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&r, &outer, &out)) out = SDL_Rect{outer.x, outer.y, 0, 0};
    clipRects_.push_back(out);
    clips_.push_back(int(clipRects_.size()) - 1);
}

void SoftRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void SoftRenderer::beginStencil(bool inverted, float alphaThreshold) {
    Cmd c;
    c.op = Cmd::StencilBegin;
    c.inverted = inverted;
    c.maskAll = alphaThreshold >= 1;
    float t = alphaThreshold >= 1 ? 0 : std::max(alphaThreshold, 0.0f);
    c.limit = int(std::floor(t * 255));
    cmds_.push_back(c);
    drawn_ = true;
    stencilPhases_.push_back(false);
}

void SoftRenderer::endStencilMask() {
    if (stencilPhases_.empty() || stencilPhases_.back()) return;
    stencilPhases_.back() = true;
    Cmd c;
    c.op = Cmd::StencilContent;
    cmds_.push_back(c);
}

void SoftRenderer::endStencil() {
    if (stencilPhases_.empty()) return;
    if (!stencilPhases_.back()) endStencilMask();
    stencilPhases_.pop_back();
    Cmd c;
    c.op = Cmd::StencilEnd;
    cmds_.push_back(c);
}

// --- screenshots --------------------------------------------------------------------

SDL_Surface* SoftRenderer::captureViewport() {
    flush();
    int x, y, w, h;
    lb_.viewport(x, y, w, h);
    x = std::clamp(x, 0, outW_);
    y = std::clamp(y, 0, outH_);
    w = std::min(w, outW_ - x);
    h = std::min(h, outH_ - y);
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int row = 0; row < h; ++row) {
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + row * s->pitch);
        const uint32_t* in = fb_ + size_t(y + row) * fbPitch_ + size_t(x);
        for (int i = 0; i < w; ++i) out[i] = in[i] | 0xFF000000u;
    }
    return s;
}

bool SoftRenderer::saveScreenshot(const std::string& file) { return writeScreenshot(*this, file); }

}  // namespace eng::desktop
