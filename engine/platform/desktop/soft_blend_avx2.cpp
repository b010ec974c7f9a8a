// The blend kernels built for AVX2 (this file alone is compiled with -mavx2);
// taken only where the processor reports it.
#include "soft_blend.hpp"

#if defined(__x86_64__) && defined(__AVX2__)
namespace eng::desktop {
namespace {
#include "soft_blend_kernels.inc"
}  // namespace

namespace blend {
const Kernels* avx2KernelsBuilt() {
    static const Kernels k = makeKernels("avx2");
    return &k;
}
}  // namespace blend
}  // namespace eng::desktop
#else
namespace eng::desktop::blend {
const Kernels* avx2KernelsBuilt() { return nullptr; }
}  // namespace eng::desktop::blend
#endif
