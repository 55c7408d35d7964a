// The polyphase interpolation built for AVX2 (this file alone is compiled with -mavx2; the caller checks the
// processor first). Four doubles per vector: two complex outputs of one phase at neighbouring chips.
#if defined(__x86_64__) && defined(__AVX2__)

#include "pulse_shaping_kernel.h"
#include "pulse_shaping_simd.h"

namespace synthesis {

using vector4_double = double __attribute__((vector_size(32)));

void interpolate_chip_range_avx2(const iq_pair* padded, iq_pair* out, const double* phase_taps, int first_chip,
                                 int end_chip, int span, int os) {
  // 2 vectors (4 chips) by 6 phases: 12 accumulators, 2 chip vectors and a broadcast tap fill 15 of the 16
  // registers, and each term costs 8 loads for 12 multiplies and 12 adds.
  interpolate_range<vector4_double, 2, 6>(padded, out, phase_taps, first_chip, end_chip, span, os);
}

}  // namespace synthesis

#endif
