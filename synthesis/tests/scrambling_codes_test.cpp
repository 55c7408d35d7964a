// Scrambling codes against a direct evaluation of the sequences of 3GPP TS 25.213 with plain shift registers.
#include "scrambling_codes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "work_area.h"
#include "work_area_fixture.h"

namespace synthesis {
namespace {

// One radio frame in chips. Every builder is compared over exactly this many code values.
constexpr int frame = 38'400;
constexpr double s = 0.7071067811865476;

class ScramblingCodes : public work_area_test {
 protected:
  // The downlink builder must return 0 and the uplink one the frame length. Both must leave
  // scratch_top at zero. The frame is then copied out so that a later build cannot change it.
  std::vector<iq_pair> build(bool downlink, int n) {
    synth_params request{};
    request.scrambling_no = n;
    const int result = downlink ? build_dl_scrambling(request, scrambling_code)
                                : build_ul_scrambling(request, scrambling_code);
    EXPECT_EQ(result, downlink ? 0 : frame);
    EXPECT_EQ(scratch_top, 0);
    return std::vector<iq_pair>(scrambling_code, scrambling_code + frame);
  }
};

// The whole period (2^18 - 1) of the downlink x and y m-sequences, one bit per element (TS 25.213, 5.2.2).
struct gold_sequences {
  static constexpr int period = (1 << 18) - 1;
  std::vector<std::uint8_t> x, y;
  gold_sequences() : x(period), y(period) {
    std::uint32_t rx = 1;        // x(0) = 1, x(1..17) = 0
    std::uint32_t ry = 0x3FFFF;  // y(0..17) = 1
    for (int i = 0; i < period; ++i) {
      x[i] = rx & 1u;
      y[i] = ry & 1u;
      // Bit 0 holds x(i). The new bit 17 is x(i+18) = x(i+7) + x(i) mod 2, so after the shift the
      // register holds x(i+1..i+18).
      rx = (rx >> 1) | ((((rx >> 7) ^ rx) & 1u) << 17);
      // The same scheme for y: the new bit 17 is y(i+18) = y(i+10) + y(i+7) + y(i+5) + y(i) mod 2.
      ry = (ry >> 1) | ((((ry >> 10) ^ (ry >> 7) ^ (ry >> 5) ^ ry) & 1u) << 17);
    }
  }
  // z_n(i) = x((i + n) mod period) + y(i) mod 2
  int z(int n, int i) const { return x[(i + n) % period] ^ y[i % period]; }
};

// Bit 0 maps to +1 and bit 1 maps to -1, the mapping the expected chips are built with.
double pm(int bit) { return bit != 0 ? -1.0 : 1.0; }

TEST_F(ScramblingCodes, DownlinkEqualsDirectGoldSequenceOverTheWholeFrame) {
  const gold_sequences seq;
  // The largest numbers lie just below the period, so (i + n) wraps within the first chips. For n
  // = 262,142 and i = 1, the index is 0.
  for (const int n : {0, 1, 2, 17, 4'095, 8'191, 100'000, 262'141, 262'142}) {
    SCOPED_TRACE(n);
    const std::vector<iq_pair> code = build(true, n);
    int mismatches = 0;
    for (int i = 0; i < frame; ++i) {
      const double want_i = pm(seq.z(n, i)) * s;
      // Q is z_n delayed by 131,072 (2^17) chips. For n = 262,142 and i = 0, the x index is
      // (131,072 + 262,142) mod 262,143 = 131,071.
      const double want_q = pm(seq.z(n, i + 131'072)) * s;
      if (code[i].i != want_i || code[i].q != want_q) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST_F(ScramblingCodes, DownlinkUsesOnlyTheLow18BitsAndRepeatsAfterTheXPeriod) {
  const std::vector<iq_pair> zero = build(true, 0);
  const std::vector<iq_pair> five = build(true, 5);
  auto same = [](const std::vector<iq_pair>& a, const std::vector<iq_pair>& b) {
    for (int i = 0; i < frame; ++i) {
      if (a[i].i != b[i].i || a[i].q != b[i].q) return false;
    }
    return true;
  };
  // 262,143 has no bit above bit 17. It can match code 0 only because the x offset is taken modulo
  // the period 2^18 - 1.
  EXPECT_TRUE(same(build(true, 262'143), zero));
  // (1 << 18) + 5 differs from 5 only in bit 18, which must have no effect.
  EXPECT_TRUE(same(build(true, (1 << 18) + 5), five));
  // If the builder ignored n, both equalities above would pass trivially; this check rules that
  // out.
  EXPECT_FALSE(same(zero, five));
}

// The 25-stage registers of TS 25.213, 4.3.2.2, stepped one chip at a time; values at two windows of the frame
// length: chips [0, 38,400) and [16,777,232, 16,777,232 + 38,400).
constexpr int long_code_shift = 16'777'232;

// The register is stepped long_code_shift + frame times, about 16.8 million steps. Bit 0 is
// recorded during the first frame chips and again during the last frame chips, filling out[0,
// frame) and out[frame, 2 * frame).
std::vector<std::uint8_t> long_sequence_windows(std::uint32_t reg, bool is_y) {
  std::vector<std::uint8_t> out(2 * frame);
  for (int i = 0; i < long_code_shift + frame; ++i) {
    if (i < frame) out[i] = reg & 1u;
    if (i >= long_code_shift) out[frame + i - long_code_shift] = reg & 1u;
    // The new bit 24 is y(i+25) = y(i+3) + y(i+2) + y(i+1) + y(i), or x(i+25) = x(i+3) + x(i), all
    // mod 2.
    const std::uint32_t next = is_y ? ((reg ^ (reg >> 1) ^ (reg >> 2) ^ (reg >> 3)) & 1u) : (((reg >> 3) ^ reg) & 1u);
    reg = (reg >> 1) | (next << 24);
  }
  return out;
}

TEST_F(ScramblingCodes, UplinkEqualsDirectLongCodeOverTheWholeFrame) {
  // Only x depends on the code number, so y is generated once for all n.
  const std::vector<std::uint8_t> y = long_sequence_windows(0x1FFFFFF, true);  // y(0..24) = 1
  for (const int n : {0, 1, 0x5A5A5A, 16'777'215}) {
    SCOPED_TRACE(n);
    // x_n(0..23) are the bits of n, least significant first; x_n(24) = 1.
    const std::vector<std::uint8_t> x = long_sequence_windows((static_cast<std::uint32_t>(n) & 0xFFFFFF) | (1u << 24), false);
    const std::vector<iq_pair> code = build(false, n);
    int mismatches = 0;
    for (int i = 0; i < frame; ++i) {
      // Clearing bit 0 makes chips 2m and 2m+1 share c2(2m). For example, chips 6 and 7 both use
      // c2(6).
      const int even = i & ~1;
      const double c1 = pm(x[i] ^ y[i]);
      // c2 comes from the second window, that is, the same x and y read long_code_shift chips
      // later.
      const double c2_even = pm(x[frame + even] ^ y[frame + even]);
      const double sign = i % 2 == 0 ? 1.0 : -1.0;
      // C_long,n(i) = c1(i) (1 + j (-1)^i c2(2 floor(i/2))) / sqrt 2
      if (code[i].i != c1 * s || code[i].q != sign * c1 * c2_even * s) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST_F(ScramblingCodes, UplinkUsesOnlyTheLow24Bits) {
  const std::vector<iq_pair> a = build(false, 77);
  // 2^24 + 77 differs from 77 only in bit 24. Only bits 0 to 23 of n seed x, so the two codes must
  // match chip for chip.
  const std::vector<iq_pair> b = build(false, (1 << 24) + 77);
  for (int i = 0; i < frame; ++i) {
    ASSERT_EQ(a[i].i, b[i].i) << i;
    ASSERT_EQ(a[i].q, b[i].q) << i;
  }
}

struct first_chips_case {
  bool downlink;
  int n;
  // These are the ±1 values before the 1/sqrt 2 factor. Only as many leading chips are checked as
  // are listed, so uplink code 1 checks just its first chip.
  std::vector<iq_pair> unscaled;
};

TEST_F(ScramblingCodes, FirstChipsOfKnownCodes) {
  const std::vector<first_chips_case> cases = {
      {true, 0, {{1, 1}, {-1, 1}, {-1, 1}, {-1, 1}}},
      {true, 1, {{-1, 1}, {-1, 1}, {-1, -1}, {-1, -1}}},
      {false, 0, {{-1, 1}, {-1, -1}, {-1, 1}, {-1, -1}}},
      {false, 1, {{1, -1}}},
  };
  for (const first_chips_case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.downlink ? "downlink " : "uplink ") << c.n);
    const std::vector<iq_pair> code = build(c.downlink, c.n);
    for (std::size_t k = 0; k < c.unscaled.size(); ++k) {
      EXPECT_EQ(code[k].i, c.unscaled[k].i * s) << k;
      EXPECT_EQ(code[k].q, c.unscaled[k].q * s) << k;
    }
  }
  // Uplink code 0: x is all zeros for the first 24 chips, so c1 = y = 1 (value -1).
  const std::vector<iq_pair> code = build(false, 0);
  // With c1 = 1, pm gives -1, and I = c1 * s.
  for (int k = 0; k < 24; ++k) EXPECT_EQ(code[k].i, -s) << k;
}

TEST_F(ScramblingCodes, BuildersWriteOnlyTheCodeRegion) {
  for (const bool downlink : {true, false}) {
    SCOPED_TRACE(downlink ? "downlink" : "uplink");
    // SetUp is rerun so that each kind of code starts from a fresh all-NaN work area and is judged
    // on its own writes.
    SetUp();
    build(downlink, 12'345);
    int written_outside = 0;
    // Every double began as NaN, so each non-NaN value in these two ranges outside the code region
    // counts as one stray write.
    for (int k = channel_buffer_index; k < scratch_stack_index; ++k) written_outside += !std::isnan(work_[k]);
    for (int k = ovsf_buffer_index; k < work_area_doubles; ++k) written_outside += !std::isnan(work_[k]);
    EXPECT_EQ(written_outside, 0);
  }
}

}  // namespace
}  // namespace synthesis
