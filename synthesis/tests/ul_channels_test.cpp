/*
 * Checks the uplink builders (DPCCH, HS-DPCCH and DPDCH) by despreading channel_buffer with the
 * OVSF code and comparing the recovered ±1 symbols with expected bit strings or data patterns.
 * despread also requires every chip to equal value times amplitude times code chip, with the other
 * branch exactly zero. expect_untouched_after then checks that nothing past the channel's frames
 * was written and that scratch_top is back at zero. A separate test checks that preparing every
 * channel and summing with add_spread_channels reproduces, bit for bit, the sum of the builders'
 * outputs. The CQI encoder is tested on its own for linearity.
 */
#include "ul_channels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bit_sources.h"
#include "ovsf_spreading.h"
#include "vector_ops.h"
#include "work_area_fixture.h"

namespace synthesis {
namespace {

// This is 1/sqrt 2, the chip amplitude the tests expect at 0 dB.
constexpr double amp_0db = 0.7071067811865476;

synth_params request_of(int frames) {
  synth_params p{};
  p.signal_length = frames;
  return p;
}

class ul_channels_test : public work_area_test {
 protected:
  // Symbol values carried on one branch, checked chip by chip against value x amplitude x code, with the other
  // branch exactly zero. Returns the values (+-1) read from the first chip of each symbol.
  std::vector<double> despread(int frames, int sf, int code_no, bool on_i, double amplitude) {
    std::vector<double> code(sf);
    make_ovsf_code(code.data(), sf, code_no);
    // The symbol count is chips divided by the spreading factor. For example, 2 frames at SF 256
    // give 300 symbols.
    const int count = chips_per_frame * frames / sf;
    std::vector<double> values(count);
    for (int j = 0; j < count; ++j) {
      const iq_pair* chips = channel_buffer + j * sf;
      // Chip 0 fixes the symbol value once amplitude and code are divided out. The remaining chips
      // must then agree with that value.
      values[j] = (on_i ? chips[0].i : chips[0].q) / (amplitude * code[0]);
      for (int c = 0; c < sf; ++c) {
        const double carried = on_i ? chips[c].i : chips[c].q;
        const double other = on_i ? chips[c].q : chips[c].i;
        EXPECT_EQ(carried, amplitude * values[j] * code[c]) << "chip " << j * sf + c;
        EXPECT_EQ(other, 0.0) << "chip " << j * sf + c;
        // The loop stops at the first failure, so a wrong channel reports one chip rather than
        // every chip.
        if (testing::Test::HasFailure()) return values;
      }
    }
    return values;
  }

  // Nothing written past the channel's chips.
  void expect_untouched_after(int frames) {
    // Only every 997th chip is sampled. The fixture filled the buffer with NaN, so a non-NaN value
    // there is a write past the channel.
    for (int k = chips_per_frame * frames; k < max_chips; k += 997) ASSERT_TRUE(std::isnan(channel_buffer[k].i));
    EXPECT_EQ(scratch_top, 0);
  }
};

std::string bits_of(const std::vector<double>& values, int first, int count) {
  std::string bits;
  // A negative value reads as bit '1' and a positive one as '0'.
  for (int k = first; k < first + count; ++k) bits += values[k] < 0 ? '1' : '0';
  return bits;
}

TEST_F(ul_channels_test, dpcch_slots_carry_pilot_tfci_and_tpc_on_q_with_code_0) {
  ul_channel_rec rec{1, 8, 5, 1, 0.0, 1, 9};  // branch I and code 5 are ignored
  build_ul_dpcch(request_of(2), rec);
  // At SF 256 each slot carries 10 symbols, so one frame carries 150 symbols.
  const std::vector<double> v = despread(2, 256, 0, false, amp_0db);
  ASSERT_EQ(v.size(), 300u);
  struct row {
    int frame, slot;
    const char* bits;  // pilot, TFCI, TPC
  };
  const row rows[] = {
      {0, 0, "111110" "11" "00"}, {0, 1, "100110" "11" "11"}, {0, 9, "111111" "11" "11"},
      {0, 14, "100111" "11" "00"}, {1, 0, "111110" "11" "11"}, {1, 1, "100110" "11" "00"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << "frame " << r.frame << " slot " << r.slot);
    // Slot s of frame f starts at symbol (15f + s) * 10. For example, frame 1, slot 1 starts at
    // symbol 160.
    EXPECT_EQ(bits_of(v, (15 * r.frame + r.slot) * 10, 10), r.bits);
  }
  expect_untouched_after(2);
}

TEST_F(ul_channels_test, hs_dpcch_subframes_carry_ack_and_the_cqi_codeword) {
  ul_channel_rec rec{2, 1, 33, 1, -3.0, 4, 0};
  build_hs_dpcch(request_of(1), rec);
  // 150 symbols make 5 subframes of 30 symbols each: 10 ACK symbols followed by a 20-symbol CQI
  // codeword.
  const std::vector<double> v = despread(1, 256, 33, true, channel_amplitude(-3.0));
  ASSERT_EQ(v.size(), 150u);
  for (int m = 0; m < 5; ++m) {
    SCOPED_TRACE(m);
    EXPECT_EQ(bits_of(v, 30 * m, 30), "1111111111" "00101100110100111111");
  }
  expect_untouched_after(1);
}

TEST_F(ul_channels_test, hs_dpcch_on_q) {
  ul_channel_rec rec{2, 1, 7, 2, 0.0, 1, 1};
  build_hs_dpcch(request_of(4), rec);
  const std::vector<double> v = despread(4, 256, 7, false, amp_0db);
  // Symbol 570 = 19 * 30 starts the last of the 20 subframes in four frames.
  EXPECT_EQ(bits_of(v, 570, 30), "1111111111" "00101100110100111111");
}

TEST_F(ul_channels_test, dpdch_carries_its_data_pattern_at_its_rate) {
  struct row {
    int rate, code_no, branch, data, seed, frames;
  };
  const row rows[] = {{8, 3, 1, 1, 0x1FF, 1}, {1, 511, 2, 5, 0x7FFFFF, 2}, {5, 17, 7, 3, 12345, 4}};
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << "rate " << r.rate);
    ul_channel_rec rec{3, r.rate, r.code_no, r.branch, 2.0, r.data, r.seed};
    build_ul_dpdch(request_of(r.frames), rec);
    const int sf = spreading_factor_of(r.rate);
    const std::vector<double> v = despread(r.frames, sf, r.code_no, r.branch == 1, channel_amplitude(2.0));
    ASSERT_EQ(static_cast<int>(v.size()), chips_per_frame * r.frames / sf);
    std::vector<double> expected(v.size());
    // make_data_bits is given the same pattern and seed, so it produces the ±1 symbols the channel
    // must carry.
    make_data_bits(expected.data(), static_cast<int>(v.size()), r.data, r.seed);
    EXPECT_EQ(v, expected);
    expect_untouched_after(r.frames);
  }
}

TEST_F(ul_channels_test, dpdch_of_all_zeros_at_0_db_is_constant_on_i) {
  ul_channel_rec rec{3, 8, 0, 1, 0.0, 6, 0};
  build_ul_dpdch(request_of(1), rec);
  for (int k = 0; k < chips_per_frame; ++k) {
    // Code 0 is all ones, so every chip shows the symbol value itself at the 0 dB amplitude.
    ASSERT_EQ(channel_buffer[k].i, amp_0db);
    ASSERT_EQ(channel_buffer[k].q, 0.0);
  }
}

// The pipeline's route: every channel prepared, its values left on the scratch stack within
// channel_preparation_doubles, and all added to a zero sum in one pass, gives the sum of the builders' chips.
TEST_F(ul_channels_test, prepared_channels_add_up_to_the_builders_chips) {
  using builder = int (*)(const synth_params&, const ul_channel_rec&);
  struct row {
    builder build;
    ul_channel_rec rec;
  };
  const row rows[] = {
      {build_ul_dpcch, {1, 2, 0, 2, -5.0, 1, 1}},        {build_hs_dpcch, {2, 2, 33, 1, -6.0, 1, 1}},
      {build_ul_dpdch, {3, 8, 1, 1, 0.0, 5, 0x123456}}, {build_ul_dpdch, {3, 4, 16, 2, -2.0, 1, 3}},
      {build_ul_dpdch, {3, 1, 500, 2, 1.0, 2, 99}},     {build_ul_dpdch, {3, 9, 7, 1, -3.0, 7, 0}},
      {build_hs_dpcch, {2, 2, 5, 2, -1.0, 1, 1}},       {build_ul_dpcch, {0, 8, 5, 1, -1.0, 3, 7}},
  };
  for (int frames = 1; frames <= 4; ++frames) {
    SCOPED_TRACE(testing::Message() << frames << " frames");
    const int n = chips_per_frame * frames;
    // The expected sum is built by running each builder into channel_buffer and adding its chips
    // in row order.
    std::vector<iq_pair> want(n, iq_pair{0.0, 0.0});
    for (const row& r : rows) {
      r.build(request_of(frames), r.rec);
      add_complex(want.data(), channel_buffer, want.data(), n);
    }
    std::vector<channel_spreading> prepared;
    for (const row& r : rows) {
      SCOPED_TRACE(testing::Message() << "type " << r.rec.type << " rate " << r.rec.rate);
      // Each preparation may use at most channel_preparation_doubles above the current top. The
      // stack above that limit is filled with 7.25 and must keep that value.
      const int limit = scratch_top + channel_preparation_doubles;
      ASSERT_LE(limit, scratch_stack_doubles);
      fill_real(scratch_stack + limit, 7.25, scratch_stack_doubles - limit);
      prepared.emplace_back();
      EXPECT_TRUE(prepare_ul_channel(request_of(frames), r.rec, prepared.back()));
      // scratch_top may rise, since prepared values stay on the stack for add_spread_channels, but
      // it must not pass the limit.
      EXPECT_LE(scratch_top, limit);
      for (int k = limit; k < scratch_stack_doubles; ++k) ASSERT_EQ(scratch_stack[k], 7.25) << k;
    }
    std::vector<iq_pair> got(n, iq_pair{0.0, 0.0});
    add_spread_channels(prepared.data(), static_cast<int>(prepared.size()), got.data(), n);
    // memcmp demands bitwise equality, so the single pass must round exactly as the
    // builder-by-builder sum does.
    EXPECT_EQ(std::memcmp(got.data(), want.data(), sizeof(iq_pair) * n), 0);
    // The prepared channels left their values on the stack, so scratch_top is reset before the
    // next frame count.
    scratch_top = 0;
  }
}

TEST(cqi_code, is_the_linear_20_5_code) {
  double word31[20];
  encode_cqi(word31, 31);
  const double expected[20] = {1, 1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1, 1, 1, -1, -1, -1, -1, -1, -1};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(word31[i], expected[i]) << i;
  // Linear: the codeword of a XOR b is the product of the two codewords; 0 gives all +1.
  double a[20], b[20], ab[20];
  // All 32 x 32 pairs of 5-bit inputs are checked, so linearity holds over the whole input range.
  for (int x = 0; x < 32; ++x) {
    for (int y = 0; y < 32; ++y) {
      encode_cqi(a, x);
      encode_cqi(b, y);
      encode_cqi(ab, x ^ y);
      for (int i = 0; i < 20; ++i) ASSERT_EQ(ab[i], a[i] * b[i]);
    }
  }
  encode_cqi(a, 0);
  for (double v : a) EXPECT_EQ(v, 1.0);
}

}  // namespace
}  // namespace synthesis
