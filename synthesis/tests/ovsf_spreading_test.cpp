/*
 * Checks the OVSF code generator and the chip spreaders against exact expected values. The tests
 * cover the rate-code table, the code-tree recursion and orthogonality, QPSK and 16QAM symbol
 * mapping with power scaling, circular timing delay, dropping of incomplete symbols and uplink
 * branch placement. They also check that the threaded one-pass spreaders give the plain loops'
 * bytes for every case tried. The helpers make codes and pseudo-random ±1 values. Comparisons use
 * memcmp, so any difference in bits fails, even in the last rounding place. Tests that set a
 * worker limit call set_worker_limit(0) at the end so their limit does not carry into later tests.
 */
#include "ovsf_spreading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "parallel_ranges.h"
#include "vector_ops.h"
#include "work_area.h"
#include "work_area_fixture.h"

namespace synthesis {
namespace {

constexpr double amp_0db = 0.7071067811865476;

// Code k of length sf as doubles of exactly ±1, so the tests can compare codes with == instead of
// a tolerance.
std::vector<double> ovsf(int sf, int k) {
  std::vector<double> code(sf);
  make_ovsf_code(code.data(), sf, k);
  return code;
}

// Bit values +-1 from a simple generator, so that every symbol differs from its neighbours.
std::vector<double> test_values(int count, unsigned seed = 7) {
  std::vector<double> v(count);
  for (double& x : v) {
    // One step of a linear congruential generator; the multiplier and increment are both odd, so
    // the lowest bit would just alternate, which is why bit 16 is taken instead.
    seed = seed * 1103515245u + 12345u;
    x = (seed >> 16) & 1 ? -1.0 : 1.0;
  }
  return v;
}

// Compares raw bytes, so 0.0 against -0.0 or a value differing in its last bit counts as
// different, which is stricter than ==.
bool same_bytes(const iq_pair* a, const iq_pair* b, int n) { return std::memcmp(a, b, sizeof(iq_pair) * n) == 0; }

TEST(spreading_factor_of, rate_codes) {
  // Indexed by rate code: 0 and 9 give 256, 1 gives 512, and 2 to 8 halve from 256 down to 4.
  const int sf[] = {256, 512, 256, 128, 64, 32, 16, 8, 4, 256};
  for (int rate = 0; rate <= 9; ++rate) EXPECT_EQ(spreading_factor_of(rate), sf[rate]) << rate;
  // A rate code outside 0..9 falls back to spreading factor 256.
  EXPECT_EQ(spreading_factor_of(-1), 256);
}

TEST(make_ovsf_code, exact_codes_of_ts_25_213) {
  EXPECT_EQ(ovsf(4, 1), (std::vector<double>{1, 1, -1, -1}));
  EXPECT_EQ(ovsf(4, 2), (std::vector<double>{1, -1, 1, -1}));
  EXPECT_EQ(ovsf(4, 3), (std::vector<double>{1, -1, -1, 1}));
  // Code 0 is all ones at every spreading factor, checked here at the largest, 512.
  EXPECT_EQ(ovsf(512, 0), std::vector<double>(512, 1.0));
  // C(2n, 2k) = (C(n, k), C(n, k)) and C(2n, 2k+1) = (C(n, k), -C(n, k)).
  for (int sf = 4; sf <= 512; sf *= 2) {
    // The first two, the middle and the last parent codes of each level, so both ends of the tree
    // are checked; at sf 4 the set repeats k = 1, which is harmless.
    for (int k : {0, 1, sf / 4, sf / 2 - 1}) {
      const std::vector<double> parent = ovsf(sf / 2, k);
      const std::vector<double> even = ovsf(sf, 2 * k);
      const std::vector<double> odd = ovsf(sf, 2 * k + 1);
      for (int i = 0; i < sf / 2; ++i) {
        ASSERT_EQ(even[i], parent[i]);
        ASSERT_EQ(even[i + sf / 2], parent[i]);
        ASSERT_EQ(odd[i], parent[i]);
        ASSERT_EQ(odd[i + sf / 2], -parent[i]);
      }
    }
  }
}

// The dot product of two codes of one spreading factor is sf when they are the same code and 0
// otherwise. Because it is a sum of exact ±1 products, the test can require exact equality.
TEST(make_ovsf_code, codes_of_one_spreading_factor_are_orthogonal) {
  for (int sf = 4; sf <= 512; sf *= 2) {
    std::vector<std::vector<double>> codes;
    for (int k = 0; k < sf; ++k) codes.push_back(ovsf(sf, k));
    for (int a = 0; a < sf; ++a) {
      // b starts at a because the dot product is symmetric.
      for (int b = a; b < sf; ++b) {
        double dot = 0;
        for (int i = 0; i < sf; ++i) dot += codes[a][i] * codes[b][i];
        ASSERT_EQ(dot, a == b ? sf : 0) << "sf " << sf << " codes " << a << ", " << b;
      }
    }
  }
}

class spreading_test : public work_area_test {};

TEST_F(spreading_test, qpsk_symbol_at_0_db) {
  const double values[] = {1.0, -1.0};
  iq_pair chips[64];
  spread_qpsk(6, 5, 0.0, 0, 1, chips, values, 2);
  const std::vector<double> code = ovsf(16, 5);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(chips[c].i, amp_0db * code[c]);
    EXPECT_EQ(chips[c].q, -amp_0db * code[c]);
  }
}

TEST_F(spreading_test, power_sets_the_symbol_power) {
  const double values[] = {1.0, 1.0};
  for (double power_db : {-20.0, -3.0, 0.0, 6.5}) {
    iq_pair chips[256];
    // Rate 2 is SF 256 and chip 0 of code 0 is +1, so chip 0's power equals the symbol power
    // 10^(dB/10); for example, -3 dB gives about 0.501.
    spread_dl_symbols(2, 0, power_db, 0, 1, chips, values, 2);
    EXPECT_NEAR(chips[0].i * chips[0].i + chips[0].q * chips[0].q, std::pow(10.0, power_db / 10), 1e-12);
  }
}

TEST_F(spreading_test, sixteen_qam_mapping) {
  const double values[] = {-1.0, 1.0, -1.0, 1.0, 1.0, -1.0, 1.0, -1.0};
  iq_pair chips[32];
  // Rate 6 (SF 16) with 8 values gives two 16QAM symbols, whose first chips are 0 and 16. The
  // expected values show the mapping. The 1st value is I's sign and the 2nd is Q's sign. The 3rd
  // value picks I's level: -1 gives 3 and +1 gives 1. The 4th picks Q's level in the same way. So
  // (-1, 1, -1, 1) gives I = -3 and Q = +1 times the scale.
  spread_16qam(6, 0, 0.0, 0, 2, chips, values, 8);
  EXPECT_EQ(chips[0].i, amp_0db * -1.0 * 3.0 * 0.4472);  // -1.3416 g
  EXPECT_EQ(chips[0].q, amp_0db * 1.0 * 1.0 * 0.4472);   // 0.4472 g
  EXPECT_EQ(chips[16].i, amp_0db * 1.0 * 1.0 * 0.4472);
  EXPECT_EQ(chips[16].q, amp_0db * -1.0 * 3.0 * 0.4472);
}

TEST_F(spreading_test, timing_offset_is_a_circular_delay_of_256_chips_per_unit) {
  // 1200 values are 600 QPSK symbols; at rate 4 (SF 64) that is 600 × 64 = 38400 chips, exactly
  // one frame.
  const int count = 2 * 600;  // one frame at SF 64
  const std::vector<double> values = test_values(count);
  std::vector<iq_pair> plain(chips_per_frame), delayed(chips_per_frame);
  spread_qpsk(4, 9, 1.5, 0, 1, plain.data(), values.data(), count);
  for (int timing : {1, 3, 149}) {
    SCOPED_TRACE(timing);
    spread_qpsk(4, 9, 1.5, timing, 1, delayed.data(), values.data(), count);
    // Each timing unit delays by 256 chips. At timing 149 the delay is 38144 chips, so most of the
    // frame wraps round to its start, which is what the modulo index checks.
    const int d = 256 * timing;
    for (int i = 0; i < chips_per_frame; ++i) {
      ASSERT_TRUE(same_bytes(&delayed[(i + d) % chips_per_frame], &plain[i], 1)) << i;
    }
  }
}

TEST_F(spreading_test, incomplete_symbols_are_ignored) {
  const std::vector<double> values = test_values(7);
  struct row {
    int modulation, written_chips;
  };
  // Rate 7 is SF 8. QPSK takes 2 values per symbol and 16QAM takes 4, so 7 values give 3 and 1
  // whole symbols, and the 1 or 3 values left over must produce no chips.
  for (const row& r : {row{1, 3 * 8}, row{2, 1 * 8}}) {  // 7 values: 3 QPSK or 1 16QAM symbol at SF 8
    SCOPED_TRACE(r.modulation);
    // Room for four symbols, prefilled with 99, so a spreader that emitted the partial symbol
    // would overwrite chips just past the expected end.
    std::vector<iq_pair> chips(4 * 8, iq_pair{99.0, 99.0});
    spread_dl_symbols(7, 1, 0.0, 0, r.modulation, chips.data(), values.data(), 7);
    EXPECT_NE(chips[r.written_chips - 1].i, 99.0);
    EXPECT_EQ(chips[r.written_chips].i, 99.0);
    EXPECT_EQ(chips[r.written_chips].q, 99.0);
  }
}

TEST_F(spreading_test, uplink_branches) {
  const double values[] = {1.0, -1.0, 1.0};
  std::vector<iq_pair> chips(3 * 4);
  spread_ul_bits(8, 0, 1, 0.0, chips.data(), values, 3);
  for (int c = 0; c < 12; ++c) {
    EXPECT_EQ(chips[c].i, amp_0db * values[c / 4]);
    EXPECT_EQ(chips[c].q, 0.0);
  }
  spread_ul_bits(8, 3, 2, 0.0, chips.data(), values, 3);
  const std::vector<double> code = ovsf(4, 3);
  for (int c = 0; c < 12; ++c) {
    EXPECT_EQ(chips[c].i, 0.0);
    EXPECT_EQ(chips[c].q, amp_0db * values[c / 4] * code[c % 4]);
  }
}

// The one-pass, threaded spreading must give the plain loops' bytes for every rate, modulation and offset.
TEST_F(spreading_test, fast_path_matches_the_plain_loops_bit_for_bit) {
  struct row {
    int rate, code_no, timing, modulation, frames;
  };
  const row rows[] = {
      {1, 511, 0, 1, 1}, {1, 3, 1, 1, 2}, {2, 17, 149, 1, 1}, {4, 60, 77, 1, 3}, {6, 15, 13, 2, 4},
      {6, 0, 0, 2, 1},   {8, 3, 149, 1, 4}, {8, 2, 1, 1, 4},  {3, 100, 42, 1, 2},
  };
  const double power_db = -7.25;
  // Both buffers receive the same writes row after row, so any region neither path writes still
  // matches.
  std::vector<iq_pair> plain(max_chips), fast(max_chips);
  for (int threads : {1, 3, 8}) {
    set_worker_limit(threads);
    for (const row& r : rows) {
      SCOPED_TRACE(testing::Message() << "rate " << r.rate << " timing " << r.timing << " mod " << r.modulation
                                      << " threads " << threads);
      const int per_symbol = r.modulation == 1 ? 2 : 4;
      // Frames of chips divided by SF gives symbols, times values per symbol. For example, rate 6
      // (SF 16) over 4 frames with 16QAM gives 38400 × 4 / 16 × 4 = 38400 values.
      const int count = chips_per_frame * r.frames / spreading_factor_of(r.rate) * per_symbol;
      const std::vector<double> values = test_values(count, r.rate * 31 + r.timing);
      if (r.modulation == 1) {
        spread_qpsk(r.rate, r.code_no, power_db, r.timing, 1, plain.data(), values.data(), count);
      } else {
        spread_16qam(r.rate, r.code_no, power_db, r.timing, 2, plain.data(), values.data(), count);
      }
      spread_dl_symbols(r.rate, r.code_no, power_db, r.timing, r.modulation, fast.data(), values.data(), count);
      // Only the chips these values fill are compared: symbols × SF.
      ASSERT_TRUE(same_bytes(plain.data(), fast.data(), count / per_symbol * spreading_factor_of(r.rate)));
    }
    for (int branch : {1, 2}) {
      // 19200 bits at rate 7 (SF 8) fill 153600 chips, four frames.
      const int count = chips_per_frame * 4 / 8;
      const std::vector<double> values = test_values(count, branch);
      if (branch == 1) {
        spread_i_branch(7, 5, power_db, plain.data(), values.data(), count);
      } else {
        spread_q_branch(7, 5, power_db, plain.data(), values.data(), count);
      }
      spread_ul_bits(7, 5, branch, power_db, fast.data(), values.data(), count);
      // The whole buffer is compared, so a stray write by either path outside the bits' chips
      // would also show.
      ASSERT_TRUE(same_bytes(plain.data(), fast.data(), max_chips)) << "branch " << branch;
    }
  }
  set_worker_limit(0);
}

// The plain loops' spreading of a prepared channel: its byte values as doubles through spread_qpsk,
// spread_16qam, spread_i_branch or spread_q_branch.
void spread_plain(const channel_spreading& c, iq_pair* chips) {
  const std::vector<double> v(c.values, c.values + c.count);
  if (c.uplink) {
    if (c.modulation == 1) {
      spread_i_branch(c.rate_code, c.code_no, c.power_db, chips, v.data(), c.count);
    } else {
      spread_q_branch(c.rate_code, c.code_no, c.power_db, chips, v.data(), c.count);
    }
  } else if (c.modulation == 1) {
    spread_qpsk(c.rate_code, c.code_no, c.power_db, c.timing, c.modulation, chips, v.data(), c.count);
  } else {
    spread_16qam(c.rate_code, c.code_no, c.power_db, c.timing, c.modulation, chips, v.data(), c.count);
  }
}

// Channels of every symbol mapping, spreading factors 4 to 512, timing offsets that wrap, and spreadings shorter
// than the signal that repeat along it.
struct added_channel {
  bool uplink;
  int rate, code_no, timing, modulation;
  double power_db;
  int frames_spread;  // frames the spreading covers
};

// The one-pass sum of channels equals spreading each channel with the plain loops, repeating it along the signal
// and adding it with add_complex, channel after channel, onto whatever the sum held.
TEST_F(spreading_test, adding_channels_in_one_pass_matches_the_plain_loops_bit_for_bit) {
  const added_channel rows[] = {
      {false, 8, 3, 149, 1, -21.0, 4}, {false, 8, 2, 1, 1, -3.5, 4},   {false, 1, 511, 17, 1, 0.0, 4},
      {false, 6, 15, 75, 2, -6.0, 4},  {false, 2, 16, 120, 1, -18.0, 1}, {false, 3, 7, 0, 1, -12.25, 2},
      {false, 6, 4, 3, 2, 1.5, 1},     {true, 8, 1, 0, 1, -2.0, 4},    {true, 7, 5, 0, 2, -7.0, 4},
      {true, 2, 33, 0, 2, 0.0, 1},     {false, 5, 9, 149, 1, -9.0, 4},
  };
  const int frames = 4;
  const int n = chips_per_frame * frames;
  std::vector<std::vector<std::int8_t>> values;
  std::vector<channel_spreading> channels;
  for (const added_channel& r : rows) {
    // Uplink takes one value per SF chips; downlink takes two values per symbol for QPSK and four
    // for 16QAM.
    const int per_symbol = r.uplink ? 1 : r.modulation == 1 ? 2 : 4;
    // For example, rate 2 (SF 256) over 1 frame with QPSK gives 38400 / 256 × 2 = 300 values.
    const int count = chips_per_frame * r.frames_spread / spreading_factor_of(r.rate) * per_symbol;
    const std::vector<double> v = test_values(count, static_cast<unsigned>(values.size() * 13 + 5));
    // channel_spreading takes byte values, so the ±1 doubles are stored as int8.
    values.emplace_back(v.begin(), v.end());
    // Every 11th value becomes 0, so a level besides ±1 passes through both paths.
    for (std::size_t k = 0; k < v.size(); k += 11) values.back()[k] = 0;  // as in the PCCPCH and the PICH
  }
  for (std::size_t k = 0; k < std::size(rows); ++k) {
    const added_channel& r = rows[k];
    // values_ptr points into values[k], so values must stay alive and unchanged while channels is
    // used.
    channels.push_back(channel_spreading{r.uplink, r.rate, r.code_no, r.power_db, r.timing, r.modulation,
                                         values[k].data(), static_cast<int>(values[k].size())});
  }
  std::vector<iq_pair> start(n);
  // A nonzero starting signal whose patterns repeat every 977 and 313 chips, so the channel sums
  // must add onto existing content rather than overwrite it.
  for (int j = 0; j < n; ++j) start[j] = iq_pair{0.001 * (j % 977), -0.5 + 0.0001 * (j % 313)};

  std::vector<iq_pair> want = start, chips(n);
  for (const channel_spreading& c : channels) {
    spread_plain(c, chips.data());
    // spread_chips gives the length one spreading covers. The first period is copied onto each
    // later one; for example, frames_spread 1 gives a period of 38400, copied to 38400, 76800 and
    // 115200.
    const int period = spread_chips(c);
    for (int f = period; f < n; f += period) copy_complex(chips.data(), chips.data() + f, period);
    // Channels are added one at a time in array order. Byte equality with the one-pass sum
    // therefore needs the fast path to add in that same order.
    add_complex(want.data(), chips.data(), want.data(), n);
  }
  for (const int threads : {1, 3, 8}) {
    set_worker_limit(threads);
    SCOPED_TRACE(testing::Message() << "threads " << threads);
    std::vector<iq_pair> got = start;
    const worker_team team;
    EXPECT_EQ(add_spread_channels(channels.data(), static_cast<int>(channels.size()), got.data(), n), 0);
    EXPECT_TRUE(same_bytes(got.data(), want.data(), n));
    // The channel's own chips, repeated, as the builders write them.
    for (const channel_spreading& c : channels) {
      // fast is prefilled with -9 so any chip spread_channel_over leaves unwritten shows as a
      // difference.
      std::vector<iq_pair> plain(n), fast(n, iq_pair{-9.0, -9.0});
      spread_plain(c, plain.data());
      for (int f = spread_chips(c); f < n; f += spread_chips(c)) {
        copy_complex(plain.data(), plain.data() + f, spread_chips(c));
      }
      spread_channel_over(c, fast.data(), n);
      ASSERT_TRUE(same_bytes(plain.data(), fast.data(), n)) << "rate " << c.rate_code << " code " << c.code_no;
    }
  }
  set_worker_limit(0);
  // Short sums, down to a single chip, and nothing at all.
  for (const int short_n : {1, 7, 8, 9, 1'023, 1'025}) {
    SCOPED_TRACE(short_n);
    std::vector<iq_pair> got = start;
    add_spread_channels(channels.data(), static_cast<int>(channels.size()), got.data(), short_n);
    std::vector<iq_pair> short_want = start;
    for (const channel_spreading& c : channels) {
      spread_plain(c, chips.data());
      add_complex(short_want.data(), chips.data(), short_want.data(), short_n);
    }
    EXPECT_TRUE(same_bytes(got.data(), short_want.data(), short_n));
    EXPECT_TRUE(same_bytes(got.data() + short_n, start.data() + short_n, n - short_n));
  }
  std::vector<iq_pair> untouched = start;
  // With zero channels, the sum must come back unchanged.
  add_spread_channels(channels.data(), 0, untouched.data(), n);
  EXPECT_TRUE(same_bytes(untouched.data(), start.data(), n));
}

}  // namespace
}  // namespace synthesis
