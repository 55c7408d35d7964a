// Frequency shift and IF output of the oversampled signal.
#include "frequency_offset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "parallel_ranges.h"

namespace synthesis {
namespace {

// Uniform values in [-1, 1) from a seeded generator, so each test sees the same samples on every
// run.
std::vector<iq_pair> random_samples(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  std::vector<iq_pair> v(n);
  for (iq_pair& c : v) c = {d(gen), d(gen)};
  return v;
}

synth_params request(int type, double offset_mhz, int os) {
  // Other fields stay zero; the stage reads only the oversampling, the offset type and the offset
  // in MHz.
  synth_params r{};
  r.over_sample = os;
  r.freq_offset_type = type;
  r.freq_offset = offset_mhz;
  return r;
}

bool same_bits(const std::vector<iq_pair>& a, const std::vector<iq_pair>& b) {
  // Bitwise equality, so any rounding difference, or -0.0 against 0.0, counts as a mismatch.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(iq_pair)) == 0;
}

class FrequencyOffset : public ::testing::Test {
 protected:
  // Keeps a worker limit set in one test from carrying into the next.
  void TearDown() override { set_worker_limit(0); }
};

// Separate calls of sine and cosine, out of the compiler's reach, so that a pairing of the two into one call
// inside the library must give exactly their values.
double (*volatile separate_sin)(double) = ::sin;
double (*volatile separate_cos)(double) = ::cos;

struct phasor_case {
  int type;
  double offset_mhz;
  int os;
  int count;
};

TEST_F(FrequencyOffset, ConstantInputBecomesTheRotatingPhasor) {
  const phasor_case cases[] = {
      {2, 1.23, 7, 20'000},
      {3, 1.23, 7, 20'000},
      {5, 1.23, 7, 20'000},
      {2, 96.0, 4, 4 * 38'400 * 4},  // the largest angles a request reaches, about 2.4e7 rad
      {2, -96.0, 50, 100'000},
  };
  for (const phasor_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " offset " << c.offset_mhz << " os " << c.os);
    // The step is 2 pi x shift / rate in that order; sample n stands at angle 0 + n x step.
    const double step = 2.0 * std::numbers::pi * (c.offset_mhz * 1e6) / (c.os * 3'840'000.0);
    // With input 1 + 0j, each output is the phasor itself; e.g. 1.23 MHz at oversampling 7 gives a
    // step of about 0.2875 rad.
    std::vector<iq_pair> v(c.count, iq_pair{1.0, 0.0});
    EXPECT_EQ(apply_frequency_offset(request(c.type, c.offset_mhz, c.os), v.data(), c.count), c.count);
    int mismatches = 0;
    for (int n = 0; n < c.count; ++n) {
      // The expected angle is n x step for each sample, not a running sum, and the library must
      // match it bit for bit.
      const double angle = 0.0 + n * step;
      const double want_q = c.type == 3 ? 0.0 : separate_sin(angle);
      if (v[n].i != separate_cos(angle) || v[n].q != want_q) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST_F(FrequencyOffset, ShiftUpThenDownReturnsTheInput) {
  const std::vector<iq_pair> input = random_samples(4'099, 1);
  std::vector<iq_pair> v = input;
  apply_frequency_offset(request(2, 37.5, 25), v.data(), static_cast<int>(v.size()));
  double moved = 0.0;
  for (std::size_t n = 0; n < v.size(); ++n) moved = std::max(moved, std::fabs(v[n].i - input[n].i));
  EXPECT_GT(moved, 0.1);
  apply_frequency_offset(request(2, -37.5, 25), v.data(), static_cast<int>(v.size()));
  for (std::size_t n = 0; n < v.size(); ++n) {
    // The tolerance allows for rounding in two rotations.
    ASSERT_NEAR(v[n].i, input[n].i, 1e-12) << n;
    ASSERT_NEAR(v[n].q, input[n].q, 1e-12) << n;
  }
}

struct untouched_case {
  int type;
  double offset_mhz;
  bool q_cleared;
};

TEST_F(FrequencyOffset, NoShiftLeavesSamplesExactlyAndIfOutputClearsQ) {
  const untouched_case cases[] = {
      {1, 0.0, false}, {1, 55.0, false},  // type 1 ignores the offset
      {2, 0.0, false}, {3, 0.0, true},
  };
  const std::vector<iq_pair> input = random_samples(100, 2);
  for (const untouched_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " offset " << c.offset_mhz);
    std::vector<iq_pair> v = input;
    // A zero offset, or type 1 with any offset, leaves the samples exactly as they were, but type
    // 3 still clears Q.
    EXPECT_EQ(apply_frequency_offset(request(c.type, c.offset_mhz, 4), v.data(), 100), 100);
    for (std::size_t n = 0; n < v.size(); ++n) {
      ASSERT_EQ(v[n].i, input[n].i);
      ASSERT_EQ(v[n].q, c.q_cleared ? 0.0 : input[n].q);
    }
  }
}

TEST_F(FrequencyOffset, IfOutputKeepsTheShiftedRealPart) {
  const std::vector<iq_pair> input = random_samples(1'000, 3);
  std::vector<iq_pair> shifted = input;
  std::vector<iq_pair> real_if = input;
  std::vector<iq_pair> other = input;
  apply_frequency_offset(request(2, -12.0, 9), shifted.data(), 1'000);
  apply_frequency_offset(request(3, -12.0, 9), real_if.data(), 1'000);
  apply_frequency_offset(request(0, -12.0, 9), other.data(), 1'000);  // unknown types shift like 2
  EXPECT_TRUE(same_bits(other, shifted));
  for (std::size_t n = 0; n < input.size(); ++n) {
    ASSERT_EQ(real_if[n].i, shifted[n].i);
    ASSERT_EQ(real_if[n].q, 0.0);
  }
}

TEST_F(FrequencyOffset, StageOnThreadsEqualsThePlainLoopInPlace) {
  const double offset_mhz = 96.0;
  const double step = 2.0 * std::numbers::pi * (offset_mhz * 1e6) / (4 * 3'840'000.0);
  // Small counts and a large odd count give uneven shares across 1, 3 and 8 workers.
  for (const int count : {1, 7, 8, 9, 1023, 100'003}) {
    SCOPED_TRACE(count);
    const std::vector<iq_pair> input = random_samples(count, count);
    std::vector<iq_pair> want(count);
    // mix_nco over the whole array, from phase 0, is the reference, so splitting the work across
    // threads may not change any sample.
    EXPECT_EQ(mix_nco(input.data(), want.data(), step, 0.0, count), 0);
    for (const int workers : {1, 3, 8}) {
      set_worker_limit(workers);
      std::vector<iq_pair> v = input;
      apply_frequency_offset(request(2, offset_mhz, 4), v.data(), count);
      EXPECT_TRUE(same_bits(v, want)) << workers;
    }
    std::vector<iq_pair> in_place = input;
    // shift_frequency takes the offset in Hz and the sample rate; run with src equal to dst, it
    // must give the same bits.
    EXPECT_EQ(shift_frequency(in_place.data(), in_place.data(), offset_mhz * 1e6, 4 * 3'840'000.0, 0.0, count), 0);
    EXPECT_TRUE(same_bits(in_place, want));
  }
}

TEST_F(FrequencyOffset, RotationAndZeroRateEdgeCases) {
  const std::vector<iq_pair> input = random_samples(33, 4);
  // A zero step rotates by the start phase alone; a zero start phase is a plain copy.
  std::vector<iq_pair> v(33);
  mix_nco(input.data(), v.data(), 0.0, 0.0, 33);
  EXPECT_TRUE(same_bits(v, input));
  mix_nco(input.data(), v.data(), 0.0, std::numbers::pi / 2.0, 33);
  for (int n = 0; n < 33; ++n) {
    EXPECT_NEAR(v[n].i, -input[n].q, 1e-15);
    EXPECT_NEAR(v[n].q, input[n].i, 1e-15);
  }
  std::vector<iq_pair> in_place = input;
  rotate_phase(in_place.data(), in_place.data(), std::numbers::pi / 2.0, 33);
  EXPECT_TRUE(same_bits(in_place, v));
  // A start phase carries through the shift: sample n turns by phase0 + n x step.
  mix_nco(input.data(), v.data(), 0.25, 1.0, 33);
  // Sample 4 turns by 1.0 + 4 x 0.25 = 2.0 rad.
  EXPECT_NEAR(v[4].i, input[4].i * std::cos(2.0) - input[4].q * std::sin(2.0), 1e-15);
  std::vector<iq_pair> untouched(33, iq_pair{-9.0, -9.0});
  // A zero sample rate returns -1 and leaves the output untouched.
  EXPECT_EQ(shift_frequency(input.data(), untouched.data(), 1e6, 0.0, 0.0, 33), -1);
  for (const iq_pair& s : untouched) EXPECT_EQ(s.i, -9.0);
}

}  // namespace
}  // namespace synthesis
