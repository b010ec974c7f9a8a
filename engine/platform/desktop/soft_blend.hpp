#pragma once
// The rasteriser's inner loop: a run of texels (already fetched, straight
// alpha, 0xAARRGGBB) through grey, tint and opacity onto a run of frame
// pixels, eight at a time on the machine's vector units. Every kernel gives
// exactly the result of the per-pixel formulas in soft_renderer.cpp.
#include <cstdint>

namespace eng::desktop::blend {

// dst[i] = shade(dst[i], src[i]) for i < n where gate (when given) is set.
using RunFn = void (*)(uint32_t* dst, const uint32_t* src, const uint8_t* gate, int n, uint32_t tint);

enum Op { Over, Copy, Add, kOps };
// Tint: 0 none, 1 opacity only, 2 colour and opacity, 3 the grey look.
inline constexpr int kTints = 4;

struct Kernels {
    RunFn run[kOps][kTints][2];  // [op][tint][gated]
    const char* name;
};

// The kernels for this machine (AVX2 where the processor has it).
const Kernels& kernels();
// The baseline kernels every x86-64 machine runs (SSE2), and the portable
// per-pixel ones they must equal.
const Kernels& baselineKernels();
const Kernels& scalarKernels();
// AVX2 kernels, or null where the processor or the build lacks them.
const Kernels* avx2Kernels();

}  // namespace eng::desktop::blend
