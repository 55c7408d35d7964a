// The instruction-set builds of the polyphase interpolation, chosen at run time by interpolate_chip_range.
#pragma once

#include "omsilo.h"

namespace synthesis {

#if defined(__x86_64__)
// Built with AVX2 in pulse_shaping_avx2.cpp; call only when the processor has AVX2.
void interpolate_chip_range_avx2(const iq_pair* padded, iq_pair* out, const double* phase_taps, int first_chip,
                                 int end_chip, int span, int os);

// Built with AVX-512F in pulse_shaping_avx512.cpp; call only when the processor has AVX-512F.
void interpolate_chip_range_avx512(const iq_pair* padded, iq_pair* out, const double* phase_taps, int first_chip,
                                   int end_chip, int span, int os);
#endif

// Built for the baseline instruction set.
void interpolate_chip_range_baseline(const iq_pair* padded, iq_pair* out, const double* phase_taps,
                                     int first_chip, int end_chip, int span, int os);

}  // namespace synthesis
