#pragma once
// The rasteriser's per-pixel formulas (the reference the vector kernels in
// soft_blend.hpp equal). Not for files built for another instruction set.
#include <algorithm>
#include <cstdint>

#include "draw_common.hpp"

namespace eng::desktop::pixel {

__attribute__((always_inline)) inline uint32_t mul255(uint32_t x, uint32_t y) { return ((x * y + 128) * 257) >> 16; }

// dst = src * a + dst * (1 - a) on the three colour channels, exact to rounding.
__attribute__((always_inline)) inline uint32_t blendOver(uint32_t d, uint32_t s, uint32_t a) {
    const uint32_t ia = 255 - a;
    uint32_t rb = (s & 0xFF00FFu) * a + (d & 0xFF00FFu) * ia + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    uint32_t g = (s & 0xFF00u) * a + (d & 0xFF00u) * ia + 0x8000u;
    g = ((g + ((g >> 8) & 0xFF00u)) >> 8) & 0xFF00u;
    return 0xFF000000u | rb | g;
}

inline uint32_t channel(uint32_t p, int shift) { return (p >> shift) & 255u; }
inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

inline uint32_t addOver(uint32_t d, uint32_t s, uint32_t a) {
    uint32_t r = std::min(255u, channel(d, 16) + mul255(channel(s, 16), a));
    uint32_t g = std::min(255u, channel(d, 8) + mul255(channel(s, 8), a));
    uint32_t b = std::min(255u, channel(d, 0) + mul255(channel(s, 0), a));
    return pack(r, g, b);
}

// A texel's colour and opacity through the grey look (T 3) or the tint
// (T 1 opacity, T 2 colour and opacity).
template <int T>
__attribute__((always_inline)) inline void tinted(uint32_t& s, uint32_t& a, uint32_t tint) {
    a = s >> 24;
    if constexpr (T == 3) s = greyPixel(s);
    if constexpr (T == 1 || T == 2) a = mul255(a, tint >> 24);
    if constexpr (T == 2)
        s = (mul255(channel(s, 16), channel(tint, 16)) << 16) | (mul255(channel(s, 8), channel(tint, 8)) << 8) |
            mul255(channel(s, 0), channel(tint, 0));
}

}  // namespace eng::desktop::pixel
