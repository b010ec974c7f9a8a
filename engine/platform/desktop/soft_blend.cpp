/*
 * Builds the scalar table of blend functions and picks the table the renderer draws with. A
 * template makes one loop for each mix of operation, tint and gating, so those choices are settled
 * before any pixel is touched. The tables are local statics built on first use, so callers may
 * keep their addresses.
 */
#include "soft_blend.hpp"

#include "soft_pixel.hpp"

namespace eng::desktop {
namespace {
#include "soft_blend_kernels.inc"

// One pixel at a time, through the reference formulas.
template <int Op, int T, bool Gated>
void scalarRun(uint32_t* dst, const uint32_t* src, const uint8_t* gate, int n, uint32_t tint) {
    for (int i = 0; i < n; ++i) {
        // The ungated form never reads gate, so null may be passed.
        if constexpr (Gated)
            if (!gate[i]) continue;
        uint32_t s = src[i], a = 0;
        pixel::tinted<T>(s, a, tint);
        if constexpr (Op == blend::Copy) {
            // Copy ignores a: a clear texel overwrites too.
            dst[i] = s | 0xFF000000u;
        } else if (a != 0) {
            dst[i] = Op == blend::Over ? (a == 255 ? s | 0xFF000000u : pixel::blendOver(dst[i], s, a))
                                       : pixel::addOver(dst[i], s, a);
        }
    }
}

template <int Op>
void fillScalar(blend::Kernels& k) {
    k.run[Op][0][0] = &scalarRun<Op, 0, false>;
    k.run[Op][0][1] = &scalarRun<Op, 0, true>;
    k.run[Op][1][0] = &scalarRun<Op, 1, false>;
    k.run[Op][1][1] = &scalarRun<Op, 1, true>;
    k.run[Op][2][0] = &scalarRun<Op, 2, false>;
    k.run[Op][2][1] = &scalarRun<Op, 2, true>;
    k.run[Op][3][0] = &scalarRun<Op, 3, false>;
    k.run[Op][3][1] = &scalarRun<Op, 3, true>;
}

}  // namespace

namespace blend {

const Kernels* avx2KernelsBuilt();

const Kernels& baselineKernels() {
    static const Kernels k = makeKernels(
#if defined(__x86_64__)
        "sse2"
#else
        "portable vectors"
#endif
    );
    return k;
}

const Kernels& scalarKernels() {
    static const Kernels k = [] {
        Kernels s{};
        fillScalar<Over>(s);
        fillScalar<Copy>(s);
        fillScalar<Add>(s);
        s.name = "scalar";
        return s;
    }();
    return k;
}

const Kernels* avx2Kernels() {
#if defined(__x86_64__)
    // An AVX2 build may still run on a processor without it.
    static const bool has = __builtin_cpu_supports("avx2");
    return has ? avx2KernelsBuilt() : nullptr;
#else
    return nullptr;
#endif
}

const Kernels& kernels() {
    // Both arms are lvalues, so k names the static table itself, not a copy; SoftRenderer compares
    // that address to decide on a full redraw.
    static const Kernels& k = avx2Kernels() ? *avx2Kernels() : baselineKernels();
    return k;
}

}  // namespace blend
}  // namespace eng::desktop
