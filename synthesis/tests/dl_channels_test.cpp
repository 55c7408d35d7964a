/*
 * Checks the downlink channel builders against reference chips built here from simple parts. Data
 * values come from make_data_bits, and slot fields are laid out slot by slot. The values form QPSK
 * or 16QAM symbols, which are spread with an OVSF code and delayed circularly by 256 chips per
 * timing step. Each builder runs over a channel_buffer filled with stale chips and above a guarded
 * scratch reservation, so a test catches wrong chips as well as writes past the signal or into
 * scratch the builder does not own. A second route prepares every channel with prepare_dl_channel,
 * leaving its values on the scratch stack, and sums them with add_spread_channels; the result must
 * equal the sum of the builders' chips exactly. The remaining tests pin single fields and the
 * slot-format, pilot and TPC tables.
 */
#include "dl_channels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "bit_sources.h"
#include "ovsf_spreading.h"
#include "vector_ops.h"
#include "work_area.h"
#include "work_area_fixture.h"

namespace synthesis {
namespace {

using builder_fn = int (*)(const synth_params&, const dl_channel_rec&);

constexpr int guard_doubles = 64;  // reserved below the builders' scratch by an imagined caller
constexpr double guard_value = 7.25;

synth_params request_of(int frames) {
  // Only the frame count is set; every other request field is zero.
  synth_params r{};
  r.signal_length = frames;
  return r;
}

dl_channel_rec record(int type, int rate, int no, double power_db, int timing, int data, int seed, int mod = 1) {
  // Fields go in the struct's order; mod defaults to 1, which the HS-PDSCH cases use for QPSK.
  return dl_channel_rec{type, rate, no, power_db, timing, data, seed, mod};
}

// Bit values of a pattern, made by the bit source that every channel reads.
std::vector<double> data_values(int count, int data, int seed) {
  std::vector<double> v(count);
  make_data_bits(v.data(), count, data, seed);
  return v;
}

// The values of a slotted channel, built from the field sizes of TS 25.211's slot formats: per slot Data1, TPC
// (alternating by slot over the whole signal), TFCI (all 1), Data2, pilot of the slot.
std::vector<double> slotted_values(int frames, int data1, int tpc, int tfci, int data2, int pilot, int data,
                                   int seed) {
  const int slots = 15 * frames;
  // Data values are drawn in one run for the whole signal and used slot by slot, Data1 then Data2,
  // so the pattern continues across slots and frames.
  const std::vector<double> d = data_values((data1 + data2) * slots, data, seed);
  std::vector<double> p(15 * pilot);
  // Pilot bits for all 15 slots of a frame; slot s uses row s % 15, so the rows repeat each frame.
  make_dl_pilot_bits(p.data(), pilot);
  std::vector<double> v;
  auto next = d.begin();
  for (int s = 0; s < slots; ++s) {
    v.insert(v.end(), next, next + data1);
    // TPC follows the slot index over the whole signal: +1.0 in even slots and -1.0 in odd ones.
    v.insert(v.end(), tpc, s % 2 == 0 ? 1.0 : -1.0);
    // TFCI bits are all 1, which is the value -1.0.
    v.insert(v.end(), tfci, -1.0);
    v.insert(v.end(), next + data1, next + data1 + data2);
    next += data1 + data2;
    v.insert(v.end(), p.begin() + (s % 15) * pilot, p.begin() + (s % 15 + 1) * pilot);
  }
  return v;
}

// The chips of values spread at spreading factor sf with code C(sf, code_no), delayed circularly by 256 x timing
// within n chips: QPSK symbols of 2 values, or 16QAM symbols of 4.
std::vector<iq_pair> spread_values(const std::vector<double>& v, int sf, int code_no, double power_db, int timing,
                                   bool qam16) {
  std::vector<double> code(sf);
  make_ovsf_code(code.data(), sf, code_no);
  const double g = std::pow(10.0, 0.05 * power_db) * 0.7071067811865476;
  const int per_symbol = qam16 ? 4 : 2;
  const int symbols = static_cast<int>(v.size()) / per_symbol;
  const int n = symbols * sf;
  std::vector<iq_pair> chips(n);
  for (int s = 0; s < symbols; ++s) {
    const double* b = v.data() + per_symbol * s;
    // b[0] and b[1] give the signs, and 2 - b[2] and 2 - b[3] pick amplitude 1 for +1.0 or 3 for
    // -1.0. For example, b = (1, -1, -1, 1) gives I = 3 x 0.4472 g and Q = -0.4472 g.
    const double i = qam16 ? g * b[0] * (2 - b[2]) * 0.4472 : g * b[0];
    const double q = qam16 ? g * b[1] * (2 - b[3]) * 0.4472 : g * b[1];
    // The chip index is shifted by 256 x timing and wrapped modulo n, so chips delayed past the
    // end reappear at the start; e.g. timing 149 moves chips by 38,144.
    for (int c = 0; c < sf; ++c) chips[(s * sf + c + 256 * timing) % n] = {i * code[c], q * code[c]};
  }
  return chips;
}

struct channel_case {
  std::string name;
  builder_fn build;
  dl_channel_rec rec;
  int frames;
  // The chips of one period of the channel: the whole signal, or one frame that repeats (PICH).
  std::function<std::vector<iq_pair>(const channel_case&)> expected;
};

// Expected silence: all-zero chips over the whole signal, for rate codes whose slots hold no bits.
std::vector<iq_pair> zero_chips(const channel_case& c) { return std::vector<iq_pair>(38'400 * c.frames); }

// Reference for channels of plain data with no slot fields: values_per_frame values per frame at a
// fixed SF.
auto qpsk_data(int values_per_frame, int sf) {
  return [=](const channel_case& c) {
    const dl_channel_rec& r = c.rec;
    return spread_values(data_values(values_per_frame * c.frames, r.data, r.seed), sf, r.no, r.power, r.timing,
                         false);
  };
}

// These S-CCPCH slots have no Data1 and no TPC: TFCI comes first, then data, then pilot.
auto sccpch(int tfci, int data, int pilot, int sf) {
  return [=](const channel_case& c) {
    const dl_channel_rec& r = c.rec;
    return spread_values(slotted_values(c.frames, 0, 0, tfci, data, pilot, r.data, r.seed), sf, r.no, r.power,
                         r.timing, false);
  };
}

auto dpch(int data1, int tpc, int tfci, int data2, int pilot, int sf) {
  return [=](const channel_case& c) {
    const dl_channel_rec& r = c.rec;
    return spread_values(slotted_values(c.frames, data1, tpc, tfci, data2, pilot, r.data, r.seed), sf, r.no,
                         r.power, r.timing, false);
  };
}

// CPICH carries all +1.0 values on code 0 with no delay, whatever its record's code and timing.
// One frame holds 300 values: 150 symbols at SF 256.
std::vector<iq_pair> cpich_chips(const channel_case& c) {
  return spread_values(std::vector<double>(300 * c.frames, 1.0), 256, 0, c.rec.power, 0, false);
}

std::vector<iq_pair> pccpch_chips(const channel_case& c) {
  // Each PCCPCH slot has 10 symbols at SF 256: the first is left empty as two 0.0 values, and 18
  // data values follow. The channel uses code 1 with no delay.
  const std::vector<double> d = data_values(270 * c.frames, c.rec.data, c.rec.seed);
  std::vector<double> v;
  for (int s = 0; s < 15 * c.frames; ++s) {
    v.insert(v.end(), 2, 0.0);
    v.insert(v.end(), d.begin() + 18 * s, d.begin() + 18 * (s + 1));
  }
  return spread_values(v, 256, 1, c.rec.power, 0, false);
}

std::vector<iq_pair> pich_frame_chips(const channel_case& c) {
  // The 18 entries take 16 values each (288), then 12 zero values close the frame, for 300 values
  // in all. Only one frame is built, and every frame of the signal is checked against it.
  constexpr int pattern[18] = {1, 0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 0, 1, 0};
  std::vector<double> v;
  for (int bit : pattern) v.insert(v.end(), 16, bit == 0 ? 1.0 : -1.0);
  v.insert(v.end(), 12, 0.0);
  return spread_values(v, 256, c.rec.no, c.rec.power, c.rec.timing, false);
}

std::vector<iq_pair> hs_pdsch_16qam_chips(const channel_case& c) {
  const dl_channel_rec& r = c.rec;
  // 9,600 values per frame: 2,400 symbols of 4 values at SF 16.
  return spread_values(data_values(9'600 * c.frames, r.data, r.seed), 16, r.no, r.power, r.timing, true);
}

// Each case pairs a builder and record with its reference. Codes, timings, seeds and frame counts
// vary so that each builder's code, delay and pattern paths run, including the largest timing of
// 149.
std::vector<channel_case> channel_cases() {
  return {
      {"P-CPICH", build_cpich, record(1, 5, 9, -3.0, 7, 1, 1), 2, cpich_chips},
      {"PCCPCH", build_pccpch, record(3, 5, 9, -1.5, 7, 3, 0x2A5F1), 3, pccpch_chips},
      {"SCCPCH rate 2, no TFCI", build_sccpch, record(4, 2, 17, -4.0, 3, 2, 0x1234), 1, sccpch(0, 12, 8, 256)},
      {"SCCPCH rate 4, TFCI first", build_sccpch, record(4, 4, 63, 2.0, 149, 5, 0x7ABCDE), 2,
       sccpch(8, 64, 8, 64)},
      {"SCCPCH rate 8", build_sccpch, record(4, 8, 3, 0.0, 12, 1, 0x155), 4, sccpch(8, 1'256, 16, 4)},
      {"DPCH rate 1 at SF 512", build_dl_dpch, record(8, 1, 511, -10.0, 0, 4, 0xFFFFF), 2, dpch(0, 2, 0, 4, 4, 512)},
      {"DPCH rate 3", build_dl_dpch, record(8, 3, 100, 1.25, 42, 7, 0), 1, dpch(6, 2, 0, 24, 8, 128)},
      {"DPCH rate 4", build_dl_dpch, record(8, 4, 5, -7.0, 1, 1, 77), 3, dpch(12, 4, 8, 48, 8, 64)},
      {"DPCH rate 6", build_dl_dpch, record(8, 6, 15, -2.0, 75, 2, 999), 1, dpch(56, 8, 8, 232, 16, 16)},
      {"DPCH rate 8, 4 frames, last timing", build_dl_dpch, record(8, 8, 2, 3.0, 149, 3, 0x7FFFF), 4,
       dpch(248, 8, 8, 1'000, 16, 4)},
      {"type 0 is a DPCH", build_dl_dpch, record(0, 2, 255, 0.0, 9, 6, 0), 1, dpch(2, 2, 0, 8, 8, 256)},
      {"HS-SCCH", build_hs_scch, record(6, 8, 127, -5.0, 30, 2, 0x4321), 2, qpsk_data(600, 128)},
      {"HS-PDSCH QPSK", build_hs_pdsch, record(7, 2, 15, -6.0, 2, 5, 0x1ABCD, 1), 2, qpsk_data(4'800, 16)},
      {"HS-PDSCH 16QAM", build_hs_pdsch, record(7, 2, 1, -6.0, 120, 5, 0x1ABCD, 2), 4, hs_pdsch_16qam_chips},
      {"HS-PDSCH mod 0 is 16QAM", build_hs_pdsch, record(7, 2, 4, 0.0, 0, 1, 3, 0), 1, hs_pdsch_16qam_chips},
      {"PICH, timing wraps within the frame", build_pich, record(5, 8, 200, -8.0, 149, 1, 1), 4, pich_frame_chips},
      {"PICH, one frame", build_pich, record(5, 8, 0, 0.0, 0, 1, 1), 1, pich_frame_chips},
      // Rate codes whose slots hold no bits give a silent channel rather than stale chips.
      {"SCCPCH rate 1", build_sccpch, record(4, 1, 0, 0.0, 0, 1, 1), 2, zero_chips},
      {"SCCPCH rate 0", build_sccpch, record(4, 0, 0, 0.0, 0, 1, 1), 1, zero_chips},
      {"DPCH rate 0", build_dl_dpch, record(8, 0, 0, 0.0, 0, 1, 1), 3, zero_chips},
      {"DPCH rate 9", build_dl_dpch, record(8, 9, 0, 0.0, 0, 1, 1), 1, zero_chips},
      {"DPCH rate -1", build_dl_dpch, record(8, -1, 0, 0.0, 0, 1, 1), 1, zero_chips},
  };
}

class dl_channel_test : public work_area_test {
 protected:
  // Runs a builder as the pipeline does, over a channel_buffer of stale non-zero chips, with a guard reserved
  // below the builder's scratch.
  void run_builder(builder_fn build, const dl_channel_rec& rec, int frames) {
    fill_complex(channel_buffer, -9.0, 9.0, max_chips);  // stale chips of an earlier channel
    scratch_top = 0;
    // The guard lies just below the builder's scratch, so an unbalanced release or a write below
    // its own reservation shows up.
    double* const guard = reserve_scratch(guard_doubles);
    fill_real(guard, guard_value, guard_doubles);
    build(request_of(frames), rec);
    EXPECT_EQ(scratch_top, guard_doubles) << "scratch_top not restored";
    for (int k = 0; k < guard_doubles; ++k) ASSERT_EQ(guard[k], guard_value) << "reserved scratch overwritten";
    release_scratch(guard_doubles);
  }
};

TEST_F(dl_channel_test, EveryBuilderWritesItsChipsAndNothingElse) {
  for (const channel_case& c : channel_cases()) {
    SCOPED_TRACE(c.name);
    run_builder(c.build, c.rec, c.frames);
    const std::vector<iq_pair> expected = c.expected(c);
    const int period = static_cast<int>(expected.size());
    const int n = 38'400 * c.frames;
    // The signal must be a whole number of reference periods; the single PICH frame repeats.
    ASSERT_EQ(n % period, 0);
    int wrong = 0;
    // Stops after five wrong chips to keep the failure log short.
    for (int k = 0; k < n && wrong < 5; ++k) {
      const iq_pair want = expected[k % period];
      if (channel_buffer[k].i != want.i || channel_buffer[k].q != want.q) {
        ADD_FAILURE() << "chip " << k << ": (" << channel_buffer[k].i << ", " << channel_buffer[k].q
                      << "), expected (" << want.i << ", " << want.q << ")";
        ++wrong;
      }
    }
    // Chips past the signal must keep the stale -9/9, so a builder writes only its own frames.
    for (int k = n; k < max_chips; ++k) {
      ASSERT_TRUE(channel_buffer[k].i == -9.0 && channel_buffer[k].q == 9.0) << "chip " << k << " past the signal";
    }
  }
}

// The pipeline's route: every channel prepared, its values left on the scratch stack, and all of them added to a
// zero sum in one pass, gives the sum of the builders' chips bit for bit. A preparation uses no scratch beyond
// channel_preparation_doubles, which the pipeline keeps free for it.
TEST_F(dl_channel_test, PreparedChannelsAddUpToTheBuildersChips) {
  const std::vector<channel_case> cases = channel_cases();
  for (int frames = 1; frames <= 4; ++frames) {
    SCOPED_TRACE(testing::Message() << frames << " frames");
    const int n = 38'400 * frames;
    std::vector<iq_pair> want(n, iq_pair{0.0, 0.0});
    for (const channel_case& c : cases) {
      // The reference sum adds each builder's output into want in case order.
      c.build(request_of(frames), c.rec);
      add_complex(want.data(), channel_buffer, want.data(), n);
    }
    scratch_top = 0;
    std::vector<channel_spreading> prepared;
    for (const channel_case& c : cases) {
      SCOPED_TRACE(c.name);
      const int mark = scratch_top;
      // Each preparation may use up to channel_preparation_doubles above the current top.
      // Everything above that limit is filled with guard values that must survive.
      const int limit = mark + channel_preparation_doubles;
      ASSERT_LE(limit, scratch_stack_doubles);
      fill_real(scratch_stack + limit, guard_value, scratch_stack_doubles - limit);
      channel_spreading channel{};
      const bool has_bits = prepare_dl_channel(request_of(frames), c.rec, channel);
      EXPECT_LE(scratch_top, limit);
      for (int k = limit; k < scratch_stack_doubles; ++k) ASSERT_EQ(scratch_stack[k], guard_value) << k;
      // Prepared channels keep their scratch, so the top grows from case to case; a channel
      // without bits must leave the top where it found it.
      if (has_bits) {
        prepared.push_back(channel);
      } else {
        EXPECT_EQ(scratch_top, mark);
      }
    }
    std::vector<iq_pair> got(n, iq_pair{0.0, 0.0});
    add_spread_channels(prepared.data(), static_cast<int>(prepared.size()), got.data(), n);
    // The comparison is bytewise, so the prepared route must add the channels in the same order,
    // with the same rounding, as building each one and then adding it.
    EXPECT_EQ(std::memcmp(got.data(), want.data(), sizeof(iq_pair) * n), 0);
    // Drops all prepared channels' scratch at once before the next frame count.
    scratch_top = 0;
  }
}

TEST_F(dl_channel_test, CpichAtZeroDbIsOneConstantChip) {
  for (int frames = 1; frames <= 4; ++frames) {
    SCOPED_TRACE(frames);
    run_builder(build_cpich, record(1, 0, 0, 0.0, 0, 0, 0), frames);
    for (int k = 0; k < 38'400 * frames; ++k) {
      ASSERT_EQ(channel_buffer[k].i, 0.7071067811865476) << k;
      ASSERT_EQ(channel_buffer[k].q, 0.7071067811865476) << k;
    }
  }
}

TEST_F(dl_channel_test, PccpchFirstSymbolOfEverySlotIsEmpty) {
  for (int data : {6, 7, 1}) {
    SCOPED_TRACE(data);
    run_builder(build_pccpch, record(3, 0, 0, 0.0, 0, data, 1), 2);
    // Two frames give 30 slots. In each slot the first 256 chips, one symbol, are zero and the
    // rest are nonzero, whatever the data pattern.
    for (int slot = 0; slot < 30; ++slot) {
      const iq_pair* chips = channel_buffer + 2'560 * slot;
      for (int k = 0; k < 256; ++k) ASSERT_TRUE(chips[k].i == 0.0 && chips[k].q == 0.0) << slot << "/" << k;
      for (int k = 256; k < 2'560; ++k) ASSERT_NE(chips[k].i, 0.0) << slot << "/" << k;
    }
  }
}

// The recovered bit values of a QPSK channel at SF sf, code code_no and no timing offset, 2 per symbol.
std::vector<double> despread(const iq_pair* chips, int n, int sf, int code_no, double g) {
  std::vector<double> code(sf);
  make_ovsf_code(code.data(), sf, code_no);
  std::vector<double> v;
  for (int k = 0; k < n; k += sf) {
    // Reads only the first chip of each symbol and divides by code[0] and g, so it needs timing 0
    // and a g that matches the channel's power.
    v.push_back(chips[k].i * code[0] / g);
    v.push_back(chips[k].q * code[0] / g);
  }
  return v;
}

TEST_F(dl_channel_test, DpchSlotFieldsAtSf512) {
  // Slot: no Data1, 2 TPC, no TFCI, 4 Data2, 4 pilot; TPC +1 in even and -1 in odd slots of the whole signal.
  run_builder(build_dl_dpch, record(8, 1, 3, 0.0, 0, 7, 0), 2);
  // Two frames at SF 512 give 150 symbols and 300 values, 10 per slot.
  const std::vector<double> v = despread(channel_buffer, 2 * 38'400, 512, 3, 0.7071067811865476);
  ASSERT_EQ(v.size(), 300u);
  const double pilot[3][4] = {{-1, -1, -1, -1}, {-1, -1, 1, 1}, {-1, -1, 1, -1}};  // 1111, 1100, 1101
  for (int slot = 0; slot < 30; ++slot) {
    SCOPED_TRACE(slot);
    const double* s = v.data() + 10 * slot;
    const double tpc = slot % 2 == 0 ? 1.0 : -1.0;
    EXPECT_EQ(s[0], tpc);
    EXPECT_EQ(s[1], tpc);
    for (int k = 2; k < 6; ++k) EXPECT_EQ(s[k], -1.0);  // all-ones data
    if (slot % 15 < 3) {
      for (int k = 0; k < 4; ++k) EXPECT_EQ(s[6 + k], pilot[slot % 15][k]);
    }
  }
}

TEST_F(dl_channel_test, SccpchTfciPrecedesDataOnlyFromRateCode4) {
  for (int rate : {2, 3, 4, 5}) {
    SCOPED_TRACE(rate);
    // SF halves with each rate step from 512; e.g. rate 2 is 256 and rate 5 is 32.
    const int sf = 512 >> (rate - 1);
    run_builder(build_sccpch, record(4, rate, 0, 0.0, 0, 6, 0), 1);
    const std::vector<double> v = despread(channel_buffer, 38'400, sf, 0, 0.7071067811865476);
    // From rate code 4 up, 8 TFCI bits (-1.0) open the slot; below that, data starts the slot.
    const int tfci = rate >= 4 ? 8 : 0;
    for (int slot = 0; slot < 15; ++slot) {
      // Each slot holds an equal share of the recovered values, v.size() / 15.
      const double* s = v.data() + slot * static_cast<int>(v.size()) / 15;
      for (int k = 0; k < tfci; ++k) ASSERT_EQ(s[k], -1.0) << slot;
      ASSERT_EQ(s[tfci], 1.0) << slot;  // all-zeros data follows
    }
  }
}

TEST_F(dl_channel_test, PichEndsEachFrameEmptyAndRepeatsIt) {
  for (int timing : {0, 5}) {
    SCOPED_TRACE(timing);
    run_builder(build_pich, record(5, 0, 7, 0.0, timing, 0, 0), 4);
    for (int k = 0; k < 38'400; ++k) {
      // Undoes the circular delay; e.g. with timing 5, chip 1,280 maps back to chip 0 of the
      // undelayed frame.
      const int undelayed = (k - 256 * timing + 38'400) % 38'400;
      // The closing 12 values are 6 symbols of 256 chips, chips 36,864 to 38,399 before the delay.
      const bool empty = undelayed >= 36'864;
      ASSERT_EQ(channel_buffer[k].i == 0.0, empty) << k;
      for (int f = 1; f < 4; ++f) {
        ASSERT_EQ(channel_buffer[f * 38'400 + k].i, channel_buffer[k].i);
        ASSERT_EQ(channel_buffer[f * 38'400 + k].q, channel_buffer[k].q);
      }
    }
  }
}

TEST(dl_slot_formats, EveryRateCodeWithBitsFillsTheSlot) {
  for (int r = 1; r <= 8; ++r) {
    SCOPED_TRACE(r);
    const int values = 10 << (r - 1);  // 2,560 chips at SF 512 / 2^(r-1), 2 values per symbol
    EXPECT_EQ(slot_values(*dpch_slot_format(r)), values);
    if (r >= 2) {
      EXPECT_EQ(slot_values(*sccpch_slot_format(r)), values);
    }
  }
  // Rate 1 has an S-CCPCH entry with no bits, and DPCH rate 0 likewise; codes outside the table
  // have no entry.
  EXPECT_EQ(slot_values(*sccpch_slot_format(1)), 0);
  EXPECT_EQ(slot_values(*dpch_slot_format(0)), 0);
  EXPECT_EQ(dpch_slot_format(9), nullptr);
  EXPECT_EQ(sccpch_slot_format(-1), nullptr);
}

TEST(dl_slot_formats, RateCodesWithEntries) {
  struct row {
    int type, rate;
    bool has_entry;
  };
  // In these rows, types 4, 8 and 0 depend on the rate code; every other type shown reports an
  // entry for any rate.
  const row rows[] = {
      {4, 0, false}, {4, 1, false}, {4, 2, true},  {4, 8, true},  {4, 9, false}, {8, 0, false},
      {8, 1, true},  {8, 8, true},  {8, 9, false}, {0, 1, true},  {0, 0, false}, {9, 4, true},
      {1, 0, true},  {2, -3, true}, {3, 99, true}, {5, 0, true},  {6, 12, true}, {7, 1, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.type) + "/" + std::to_string(r.rate));
    EXPECT_EQ(dl_rate_has_entry(r.type, r.rate), r.has_entry);
  }
}

std::string bits_of(const double* v, int n) {
  std::string s;
  // '?' marks a value that is neither +1.0 nor -1.0.
  for (int k = 0; k < n; ++k) s += v[k] == -1.0 ? '1' : v[k] == 1.0 ? '0' : '?';
  return s;
}

TEST(dl_pilot_bits, PatternsOfTs25211) {
  struct row {
    int npilot, slot;
    const char* bits;
  };
  const row rows[] = {
      {4, 0, "1111"},      {4, 2, "1101"},      {4, 14, "1100"},
      {8, 0, "11111110"},  {8, 9, "11111111"},  {8, 11, "11101111"},
      {16, 0, "1111111011111110"}, {16, 6, "1111110011101111"}, {16, 14, "1100111111101101"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.npilot) + "/" + std::to_string(r.slot));
    std::vector<double> v(15 * r.npilot);
    make_dl_pilot_bits(v.data(), r.npilot);
    EXPECT_EQ(bits_of(v.data() + r.slot * r.npilot, r.npilot), r.bits);
  }
  for (int npilot : {4, 8, 16}) {
    std::vector<double> v(15 * npilot);
    make_dl_pilot_bits(v.data(), npilot);
    // For every pilot length, each group of four values starts with two 1 bits.
    for (int k = 0; k < 15 * npilot; k += 4) EXPECT_EQ(bits_of(v.data() + k, 2), "11") << npilot << "/" << k;
  }
  for (int npilot : {0, 2, 6, 32}) {
    // Unsupported pilot lengths leave the buffer as filled, with 3.0.
    std::vector<double> v(15 * 32, 3.0);
    make_dl_pilot_bits(v.data(), npilot);
    EXPECT_EQ(v, std::vector<double>(15 * 32, 3.0)) << npilot;
  }
}

TEST(dl_tpc_bits, AlternateBySlot) {
  std::vector<double> v(12, 0.0);
  // 3 TPC values per slot over 4 slots: +1.0 in slots 0 and 2, and -1.0 in slots 1 and 3.
  make_tpc_bits(v.data(), 3, 4);
  EXPECT_EQ(bits_of(v.data(), 12), "000111000111");
  make_tpc_bits(v.data(), 0, 4);  // no TPC field writes nothing
  EXPECT_EQ(bits_of(v.data(), 12), "000111000111");
}

}  // namespace
}  // namespace synthesis
