/*
 * Checks the sources of pseudo-random and constant bits that channel data is drawn from. The tests
 * cover the fixed leading bits each pattern gives for a seed, each generator's feedback recurrence
 * and full period, constant and zero-seed patterns, the word-at-a-time generator against the
 * bit-at-a-time one, and streams read in stretches of any size. Values follow one rule throughout:
 * bit 0 is +1.0 and bit 1 is -1.0, and pn_bit_string turns them back into '0'/'1' text so that
 * rows can be compared as strings. Most tests use the work_area_test fixture; the recurrence and
 * reverse_bits tests are plain.
 */
#include "bit_sources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "work_area_fixture.h"

namespace synthesis {
namespace {

// Bits of a PN pattern as '0'/'1' (bit 1 is the value -1.0).
std::string pn_bit_string(int data_code, int seed, int count) {
  std::vector<double> values(count);
  make_data_bits(values.data(), count, data_code, seed);
  std::string bits;
  for (double v : values) {
    // The source must write exactly ±1.0, so that each value maps to one character of the string.
    EXPECT_TRUE(v == 1.0 || v == -1.0) << v;
    bits += v < 0 ? '1' : '0';
  }
  return bits;
}

class bit_sources_test : public work_area_test {};

TEST_F(bit_sources_test, pn_patterns_begin_with_the_seed_bits) {
  struct row {
    int data_code;
    int seed;
    const char* bits;
  };
  // Each row fixes the first bits a pattern gives for one seed, so any change in seeding, bit
  // order or output inversion shows here.
  const row rows[] = {
      {data_pn9, 1, "0000000010000100011000010011100101010110"},
      {data_pn9, 511, "1111111110000011110111110001011100110010"},
      {data_pn15, 1, "011111111111111011111111111110011111111111101011"},
      {data_pn19, 1, "100000000000000000011011110010000110110110101011"},
      {data_pn20, 1, "100000000000000000001001001001001001001011001011"},
      {data_pn23, 1, "011111111111111111111110111111111111111110111101"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << "data " << r.data_code << " seed " << r.seed);
    const std::string expected = r.bits;
    // The string length sets how many values are drawn.
    EXPECT_EQ(pn_bit_string(r.data_code, r.seed, static_cast<int>(expected.size())), expected);
  }
}

// The output bits obey the generator polynomial's recurrence s[k] = s[k-N] ^ s[k-a] (^ ...), with the inverted
// outputs of PN15 and PN23 adding a 1 when an even number of terms is XORed.
TEST(pn_generators, obey_their_polynomials_and_have_full_period) {
  struct row {
    int order;
    std::vector<int> lags;  // besides N
    bool inverted;
  };
  const row rows[] = {
      {9, {5}, false}, {15, {14}, true}, {19, {5, 2, 1}, false}, {20, {3}, false}, {23, {18}, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << "order " << r.order);
    // A maximal-length register of N bits passes through all 2^N - 1 nonzero states; e.g. N = 9
    // gives 511.
    const int period = (1 << r.order) - 1;
    // An arbitrary state is masked to the register width and mirrored with reverse_bits, so it is
    // given in the same bit order the generators use.
    std::uint32_t reg = static_cast<std::uint32_t>(reverse_bits(0x5A5A5A & period, r.order));
    const std::uint32_t start = reg;
    // Order extra bits past one period let the recurrence check run across the wrap back to the
    // start.
    std::vector<std::uint8_t> bits(period + r.order);
    // One bit at a time, so that the register is seen after every step.
    int returned_at = 0;
    for (int k = 0; k < static_cast<int>(bits.size()); ++k) {
      if (r.order == 9) {
        gen_pn9_bits(reg, &bits[k], 1);
      } else {
        gen_pn_bits(reg, &bits[k], 1, r.order);
      }
      // Records the first step at which the register is back at its start; a full-period register
      // gets there only after period steps.
      if (returned_at == 0 && reg == start) returned_at = k + 1;
    }
    EXPECT_EQ(returned_at, period);
    long ones = 0;
    for (int k = 0; k < period; ++k) ones += bits[k];
    // Over one period a maximal sequence has one more 1 than 0, e.g. 256 of 511 for PN9; an
    // inverted output swaps the counts, leaving 255.
    EXPECT_EQ(ones, r.inverted ? period / 2 : period / 2 + 1);
    // XORing an even number of inverted bits cancels their inversions, so the output's own
    // inversion remains as a 1. For example, PN15 with lags {14} XORs two terms, giving offset 1.
    const std::uint8_t offset = (r.inverted && r.lags.size() % 2 == 1) ? 1 : 0;
    int mismatches = 0;
    for (int k = r.order; k < static_cast<int>(bits.size()); ++k) {
      std::uint8_t expected = bits[k - r.order] ^ offset;
      for (int lag : r.lags) expected ^= bits[k - lag];
      mismatches += bits[k] != expected;
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST_F(bit_sources_test, pn9_and_pn15_periods_and_ones) {
  struct row {
    int data_code;
    int period;
    int ones;
  };
  for (const row& r : {row{data_pn9, 511, 256}, row{data_pn15, 32'767, 16'383}}) {
    SCOPED_TRACE(r.data_code);
    // Two periods with seed 77: the second half must repeat the first, and one period must hold
    // the stated count of ones (16,383 for the inverted PN15).
    const std::string bits = pn_bit_string(r.data_code, 77, 2 * r.period);
    EXPECT_EQ(bits.substr(0, r.period), bits.substr(r.period));
    EXPECT_EQ(std::count(bits.begin(), bits.begin() + r.period, '1'), r.ones);
  }
}

TEST_F(bit_sources_test, seed_zero_sticks_at_one_value) {
  const std::pair<int, char> rows[] = {
      {data_pn9, '0'}, {data_pn15, '1'}, {data_pn19, '0'}, {data_pn20, '0'}, {data_pn23, '1'}};
  for (const auto& [code, bit] : rows) {
    SCOPED_TRACE(code);
    // A zero seed holds every pattern at one value, a run of 1s for the inverted PN15 and PN23.
    EXPECT_EQ(pn_bit_string(code, 0, 100), std::string(100, bit));
  }
}

TEST_F(bit_sources_test, constant_patterns) {
  for (int code : {6, 0, 8, -3}) {
    SCOPED_TRACE(code);
    // These codes give all +1.0 values whatever the seed; only data_all_ones gives all -1.0.
    EXPECT_EQ(pn_bit_string(code, 5, 37), std::string(37, '0'));
  }
  EXPECT_EQ(pn_bit_string(data_all_ones, 5, 37), std::string(37, '1'));
}

TEST_F(bit_sources_test, every_channel_restarts_its_pattern) {
  // The same seed gives the same bits on every call, so no state carries from one channel to the
  // next; a seed one apart changes the stream.
  EXPECT_EQ(pn_bit_string(data_pn23, 0x1234, 500), pn_bit_string(data_pn23, 0x1234, 500));
  EXPECT_NE(pn_bit_string(data_pn23, 0x1234, 500), pn_bit_string(data_pn23, 0x1235, 500));
}

TEST_F(bit_sources_test, word_generator_matches_the_bit_generators) {
  // Counts straddle 64-bit word edges and the register lengths, up to 76,800 values.
  const int counts[] = {1, 7, 63, 64, 65, 9 * 64 - 1, 9 * 64, 23 * 64 + 1, 4'800, 76'800};
  for (int order : {9, 15, 19, 20, 23}) {
    for (int seed : {0, 1, (1 << order) - 1, 0x15A5 & ((1 << order) - 1)}) {
      for (int count : counts) {
        SCOPED_TRACE(testing::Message() << "order " << order << " seed " << seed << " count " << count);
        // One extra element, set to 5.0, catches a write past count.
        std::vector<double> plain(count + 1, 5.0), fast(count + 1, 5.0);
        make_pn_bits(plain.data(), count, seed, order);
        make_pn_bits_fast(fast.data(), count, seed, order);
        ASSERT_EQ(plain, fast);
      }
    }
  }
}

// Taken in stretches of any length, at any bit position of a word, as doubles or as bytes, a stream gives the
// values of one call.
TEST_F(bit_sources_test, stream_in_stretches_matches_one_call) {
  // The stretches include 0 and lengths that begin and end inside a word, so both streams must
  // carry partial words across take calls.
  const int stretches[] = {3, 0, 61, 64, 1, 128, 248, 8, 7, 1'000, 65, 16, 2'000, 5, 9 * 64, 63};
  int total = 0;
  for (int n : stretches) total += n;
  for (int code : {data_pn9, data_pn15, data_pn19, data_pn20, data_pn23, data_all_zeros, data_all_ones, 0, 9}) {
    for (int seed : {1, 0x1ABC, 0}) {
      SCOPED_TRACE(testing::Message() << "pattern " << code << " seed " << seed);
      const int order = pn_order_of(code);
      // For PN codes the seed is masked to the register width; order 0 marks a non-PN pattern,
      // whose seed passes unchanged.
      const int s = order == 0 ? seed : seed & ((1 << order) - 1);
      std::vector<double> want(total), got(total + 1, 5.0);
      std::vector<std::int8_t> got_bytes(total + 1, 5);
      make_data_bits(want.data(), total, code, s);
      data_bits_stream stream(code, s), byte_stream(code, s);
      int at = 0;
      for (int n : stretches) {
        stream.take(got.data() + at, n);
        byte_stream.take(got_bytes.data() + at, n);
        at += n;
      }
      // The sentinels past total must still hold, so no take writes beyond what it was asked for.
      EXPECT_EQ(got[total], 5.0);
      EXPECT_EQ(got_bytes[total], 5);
      got.pop_back();
      ASSERT_EQ(got, want);
      // The byte form holds the same values.
      got_bytes.pop_back();
      ASSERT_EQ(std::vector<double>(got_bytes.begin(), got_bytes.end()), want);
    }
  }
}

TEST(reverse_bits, mirrors_n_bits_and_maps_negative_to_zero) {
  EXPECT_EQ(reverse_bits(1, 9), 256);
  EXPECT_EQ(reverse_bits(0b110, 3), 0b011);
  EXPECT_EQ(reverse_bits(0b100000001, 9), 0b100000001);
  EXPECT_EQ(reverse_bits(0b1011, 23), 0b1101 << 19);
  EXPECT_EQ(reverse_bits(-5, 9), 0);
  EXPECT_EQ(reverse_bits(0, 20), 0);
  // 80 in 8 bits is 0b01010000, which mirrors to 0b00001010.
  EXPECT_EQ(reverse_bits(16 * 5, 8), 0b00001010);
}

}  // namespace
}  // namespace synthesis
