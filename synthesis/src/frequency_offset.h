// Frequency shift of the oversampled signal by the frequency error or the IF, and the real IF output.
#pragma once

#include "omsilo.h"

namespace synthesis {

constexpr double chip_rate_hz = 3'840'000.0;
constexpr int freq_offset_none = 1;
constexpr int freq_offset_if = 3;  // shift, then Q set to 0; 2 and any other value: shift only

// Reads over_sample, freq_offset_type and freq_offset from the request and shifts count samples in place
// (type 1: unchanged; 3: shifted, then Q set to 0; any other value: shifted) by freq_offset x 10^6 Hz at a
// sample rate of over_sample x 3,840,000.0 Hz, start phase 0. Splits the samples over the worker threads; each
// sample is computed as in mix_nco. Returns count.
int apply_frequency_offset(const synth_params& request, iq_pair* samples, int count);

// The per-sample work of apply_frequency_offset, for a stage that produces the signal piece by piece and shifts
// each piece while it is still in the cache.
struct sample_shift {
  bool active = false;     // false: the samples stay as they are
  bool real_only = false;  // IF output: Q set to 0 after the shift
  double step_rad = 0.0;   // 2 pi x shift / rate; 0 leaves I and Q as they are
};
sample_shift sample_shift_of(const synth_params& request);

// Shifts samples [first, end) of a signal in place exactly as apply_frequency_offset does (index n of the
// signal at angle 0 + n x step_rad).
void shift_samples(const sample_shift& shift, iq_pair* samples, int first, int end);

// dst = src x e^(j angle_rad) for count values: I' = I cos - Q sin, Q' = I sin + Q cos; a plain copy when the
// angle is 0. dst may be src. Returns 0.
int rotate_phase(const iq_pair* src, iq_pair* dst, double angle_rad, int count);

// Shifts count values by shift_hz at rate_hz from start phase phase0_rad with mix_nco, the step being
// 2 pi x shift_hz / rate_hz, evaluated in that order. dst may be src. Returns 0; -1 when rate_hz is 0 (nothing
// done).
int shift_frequency(const iq_pair* src, iq_pair* dst, double shift_hz, double rate_hz, double phase0_rad,
                    int count);

// The plain loop, the reference: when step_rad is not 0, value n is multiplied by e^(j angle), the angle
// computed afresh for every value as phase0_rad + n x step_rad (no running accumulator, so no drift); when
// step_rad is 0, rotate_phase by phase0_rad. dst may be src. Returns 0.
int mix_nco(const iq_pair* src, iq_pair* dst, double step_rad, double phase0_rad, int count);

}  // namespace synthesis
