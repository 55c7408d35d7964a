// The polyphase interpolation built for AVX-512 (this file alone is compiled with -mavx512f; the caller checks
// the processor first). Eight doubles per vector: four complex outputs of one phase at neighbouring chips.
#if defined(__x86_64__) && defined(__AVX512F__)

#include "pulse_shaping_kernel.h"
#include "pulse_shaping_simd.h"

namespace synthesis {

using vector8_double = double __attribute__((vector_size(64)));

void interpolate_chip_range_avx512(const iq_pair* padded, iq_pair* out, const double* phase_taps, int first_chip,
                                   int end_chip, int span, int os) {
  // 4 vectors (16 chips) by 5 phases: 20 accumulators, 4 chip vectors and a broadcast tap in the 32 registers;
  // each term costs 9 loads for 20 multiplies and 20 adds.
  interpolate_range<vector8_double, 4, 5>(padded, out, phase_taps, first_chip, end_chip, span, os);
}

}  // namespace synthesis

#endif
