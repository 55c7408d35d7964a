// Frequency shift of the oversampled signal by the frequency error or the IF, and the real IF output.
#include "frequency_offset.h"

#include <cmath>
#include <numbers>

#include "parallel_chunks.h"
#include "vector_ops.h"

namespace synthesis {
namespace {

// Samples the threads take at a time (one sine and cosine each).
constexpr int chunk_samples = 8'192;

// Values [first, end) of mix_nco with step_rad != 0. With real_only, Q is set to 0.0 after the product, which
// leaves I exactly as the full product has it.
void mix_range(const iq_pair* src, iq_pair* dst, double step_rad, double phase0_rad, int first, int end,
               bool real_only) {
  for (int n = first; n < end; ++n) {
    const double angle = phase0_rad + n * step_rad;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double i = src[n].i;
    const double q = src[n].q;
    dst[n].i = i * c - q * s;
    dst[n].q = real_only ? 0.0 : i * s + q * c;
  }
}

}  // namespace

int rotate_phase(const iq_pair* src, iq_pair* dst, double angle_rad, int count) {
  if (angle_rad == 0.0) return copy_complex(src, dst, count);
  const double c = std::cos(angle_rad);
  const double s = std::sin(angle_rad);
  for (int n = 0; n < count; ++n) {
    const double i = src[n].i;
    const double q = src[n].q;
    dst[n].i = i * c - q * s;
    dst[n].q = i * s + q * c;
  }
  return 0;
}

int mix_nco(const iq_pair* src, iq_pair* dst, double step_rad, double phase0_rad, int count) {
  if (step_rad == 0.0) return rotate_phase(src, dst, phase0_rad, count);
  mix_range(src, dst, step_rad, phase0_rad, 0, count, false);
  return 0;
}

int shift_frequency(const iq_pair* src, iq_pair* dst, double shift_hz, double rate_hz, double phase0_rad,
                    int count) {
  if (rate_hz == 0.0) return -1;
  const double step_rad = 2.0 * std::numbers::pi * shift_hz / rate_hz;
  return mix_nco(src, dst, step_rad, phase0_rad, count);
}

sample_shift sample_shift_of(const synth_params& request) {
  sample_shift shift;
  const double rate_hz = request.over_sample * chip_rate_hz;
  if (request.freq_offset_type == freq_offset_none || rate_hz == 0.0) return shift;
  shift.active = true;
  shift.real_only = request.freq_offset_type == freq_offset_if;
  const double shift_hz = request.freq_offset * 1e6;
  shift.step_rad = 2.0 * std::numbers::pi * shift_hz / rate_hz;
  return shift;
}

void shift_samples(const sample_shift& shift, iq_pair* samples, int first, int end) {
  if (!shift.active) return;
  if (shift.step_rad != 0.0) {
    mix_range(samples, samples, shift.step_rad, 0.0, first, end, shift.real_only);
  } else if (shift.real_only) {
    // e^(j0) leaves every sample as it is; the IF output still drops Q.
    for (int n = first; n < end; ++n) samples[n].q = 0.0;
  }
}

int apply_frequency_offset(const synth_params& request, iq_pair* samples, int count) {
  const sample_shift shift = sample_shift_of(request);
  if (!shift.active) return count;
  // Sample n's angle depends on n alone, so the split over threads does not change the result.
  run_in_chunks(count, chunk_samples, [&shift, samples](int begin, int end) {
    shift_samples(shift, samples, begin, end);
  });
  return count;
}

}  // namespace synthesis
