// Pulse shaping: filter geometry, the raised-cosine and root-raised-cosine taps, the polyphase interpolation and
// its fast path, and the chip-rate reference copy.
#include "pulse_shaping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "frequency_offset.h"
#include "parallel_ranges.h"
#include "pulse_shaping_simd.h"
#include "work_area.h"

namespace synthesis {
namespace {

constexpr double pi = std::numbers::pi;
// Used as the second argument of every tap builder and response call, and inside both textbook
// formulas below, so all references agree on it.
constexpr double a = 0.22;

// Textbook impulse responses, valid away from their singular points.
double rc_general(double t) {
  // At t = 0 the sinc factor is 0/0, so its value 1 is returned directly. The formula still
  // divides by zero where 4a²t² = 1, i.e. t = ±25/11 for a = 0.22, which is why callers step off
  // that point.
  return t == 0.0 ? 1.0 : std::sin(pi * t) / (pi * t) * std::cos(pi * a * t) / (1.0 - 4.0 * a * a * t * t);
}
double rrc_general(double t) {
  // Limit of the general expression at t = 0. The denominator also vanishes where 16a²t² = 1, i.e.
  // t = ±25/22.
  if (t == 0.0) return 1.0 - a + 4.0 * a / pi;
  return (std::sin(pi * t * (1.0 - a)) + 4.0 * a * t * std::cos(pi * t * (1.0 + a))) /
         (pi * t * (1.0 - 16.0 * a * a * t * t));
}

// Passes os both as the fourth (double) and fifth (integer) argument. A non-zero return is
// recorded as a failure, but the vector is still returned so the calling test can go on.
std::vector<double> taps_of(bool rc, int filter_len, int os) {
  const filter_geometry g = geometry_of(filter_len, os);
  std::vector<double> taps(g.taps);
  const int result = rc ? make_rc_taps(taps.data(), a, g.offset_chips, os, os, g.taps)
                        : make_rrc_taps(taps.data(), a, g.offset_chips, os, os, g.taps);
  EXPECT_EQ(result, 0);
  return taps;
}

// Deterministic for a given seed. Each component is uniform in [-1, 1).
std::vector<iq_pair> random_chips(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  std::vector<iq_pair> v(n);
  for (iq_pair& c : v) c = {d(gen), d(gen)};
  return v;
}

// Byte comparison is stricter than ==: it tells -0.0 from 0.0 and catches any last-bit rounding
// difference.
bool same_bits(const iq_pair* a, const iq_pair* b, std::size_t n) {
  return std::memcmp(a, b, n * sizeof(iq_pair)) == 0;
}

struct geometry_case {
  int filter_len, os, taps, half;
  double offset;
  int span;
};

TEST(FilterGeometry, FollowsTheParityOfTheSpan) {
  // Odd L: taps = span = (L-1)·os + 1 and half = (L-1)/2, e.g. 51, 25 → 1251 and 25. Even L: taps
  // = L·os + 1, span = (L-1)·os + 1, half = L/2 and offset 0.5, e.g. 6, 4 → 25, 21, 3.
  const geometry_case cases[] = {
      {51, 25, 1251, 25, 0.0, 1251},   // the defaults
      {100, 50, 5001, 50, 0.5, 4951},  // the largest: one chip of taps more than is read
      {5, 4, 17, 2, 0.0, 17},
      {6, 4, 25, 3, 0.5, 21},
  };
  for (const geometry_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "L " << c.filter_len << " os " << c.os);
    const filter_geometry g = geometry_of(c.filter_len, c.os);
    EXPECT_EQ(g.taps, c.taps);
    EXPECT_EQ(g.half, c.half);
    // Exact comparison is fine because the offset is exactly 0.0 or 0.5.
    EXPECT_EQ(g.offset_chips, c.offset);
    EXPECT_EQ(g.span, c.span);
  }
}

TEST(FilterTaps, RefuseZeroOversamplingAndAnEvenCountWithoutWriting) {
  for (const bool rc : {true, false}) {
    std::vector<double> taps(8, -7.0);
    // Both builders share one signature, so either can sit behind the same pointer.
    auto make = rc ? make_rc_taps : make_rrc_taps;
    // A zero in the integer oversampling argument gives -1, checked before the count.
    EXPECT_EQ(make(taps.data(), a, 0.0, 4.0, 0, 5), -1);
    // An even tap count (8) gives -2.
    EXPECT_EQ(make(taps.data(), a, 0.0, 4.0, 4, 8), -2);
    // Neither refusal may touch the buffer pre-filled with -7.
    for (double t : taps) EXPECT_EQ(t, -7.0);
  }
}

TEST(FilterTaps, AddUpToTheOversamplingAndAreSymmetric) {
  for (const bool rc : {true, false}) {
    for (const int filter_len : {5, 6, 51, 100}) {
      for (const int os : {4, 11, 22, 25, 50}) {
        SCOPED_TRACE(testing::Message() << (rc ? "RC" : "RRC") << " L " << filter_len << " os " << os);
        const std::vector<double> taps = taps_of(rc, filter_len, os);
        double sum = 0.0;
        for (double t : taps) sum += t;
        // The builders normalise the taps so their sum is os, e.g. the 1251 taps for L 51, os 25
        // sum to 25. The tolerance scales with os.
        EXPECT_NEAR(sum, os, 1e-12 * os);
        // The response is even: tap m at t and the tap at -t agree (for an even span, t = -t lies os taps on).
        const filter_geometry g = geometry_of(filter_len, os);
        const int e = (g.taps - 1) / 2;
        // With offset 0.5, tap e+i sits at t = i/os + 0.5, and its mirror at -t is tap e-i-os. For
        // L 6, os 4: e = 12, and taps 13 and 7 sit at t = ±0.75.
        const int shift = g.offset_chips == 0.0 ? 0 : os;
        // The bound e - shift keeps the mirrored index e-i-shift at zero or above.
        for (int i = 1; i <= e - shift; ++i) {
          ASSERT_NEAR(taps[e + i], taps[e - i - shift], 1e-13) << i;
        }
      }
    }
  }
}

TEST(FilterTaps, RaisedCosineIsZeroAtNonzeroChipInstants) {
  for (const int filter_len : {51, 52}) {
    const int os = 8;
    const filter_geometry g = geometry_of(filter_len, os);
    const std::vector<double> taps = taps_of(true, filter_len, os);
    const int e = (g.taps - 1) / 2;
    int checked = 0;
    for (int m = 0; m < g.taps; ++m) {
      // Exact in binary for os 8, so the integer test below is reliable.
      const double t = static_cast<double>(m - e) / os + g.offset_chips;
      // L 51 gives 51 integer instants (t = -25..25). L 52 gives 52 instants (t = -25..26, with
      // offset 0.5 landing on m ≡ 4 mod 8). Hence at least L-1 of them are checked.
      if (t == std::round(t)) {
        SCOPED_TRACE(testing::Message() << "L " << filter_len << " t " << t);
        if (t == 0.0) {
          EXPECT_GT(taps[m], 0.9);
        } else {
          EXPECT_NEAR(taps[m], 0.0, 1e-15);
        }
        ++checked;
      }
    }
    EXPECT_GE(checked, filter_len - 1);
  }
}

TEST(FilterTaps, TwoRootRaisedCosinesInCascadeGiveARaisedCosine) {
  const int os = 8;
  // L 99, os 8 gives 785 taps, centred at index 392.
  const std::vector<double> rrc = taps_of(false, 99, os);
  const int n = static_cast<int>(rrc.size());
  std::vector<double> cascade(2 * n - 1, 0.0);
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < n; ++k) cascade[i + k] += rrc[i] * rrc[k];
  }
  // Full convolution of two 785-tap filters has 1569 samples, centred at 784 = n-1.
  const int centre = n - 1;
  // Within a few chips of the centre the truncation of the long filter hardly matters.
  for (int m = -6 * os; m <= 6 * os; ++m) {
    const double t = static_cast<double>(m) / os;
    // Dividing by the centre sample removes the overall scale, so only the shape is compared with
    // the RC response.
    ASSERT_NEAR(cascade[centre + m] / cascade[centre], rc_response(t, a), 5e-3) << "t " << t;
  }
}

// Each singular point, computed along different roundings of t, takes the limit of the general formula.
struct singular_case {
  bool rc;
  int filter_len, os, i;  // tap i = -E..E of that filter meets the point
};

TEST(FilterTaps, SingularPointsTakeTheLimitValueOnBothSides) {
  // Each i puts t on a zero of the denominator. For RRC that is t = ±25/22: i/22 for odd spans,
  // i/22 + 0.5 at i = 14 or -36, and i/11 + 0.5 at i = 7 or -18. For RC it is t = ±25/11: i/11 for
  // odd spans, i/22 + 0.5 at i = 39 or -61.
  const singular_case cases[] = {
      {false, 51, 22, -25}, {false, 51, 22, 25},  // RRC, odd span
      {true, 51, 11, -25},  {true, 51, 11, 25},   // RC, odd span
      {false, 52, 22, -36}, {false, 52, 22, 14},  // RRC, even span: (4at)^2 rounds to 1 - 2^-52 at i = 14
      {false, 52, 11, -18}, {false, 52, 11, 7},
      {true, 52, 22, -61},  {true, 52, 22, 39},   // RC, even span
  };
  for (const singular_case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.rc ? "RC" : "RRC") << " L " << c.filter_len << " os " << c.os
                                    << " i " << c.i);
    const filter_geometry g = geometry_of(c.filter_len, c.os);
    const std::vector<double> taps = taps_of(c.rc, c.filter_len, c.os);
    const int e = (g.taps - 1) / 2;
    const double t = static_cast<double>(c.i) / c.os + g.offset_chips;
    auto general = c.rc ? rc_general : rrc_general;
    // Averaging 1e-7 either side avoids the division by zero and cancels the first-order slope.
    const double limit = (general(t + 1e-7) + general(t - 1e-7)) / 2.0;
    // Compare against a regular tap one chip nearer the centre, so the normalisation drops out.
    const int ref = c.i > 0 ? c.i - c.os : c.i + c.os;
    const double t_ref = static_cast<double>(ref) / c.os + g.offset_chips;
    EXPECT_NEAR(taps[e + c.i] / taps[e + ref], limit / general(t_ref), 1e-6);
  }
  // Pins the library's limit value at the RRC singular point to 1e-15.
  EXPECT_NEAR(rrc_response(25.0 / 22.0, a), -0.1571842620772072, 1e-15);
  // Whatever the rounding of the point, the limit value comes out.
  for (const bool rc : {true, false}) {
    const double point = rc ? 25.0 / 11.0 : 25.0 / 22.0;
    auto response = rc ? rc_response : rrc_response;
    const double want = response(point, a);
    double up = point;
    double down = point;
    // Sixteen ulps above and below the point, plus the mirrored negative point, must all give
    // exactly the same bits as the point itself.
    for (int k = 0; k < 16; ++k) {
      up = std::nextafter(up, 10.0);
      down = std::nextafter(down, 0.0);
      EXPECT_EQ(response(up, a), want) << k;
      EXPECT_EQ(response(down, a), want) << k;
      EXPECT_EQ(response(-up, a), want) << k;
    }
  }
}

// The interpolation variants must give the plain loop's bits exactly.
struct kernel_case {
  int filter_len, os;
};

TEST(Interpolation, FastPathsEqualThePlainLoopBitForBit) {
  // Covers both span parities and the largest setting (L 100, os 50).
  const kernel_case shapes[] = {{5, 4}, {6, 7}, {13, 13}, {51, 25}, {100, 50}};
  for (const kernel_case& s : shapes) {
    const filter_geometry g = geometry_of(s.filter_len, s.os);
    const std::vector<double> taps = taps_of(false, s.filter_len, s.os);
    std::vector<double> phase_taps(g.span);
    // The variants read these rearranged phase taps, while interpolate_fir reads the plain taps.
    make_phase_taps(taps.data(), phase_taps.data(), g.span, s.os);
    // Counts on either side of 8, plus a long odd run.
    for (const int count : {1, 7, 8, 9, 1023}) {
      SCOPED_TRACE(testing::Message() << "L " << s.filter_len << " os " << s.os << " chips " << count);
      // Each chip needs half padding chips on both sides; the count doubles as the seed.
      const std::vector<iq_pair> padded = random_chips(count + 2 * g.half, count);
      const std::size_t outputs = static_cast<std::size_t>(count) * s.os;
      // got has one extra slot holding a -9 sentinel, so any write past the last output is caught.
      std::vector<iq_pair> want(outputs), got(outputs + 1);
      interpolate_fir(padded.data(), want.data(), taps.data(), static_cast<int>(outputs), g.span, s.os);

      // The arguments are input, output, phase taps, first chip, end chip, span and os, where
      // first and end chip bound a half-open chip range.
      std::vector<void (*)(const iq_pair*, iq_pair*, const double*, int, int, int, int)> variants = {
          interpolate_chip_range_baseline, interpolate_chip_range};
#if defined(__x86_64__)
      // Each instruction-set build is tested only where the CPU reports support for it.
      if (__builtin_cpu_supports("avx2")) variants.push_back(interpolate_chip_range_avx2);
      if (__builtin_cpu_supports("avx512f")) variants.push_back(interpolate_chip_range_avx512);
#endif
      for (std::size_t v = 0; v < variants.size(); ++v) {
        got.assign(outputs + 1, iq_pair{-9.0, -9.0});
        variants[v](padded.data(), got.data(), phase_taps.data(), 0, count, g.span, s.os);
        EXPECT_TRUE(same_bits(got.data(), want.data(), outputs)) << "variant " << v;
        EXPECT_EQ(got[outputs].i, -9.0) << "variant " << v;
        // A range that starts inside the signal writes only its own outputs, with the same bits.
        if (count > 2) {
          got.assign(outputs + 1, iq_pair{-9.0, -9.0});
          // A range starting at chip 2 must begin at output 2·os and leave output 2·os-1 alone.
          variants[v](padded.data(), got.data(), phase_taps.data(), 2, count, g.span, s.os);
          EXPECT_TRUE(same_bits(got.data() + 2 * s.os, want.data() + 2 * s.os, outputs - 2 * s.os));
          EXPECT_EQ(got[2 * s.os - 1].q, -9.0);
        }
      }
      got.assign(outputs, iq_pair{});
      // A default sample_shift must reproduce the plain loop exactly.
      interpolate_fir_fast(padded.data(), got.data(), phase_taps.data(), static_cast<int>(outputs), g.span, s.os,
                           sample_shift{});
      EXPECT_TRUE(same_bits(got.data(), want.data(), outputs));
    }
  }
}

class FilterStage : public ::testing::Test {
 protected:
  // Each test gets a fresh zeroed work area, partitioned before use.
  void SetUp() override {
    work_.assign(work_area_doubles, 0.0);
    partition_work_area(work_.data());
  }
  // Resets the worker limit so a limit set by one test does not carry over into the next.
  void TearDown() override { set_worker_limit(0); }

  // filter_type 1 selects the RC taps and 2 the RRC taps, matching the rc flag passed to taps_of
  // in these tests.
  static synth_params request(int filter_type, int filter_len, int os, int ref_output) {
    synth_params r{};
    r.filter_type = filter_type;
    r.filter_len = filter_len;
    r.over_sample = os;
    r.signal_length = 1;
    r.ref_output = ref_output;
    return r;
  }

  std::vector<double> work_;
};

TEST_F(FilterStage, AnIsolatedChipComesOutAsTheTapsAroundItAndWrapsAround) {
  const int count = 64;
  for (const int filter_len : {9, 10}) {
    for (const int chip : {0, 30}) {
      SCOPED_TRACE(testing::Message() << "L " << filter_len << " chip " << chip);
      const int os = 5;
      const filter_geometry g = geometry_of(filter_len, os);
      const std::vector<double> taps = taps_of(false, filter_len, os);
      std::vector<iq_pair> chips(count, iq_pair{0.0, 0.0});
      chips[chip] = {1.0, -2.0};
      std::vector<iq_pair> out(count * os + 1, iq_pair{-9.0, -9.0});
      // The stage returns the number of output samples, count·os.
      EXPECT_EQ(filter_and_oversample(request(2, filter_len, os, 0), chips.data(), out.data(), nullptr, count),
                count * os);
      // The stage must leave the scratch stack as it found it.
      EXPECT_EQ(scratch_top, 0);
      EXPECT_EQ(out[count * os].i, -9.0);
      // Output i stands at tap (chip + half) x os - i, taken around the periodic signal.
      for (int i = 0; i < count * os; ++i) {
        // Example: L 9, os 5 gives half = 4, span = 41. For chip 0, output 0 reads tap 20 (the
        // centre), while output 21 wraps to m = 319, which lies past the span and so reads 0.
        int m = (chip + g.half) * os - i;
        if (m < 0) m += count * os;
        const double h = m < g.span ? taps[m] : 0.0;
        // Every other chip is zero, so each output is a single exact product and exact equality
        // holds.
        ASSERT_EQ(out[i].i, h) << i;
        ASSERT_EQ(out[i].q, -2.0 * h) << i;
      }
    }
  }
}

// Every oversampling the settings allow, odd and even spans, a signal longer and one shorter than the padding:
// the stage and each instruction-set build give the bits of the plain loop on a cyclically padded signal.
TEST_F(FilterStage, EqualsThePlainLoopForEveryOversampling) {
  std::vector<void (*)(const iq_pair*, iq_pair*, const double*, int, int, int, int)> variants = {
      interpolate_chip_range_baseline};
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx2")) variants.push_back(interpolate_chip_range_avx2);
  if (__builtin_cpu_supports("avx512f")) variants.push_back(interpolate_chip_range_avx512);
#endif
  for (int os = 4; os <= 50; ++os) {
    for (const int filter_len : {5, 6, 11, 12}) {
      for (const int count : {3, 21}) {
        SCOPED_TRACE(testing::Message() << "os " << os << " L " << filter_len << " chips " << count);
        // Even os uses RC and odd os uses RRC, so both types are covered across the sweep.
        const bool rc = os % 2 == 0;
        const filter_geometry g = geometry_of(filter_len, os);
        const std::vector<double> taps = taps_of(rc, filter_len, os);
        const std::vector<iq_pair> chips = random_chips(count, os * 100 + filter_len);
        std::vector<iq_pair> padded(count + 2 * g.half);
        for (int m = 0; m < static_cast<int>(padded.size()); ++m) {
          // The double modulo handles negative m. With count 3 and half 6 the signal wraps twice,
          // e.g. m = 0 maps to chip 0.
          padded[m] = chips[((m - g.half) % count + count) % count];
        }
        const std::size_t outputs = static_cast<std::size_t>(count) * os;
        std::vector<iq_pair> want(outputs);
        interpolate_fir(padded.data(), want.data(), taps.data(), static_cast<int>(outputs), g.span, os);

        std::vector<iq_pair> got(outputs + 1, iq_pair{-9.0, -9.0});
        EXPECT_EQ(filter_and_oversample(request(rc ? 1 : 2, filter_len, os, 0), chips.data(), got.data(), nullptr,
                                        count),
                  static_cast<int>(outputs));
        EXPECT_TRUE(same_bits(got.data(), want.data(), outputs));
        EXPECT_EQ(got[outputs].i, -9.0);

        std::vector<double> phase_taps(g.span);
        make_phase_taps(taps.data(), phase_taps.data(), g.span, os);
        for (std::size_t v = 0; v < variants.size(); ++v) {
          got.assign(outputs + 1, iq_pair{-9.0, -9.0});
          variants[v](padded.data(), got.data(), phase_taps.data(), 0, count, g.span, os);
          EXPECT_TRUE(same_bits(got.data(), want.data(), outputs)) << "variant " << v;
          EXPECT_EQ(got[outputs].i, -9.0) << "variant " << v;
        }
      }
    }
  }
}

TEST_F(FilterStage, ResultDoesNotDependOnTheThreadCount) {
  const int count = 38'400;
  const std::vector<iq_pair> chips = random_chips(count, 3);
  const synth_params r = request(1, 100, 7, 0);
  std::vector<iq_pair> first(count * 7), again(count * 7);
  // Reference run on a single worker. Each later run must match it bit for bit.
  set_worker_limit(1);
  filter_and_oversample(r, chips.data(), first.data(), nullptr, count);
  for (const int workers : {3, 8}) {
    set_worker_limit(workers);
    // The team is alive for the run that follows.
    worker_team team;
    filter_and_oversample(r, chips.data(), again.data(), nullptr, count);
    EXPECT_TRUE(same_bits(first.data(), again.data(), first.size())) << workers;
  }
}

struct fused_case {
  int filter_type, filter_len, os, freq_offset_type;
  double freq_offset_mhz;
};

TEST_F(FilterStage, ShapingAndShiftingInOnePassEqualsTheTwoStages) {
  const fused_case cases[] = {
      {2, 51, 25, 2, 1.5},   {1, 100, 50, 3, -20.0}, {2, 6, 4, 1, 7.0},
      {2, 7, 9, 3, 0.0},     {2, 7, 9, 4, 33.3},     {1, 5, 13, 2, 0.0},
  };
  // Leaves a remainder of 5 past 3·1024.
  const int count = 3 * 1'024 + 5;
  const std::vector<iq_pair> chips = random_chips(count, 9);
  for (const fused_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "L " << c.filter_len << " os " << c.os << " type " << c.freq_offset_type
                                    << " offset " << c.freq_offset_mhz);
    synth_params r = request(c.filter_type, c.filter_len, c.os, 1);
    r.freq_offset_type = c.freq_offset_type;
    r.freq_offset = c.freq_offset_mhz;
    const std::size_t m = static_cast<std::size_t>(count) * c.os;
    std::vector<iq_pair> want(m), got(m + 1, iq_pair{-9.0, -9.0});
    std::vector<iq_pair> want_ref(count), got_ref(count);
    // The two-stage reference runs with one worker, then the limit is reset before the fused call.
    set_worker_limit(1);
    filter_and_oversample(r, chips.data(), want.data(), want_ref.data(), count);
    apply_frequency_offset(r, want.data(), static_cast<int>(m));
    set_worker_limit(0);
    // The fused call must also produce the same reference copy and release its scratch.
    EXPECT_EQ(filter_oversample_and_shift(r, chips.data(), got.data(), got_ref.data(), count), static_cast<int>(m));
    EXPECT_EQ(scratch_top, 0);
    EXPECT_TRUE(same_bits(got.data(), want.data(), m));
    EXPECT_TRUE(same_bits(got_ref.data(), want_ref.data(), count));
    EXPECT_EQ(got[m].i, -9.0);
  }
}

TEST_F(FilterStage, ReferenceCopyIsTheChipsTurnedBy45DegreesOnlyWhenAsked) {
  const int count = 16;
  std::vector<iq_pair> chips = random_chips(count, 5);
  chips[0] = {1.0, 0.0};
  std::vector<iq_pair> out(count * 4);
  for (const int ref_output : {0, 1, 2}) {
    SCOPED_TRACE(ref_output);
    std::vector<iq_pair> ref(count + 1, iq_pair{-9.0, -9.0});
    filter_and_oversample(request(2, 5, 4, ref_output), chips.data(), out.data(), ref.data(), count);
    EXPECT_EQ(ref[count].i, -9.0);
    if (ref_output != 1) {
      for (const iq_pair& v : ref) EXPECT_EQ(v.i, -9.0);
      continue;
    }
    // Chip 0 = (1, 0) turns to (√½, √½).
    EXPECT_NEAR(ref[0].i, 0.7071067811865476, 1e-15);
    EXPECT_NEAR(ref[0].q, 0.7071067811865476, 1e-15);
    // The reference copy is the chip times (1 + j)/√2: i' = (i − q)·√½ and q' = (i + q)·√½.
    for (int k = 0; k < count; ++k) {
      const double r = std::sqrt(0.5);
      EXPECT_NEAR(ref[k].i, (chips[k].i - chips[k].q) * r, 1e-15);
      EXPECT_NEAR(ref[k].q, (chips[k].i + chips[k].q) * r, 1e-15);
    }
  }
}

TEST_F(FilterStage, LargestRequestStaysWithinTheScratchStackAndTheOutput) {
  const int count = max_chips;
  const int os = 50;
  std::vector<iq_pair> chips(count, iq_pair{0.0, 0.0});
  chips[count - 1] = {1.0, 1.0};
  std::vector<iq_pair> out(static_cast<std::size_t>(count) * os + 1, iq_pair{-9.0, -9.0});
  // The pipeline's regions below the scratch stack and the code buffer above it must survive.
  for (int k = 0; k < scratch_stack_index; ++k) work_[k] = 1.5;
  for (int k = ovsf_buffer_index; k < work_area_doubles; ++k) work_[k] = 1.5;
  EXPECT_EQ(filter_and_oversample(request(2, 100, os, 0), chips.data(), out.data(), nullptr, count), count * os);
  EXPECT_EQ(out.back().i, -9.0);
  int touched = 0;
  for (int k = 0; k < scratch_stack_index; ++k) touched += work_[k] != 1.5;
  for (int k = ovsf_buffer_index; k < work_area_doubles; ++k) touched += work_[k] != 1.5;
  EXPECT_EQ(touched, 0);
  // The last chip reaches the first outputs through the periodic padding (even span: half a chip early).
  EXPECT_NE(out[0].i, 0.0);
}

}  // namespace
}  // namespace synthesis
