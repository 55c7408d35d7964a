// Raised-cosine and root-raised-cosine pulse shaping (roll-off 0.22, 3GPP TS 25.104, 6.8.1) with polyphase
// oversampling, and the chip-rate reference copy.
#include "pulse_shaping.h"

#include <cmath>
#include <numbers>

#include "frequency_offset.h"
#include "parallel_chunks.h"
#include "pulse_shaping_kernel.h"
#include "pulse_shaping_simd.h"
#include "vector_ops.h"
#include "work_area.h"

namespace synthesis {
namespace {

constexpr double pi = std::numbers::pi;
// 2^-52. rc_response and rrc_response treat any |t| this small as t = 0 and return the limit value
// there instead of dividing by pi x t.
constexpr double epsilon = 0x1p-52;

// (2at)^2 resp. (4at)^2 this close to 1 is the singular point of the formula. Every rounding of t = i / os + b
// near the point lands far within this, while the nearest regular tap (os <= 50, |t| < 51) stays far outside.
constexpr double singular_tolerance = 1e-9;

// Chips the threads take at a time: at os 50, 6,400 outputs (100 kB) per chunk.
constexpr int chunk_chips = 128;

using vector2_double = double __attribute__((vector_size(16)));

using tap_response = double (*)(double t, double rolloff);

// Tap i + e samples the response at t = i / os + offset_chips for i = -e..e. For example, n_taps 9
// and os 4 give e = 4 and t = -1, -0.75, ..., 1 (plus the offset). Both taps and sum are built in
// ascending i.
int make_taps(tap_response response, double* taps, double rolloff, double offset_chips, double gain, int os,
              int n_taps) {
  // Both checks come before the loop, so an error return leaves taps unwritten.
  if (os == 0) return -1;
  if (n_taps % 2 == 0) return -2;
  const int e = (n_taps - 1) / 2;
  double sum = 0.0;
  for (int i = -e; i <= e; ++i) {
    const double t = static_cast<double>(i) / os + offset_chips;
    const double h = response(t, rolloff);
    taps[i + e] = h;
    sum += h;
  }
  // A zero sum is left unscaled because gain / sum has no value. A sum already equal to gain is
  // skipped so the taps keep their unscaled bits.
  if (sum != 0.0 && sum != gain) {
    const double scale = gain / sum;
    for (int m = 0; m < n_taps; ++m) taps[m] *= scale;
  }
  return 0;
}

using range_function = void (*)(const iq_pair*, iq_pair*, const double*, int, int, int, int);

// Chosen once: the widest build of the interpolation the processor runs.
range_function choose_interpolation() {
#if defined(__x86_64__)
  // Sets up the processor feature data that the __builtin_cpu_supports checks below read.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return interpolate_chip_range_avx512;
  if (__builtin_cpu_supports("avx2")) return interpolate_chip_range_avx2;
#endif
  return interpolate_chip_range_baseline;
}

}  // namespace

double rc_response(double t, double rolloff) {
  const double a = rolloff;
  if (std::fabs(t) <= epsilon) return 1.0;
  const double x2 = (2.0 * a * t) * (2.0 * a * t);
  // Near t = ±1 / (2a) both numerator and denominator vanish, so the limit value is returned
  // instead of evaluating 0 / 0.
  if (std::fabs(x2 - 1.0) <= singular_tolerance) return (a / 2.0) * std::sin(pi / (2.0 * a));
  return std::sin(pi * t) * std::cos(a * pi * t) / (pi * t * (1.0 - x2));
}

double rrc_response(double t, double rolloff) {
  const double a = rolloff;
  // The limit of the root-raised-cosine formula at t = 0.
  if (std::fabs(t) <= epsilon) return 1.0 - a + 4.0 * a / pi;
  const double x2 = (4.0 * a * t) * (4.0 * a * t);
  // Near t = ±1 / (4a) the general formula is 0 / 0, so its limit is used.
  if (std::fabs(x2 - 1.0) <= singular_tolerance) {
    return ((1.0 + a) * pi * std::sin((1.0 + a) * pi / (4.0 * a)) -
            (1.0 - a) * pi * std::cos((1.0 - a) * pi / (4.0 * a)) - 4.0 * a * std::cos((1.0 + a) * pi / (4.0 * a))) /
           (2.0 * pi);
  }
  return (std::sin(pi * (1.0 - a) * t) + 4.0 * a * t * std::cos(pi * (1.0 + a) * t)) / (pi * t * (1.0 - x2));
}

int make_rc_taps(double* taps, double rolloff, double offset_chips, double gain, int os, int n_taps) {
  return make_taps(rc_response, taps, rolloff, offset_chips, gain, os, n_taps);
}

int make_rrc_taps(double* taps, double rolloff, double offset_chips, double gain, int os, int n_taps) {
  return make_taps(rrc_response, taps, rolloff, offset_chips, gain, os, n_taps);
}

// Example, os 4: filter_len 7 gives taps 25, half 3, offset 0, span 25. filter_len 8 gives taps
// 33, half 4, offset 0.5, span 29.
filter_geometry geometry_of(int filter_len, int os) {
  filter_geometry g{};
  if (filter_len % 2 != 0) {
    g.taps = os * (filter_len - 1) + 1;
    g.half = (filter_len - 1) / 2;
    g.offset_chips = 0.0;
  } else {
    g.taps = os * filter_len + 1;
    g.half = filter_len / 2;
    g.offset_chips = 0.5;
  }
  g.span = os * (filter_len - 1) + 1;
  return g;
}

int interpolate_fir(const iq_pair* padded, iq_pair* out, const double* taps, int outputs, int span, int os) {
  // With span = os x (L - 1) + 1 this recovers L, the chips each phase-0 output reads.
  const int len = (span - 1) / os + 1;
  // Integer division, so when outputs is not a multiple of os, the trailing outputs are not
  // written.
  const int count = outputs / os;
  for (int j = 0; j < count; ++j) {
    for (int p = 0; p < os; ++p) {
      double si = 0.0;
      double sq = 0.0;
      if (p == 0) {
        for (int k = 0; k < len; ++k) {
          const double h = taps[k * os];
          si += h * padded[j + k].i;
          sq += h * padded[j + k].q;
        }
      } else {
        for (int k = 0; k < len - 1; ++k) {
          const double h = taps[(os - p) + k * os];
          si += h * padded[j + 1 + k].i;
          sq += h * padded[j + 1 + k].q;
        }
      }
      out[static_cast<long>(j) * os + p] = iq_pair{si, sq};
    }
  }
  return 0;
}

// Example with os 2 and span 5 (len 3): the result is taps[0], then taps[2], taps[1], then
// taps[4], taps[3], which is 5 values in all.
int make_phase_taps(const double* taps, double* phase_taps, int span, int os) {
  const int len = (span - 1) / os + 1;
  phase_taps[0] = taps[0];
  for (int k = 0; k < len - 1; ++k) {
    for (int p = 0; p < os; ++p) phase_taps[1 + k * os + p] = taps[(os - p) + k * os];
  }
  return 0;
}

void interpolate_chip_range_baseline(const iq_pair* padded, iq_pair* out, const double* phase_taps,
                                     int first_chip, int end_chip, int span, int os) {
  // 2 vectors (2 chips) by 5 phases: 10 accumulators, 2 chip vectors and a tap in 16 registers.
  interpolate_range<vector2_double, 2, 5>(padded, out, phase_taps, first_chip, end_chip, span, os);
}

void interpolate_chip_range(const iq_pair* padded, iq_pair* out, const double* phase_taps, int first_chip,
                            int end_chip, int span, int os) {
  // A function-local static is initialised once, on the first call and in a thread-safe way, so
  // the processor is probed only once per process.
  static const range_function chosen = choose_interpolation();
  chosen(padded, out, phase_taps, first_chip, end_chip, span, os);
}

int interpolate_fir_fast(const iq_pair* padded, iq_pair* out, const double* phase_taps, int outputs, int span,
                         int os, const sample_shift& shift) {
  // Each range shifts exactly the samples [begin x os, end x os) it has just written, so no other
  // thread touches those samples between filtering and shifting.
  run_in_chunks(outputs / os, chunk_chips, [=, &shift](int begin, int end) {
    interpolate_chip_range(padded, out, phase_taps, begin, end, span, os);
    shift_samples(shift, out, begin * os, end * os);
  });
  return 0;
}

namespace {

// The filter stage, with the frequency shift of each chunk of output right after the chunk when shift is
// active.
int shape(const synth_params& request, const iq_pair* chips, iq_pair* out, iq_pair* ref, int count,
          const sample_shift& shift) {
  // Returns before any scratch is reserved, so nothing needs to be released.
  if (count <= 0) return 0;
  const int os = request.over_sample;
  const filter_geometry g = geometry_of(request.filter_len, os);
  const int phase_tap_count = g.span;  // os x (L - 1) + 1
  // The taps and the rearranged taps share one reservation, with phase_taps placed directly after
  // the g.taps values.
  const int tap_doubles = g.taps + phase_tap_count;
  // Two doubles per iq_pair, for count chips plus half chips of padding on each side.
  const int padded_doubles = 2 * (count + 2 * g.half);
  double* const taps = reserve_scratch(tap_doubles);
  double* const phase_taps = taps + g.taps;
  iq_pair* const padded = reinterpret_cast<iq_pair*>(reserve_scratch(padded_doubles));

  if (request.filter_type == filter_type_rc) {
    // Both gain and os receive os, so the taps are scaled to add up to the oversampling factor.
    make_rc_taps(taps, filter_rolloff, g.offset_chips, os, os, g.taps);
  } else {
    make_rrc_taps(taps, filter_rolloff, g.offset_chips, os, os, g.taps);
  }
  make_phase_taps(taps, phase_taps, g.span, os);

  if (request.ref_output == 1) {
    copy_complex(chips, ref, count);
    rotate_phase(ref, ref, pi / 4.0, count);
  }

  // Padded element m is chip (m - half) modulo count: the signal is periodic.
  if (count >= g.half) {
    copy_complex(chips + count - g.half, padded, g.half);
    copy_complex(chips, padded + g.half, count);
    copy_complex(chips, padded + g.half + count, g.half);
  } else {
    for (int m = 0; m < count + 2 * g.half; ++m) {
      // When count < half the padding wraps around more than once. C++ % keeps the sign of the
      // dividend, so with count 2 and half 3, m = 0 gives -1, and the next line turns that into 1.
      int c = (m - g.half) % count;
      if (c < 0) c += count;
      padded[m] = chips[c];
    }
  }
  interpolate_fir_fast(padded, out, phase_taps, os * count, g.span, os, shift);

  // Releases happen in the reverse order of the reservations, padded first and then the taps, as
  // on a stack.
  release_scratch(padded_doubles);
  release_scratch(tap_doubles);
  return os * count;
}

}  // namespace

int filter_and_oversample(const synth_params& request, const iq_pair* chips, iq_pair* out, iq_pair* ref,
                          int count) {
  // A default-built sample_shift, so the output is filtered with no frequency shift applied.
  return shape(request, chips, out, ref, count, sample_shift{});
}

int filter_oversample_and_shift(const synth_params& request, const iq_pair* chips, iq_pair* out, iq_pair* ref,
                                int count) {
  return shape(request, chips, out, ref, count, sample_shift_of(request));
}

}  // namespace synthesis
