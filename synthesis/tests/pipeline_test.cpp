/*
 * Runs the downlink and uplink entry points end to end and checks their outputs. run holds one
 * request with its channel records, a work area filled with NaN, and output buffers followed by
 * guard areas filled with a sentinel. This shows writes past the promised sizes and reads of
 * scratch that was never written. The tests check sample counts, silence, where the SCH enters,
 * per-frame scrambling, reference output, I/Q exchange and default channel types. They also check
 * that output does not depend on threads or on earlier work-area contents. reference_signal
 * rebuilds each signal from the separate stages for a byte comparison. The last test loads the
 * built shared library and compares its exports with the linked pipeline.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "dl_channels.h"
#include "frequency_offset.h"
#include "omsilo.h"
#include "parallel_ranges.h"
#include "pulse_shaping.h"
#include "scrambling_codes.h"
#include "sync_channel.h"
#include "ul_channels.h"
#include "vector_ops.h"
#include "work_area.h"

namespace synthesis {
namespace {

// Fills the work area, so a stage that reads scratch before writing it spreads NaN into the
// output, where any_nan catches it.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr int guard = 4096;  // elements after each buffer that must stay untouched
constexpr double sentinel = -12345.5;

// A request's buffers, sized to the minimum the library may assume plus a guard that must stay untouched.
struct run {
  synth_params request{};
  std::vector<dl_channel_rec> dl;
  std::vector<ul_channel_rec> ul;
  std::vector<double> work;
  std::vector<iq_pair> iq;
  std::vector<iq_pair> ref;
  // Left at -1 until a call, so an entry point that never sets the sample count is visible.
  int32_t count = -1;
  int result = -1;

  // Defaults: 4× oversampling, one frame, filter length 5, scrambling number 0, iq_inverse 1 (no
  // exchange), ref_output 0 (ref untouched) and a zero frequency offset.
  explicit run(int os = 4, int frames = 1, int filter_len = 5) {
    request.scrambling_no = 0;
    request.filter_type = 2;
    request.filter_len = filter_len;
    request.over_sample = os;
    request.signal_length = frames;
    request.iq_inverse = 1;
    request.ref_output = 0;
    request.freq_offset_type = 1;
    request.freq_offset = 0.0;
  }

  // For example, 4 frames give 4 × 38400 = 153600 chips, and at os 4 that makes 614400 samples.
  int chips() const { return chips_per_frame * request.signal_length; }
  int samples() const { return request.over_sample * chips(); }
  // The chip signal after scrambling, SCH and I/Q inversion, where the pipeline leaves it in the work area.
  const iq_pair* chip_signal() const { return reinterpret_cast<const iq_pair*>(work.data() + sum_buffer_index); }

  // Resets every buffer before a run: NaN over the work area itself, and the sentinel in all
  // guards and output buffers. call() skips this so tests can run over a work area they prepared
  // themselves.
  void prepare() {
    work.assign(work_area_doubles + guard, nan);
    std::fill(work.begin() + work_area_doubles, work.end(), sentinel);
    iq.assign(samples() + guard, iq_pair{sentinel, sentinel});
    ref.assign(chips() + guard, iq_pair{sentinel, sentinel});
  }

  int downlink() {
    prepare();
    return call(true);
  }

  int uplink() {
    prepare();
    return call(false);
  }

  // The entry point over the work area as it is.
  int call(bool downlink) {
    if (downlink) {
      // channel_count is taken from the record vector just before the call, so records changed
      // after construction are counted.
      request.channel_count = static_cast<int32_t>(dl.size());
      result = tg_omsilo_bs(&request, dl.data(), &count, iq.data(), ref.data(), work.data());
    } else {
      request.channel_count = static_cast<int32_t>(ul.size());
      result = tg_omsilo_ms(&request, ul.data(), &count, iq.data(), ref.data(), work.data());
    }
    return result;
  }

  // Fails on the first work-area double past work_area_doubles, or iq element past samples(), that
  // no longer holds the sentinel.
  void expect_guards_intact() const {
    for (int k = work_area_doubles; k < static_cast<int>(work.size()); ++k) ASSERT_EQ(work[k], sentinel) << k;
    for (int k = samples(); k < static_cast<int>(iq.size()); ++k) ASSERT_EQ(iq[k].i, sentinel) << k;
  }
};

bool same_bytes(const void* a, const void* b, std::size_t bytes) { return std::memcmp(a, b, bytes) == 0; }

bool any_nan(const std::vector<iq_pair>& v, int n) {
  for (int k = 0; k < n; ++k) {
    if (std::isnan(v[k].i) || std::isnan(v[k].q)) return true;
  }
  return false;
}

// Builds a record in the field order of dl_channel_rec; by default timing is 0, data and seed are
// 1, and modulation is 1 (QPSK).
dl_channel_rec dl_rec(int type, int rate, int no, double power, int timing = 0, int data = 1, int seed = 1,
                      int mod = 1) {
  return dl_channel_rec{type, rate, no, power, timing, data, seed, mod};
}

ul_channel_rec ul_rec(int type, int rate, int no, int iq, double power, int data = 1, int seed = 1) {
  return ul_channel_rec{type, rate, no, iq, power, data, seed};
}

// Every downlink channel type, with timing offsets and both modulations.
std::vector<dl_channel_rec> busy_downlink() {
  // Covers types 1 to 8, with timings up to 149, type 7 in both modulations and a rate 1 channel
  // on its last code, 511.
  return {dl_rec(1, 2, 0, -10), dl_rec(2, 2, 0, -12),        dl_rec(3, 2, 1, -10, 0, 2, 77),
          dl_rec(4, 4, 5, -13, 3, 3, 99), dl_rec(5, 2, 16, -18, 120),  dl_rec(6, 3, 7, -15, 4, 4, 5),
          dl_rec(7, 6, 4, -8, 7, 5, 0x7FFFFF, 1), dl_rec(7, 6, 5, -8, 7, 5, 3, 2), dl_rec(8, 8, 3, -9, 149, 1, 511),
          dl_rec(8, 1, 511, -20, 1, 7, 0)};
}

std::vector<ul_channel_rec> busy_uplink() {
  return {ul_rec(1, 2, 0, 2, -5), ul_rec(2, 2, 33, 1, -6), ul_rec(3, 8, 1, 1, 0, 5, 0x123456),
          ul_rec(3, 4, 16, 2, -2, 1, 3)};
}

TEST(pipeline, sample_count_is_os_times_38400_times_frames) {
  struct row {
    int os, frames, freq_offset_type;
  };
  // freq_offset_type 9 lies outside the types used elsewhere and must still give the full sample
  // count.
  for (const row& r : {row{4, 1, 1}, row{7, 3, 2}, row{25, 1, 3}, row{13, 4, 9}}) {
    SCOPED_TRACE(testing::Message() << "os " << r.os << " frames " << r.frames);
    run dl(r.os, r.frames);
    dl.request.freq_offset_type = r.freq_offset_type;
    dl.request.freq_offset = 1.25;
    dl.dl = {dl_rec(1, 2, 0, 0)};
    EXPECT_EQ(dl.downlink(), 0);
    EXPECT_EQ(dl.count, r.os * 38'400 * r.frames);
    dl.expect_guards_intact();
    run ul(r.os, r.frames);
    ul.ul = {ul_rec(1, 2, 0, 2, 0)};
    ul.request.freq_offset_type = r.freq_offset_type;
    EXPECT_EQ(ul.uplink(), 0);
    EXPECT_EQ(ul.count, r.os * 38'400 * r.frames);
    ul.expect_guards_intact();
  }
}

TEST(pipeline, no_channels_gives_silence) {
  for (bool downlink : {true, false}) {
    run r(5, 2);
    r.request.freq_offset_type = 3;
    r.request.freq_offset = 2.0;
    // With no channels, even with a frequency offset, every sample must be exactly 0.
    EXPECT_EQ(downlink ? r.downlink() : r.uplink(), 0);
    EXPECT_EQ(r.count, 5 * 38'400 * 2);
    for (int k = 0; k < r.samples(); ++k) {
      ASSERT_EQ(r.iq[k].i, 0.0) << k;
      ASSERT_EQ(r.iq[k].q, 0.0) << k;
    }
  }
}

// The SCH is added after scrambling: the chip signal of an SCH alone is the SCH builder's output itself, zero
// outside the first 256 chips of every slot, and with scrambling number 0 at 0 dB chip 0 of every frame is (1, 1).
TEST(pipeline, sch_is_added_unscrambled) {
  run r(4, 2);
  r.dl = {dl_rec(2, 0, 0, 0.0)};
  ASSERT_EQ(r.downlink(), 0);
  const iq_pair* chips = r.chip_signal();
  for (int f = 0; f < 2; ++f) {
    EXPECT_EQ(chips[f * chips_per_frame].i, 1.0);
    EXPECT_EQ(chips[f * chips_per_frame].q, 1.0);
  }
  int nonzero = 0;
  for (int k = 0; k < r.chips(); ++k) {
    // The SCH occupies only the first 256 chips of each slot, and everything else must be exactly
    // 0.
    const bool in_sync_code = k % chips_per_slot < 256;
    if (!in_sync_code) {
      ASSERT_EQ(chips[k].i, 0.0) << k;
      ASSERT_EQ(chips[k].q, 0.0) << k;
    }
    nonzero += chips[k].i != 0.0;
  }
  EXPECT_GT(nonzero, 0);

  // The same chips as the builder gives, whatever the scrambling code number.
  run s(4, 2);
  s.request.scrambling_no = 128 * 5 + 3;
  s.dl = {dl_rec(1, 2, 0, -3.0), dl_rec(2, 0, 0, -1.5), dl_rec(8, 5, 4, -3.0, 2)};
  // A copy of s before it runs, without the SCH record. The difference of the two chip signals
  // isolates what the SCH added after scrambling.
  run without_sch = s;
  without_sch.dl = {dl_rec(1, 2, 0, -3.0), dl_rec(8, 5, 4, -3.0, 2)};
  ASSERT_EQ(s.downlink(), 0);
  ASSERT_EQ(without_sch.downlink(), 0);
  // A separate work area for building the SCH alone; its chips are then read from channel_buffer.
  std::vector<double> work(work_area_doubles);
  partition_work_area(work.data());
  build_sch(s.request, s.dl[1]);
  for (int k = 0; k < s.chips(); ++k) {
    // A tolerance is used because subtracting two summed signals need not reproduce the builder's
    // values bit for bit.
    ASSERT_NEAR(s.chip_signal()[k].i - without_sch.chip_signal()[k].i, channel_buffer[k].i, 1e-12) << k;
    ASSERT_NEAR(s.chip_signal()[k].q - without_sch.chip_signal()[k].q, channel_buffer[k].q, 1e-12) << k;
  }
}

TEST(pipeline, two_sch_records_are_both_added) {
  run one(4, 1), two(4, 1);
  one.dl = {dl_rec(2, 0, 0, 0.0)};
  // The -300 dB channel between the two SCH records adds nothing visible. Both SCH records must
  // still be added, doubling the first 256 chips.
  two.dl = {dl_rec(2, 0, 0, 0.0), dl_rec(1, 2, 0, -300.0), dl_rec(2, 0, 0, 0.0)};
  ASSERT_EQ(one.downlink(), 0);
  ASSERT_EQ(two.downlink(), 0);
  for (int k = 0; k < 256; ++k) EXPECT_NEAR(two.chip_signal()[k].i, 2 * one.chip_signal()[k].i, 1e-12) << k;
}

TEST(pipeline, every_frame_is_scrambled_with_the_same_code) {
  for (bool downlink : {true, false}) {
    SCOPED_TRACE(downlink);
    run r(4, 4);
    r.request.scrambling_no = downlink ? 262'142 : 16'777'215;
    r.dl = {dl_rec(1, 2, 0, 0.0)};
    r.ul = {ul_rec(3, 8, 0, 1, 0.0, 6, 0)};  // a DPDCH of all zeros; the DPCCH's TPC bits change per frame
    ASSERT_EQ(downlink ? r.downlink() : r.uplink(), 0);
    const iq_pair* chips = r.chip_signal();
    // Every later frame must equal frame 0 byte for byte, so the scrambling code starts afresh at
    // each frame.
    for (int f = 1; f < 4; ++f) {
      EXPECT_TRUE(same_bytes(chips, chips + f * chips_per_frame, sizeof(iq_pair) * chips_per_frame)) << f;
    }
    // And it is scrambled: a P-CPICH alone is not constant any more.
    bool varies = false;
    for (int k = 1; k < 64; ++k) varies = varies || chips[k].i != chips[0].i || chips[k].q != chips[0].q;
    EXPECT_TRUE(varies);
  }
}

TEST(pipeline, ref_buffer_is_written_only_for_ref_output_1) {
  // 0, 2 and -1 must all leave ref untouched; only 1 writes chips() entries and nothing past them.
  for (int ref_output : {0, 2, -1, 1}) {
    SCOPED_TRACE(ref_output);
    run r(4, 2);
    r.request.ref_output = ref_output;
    r.dl = {dl_rec(1, 2, 0, 0.0), dl_rec(2, 0, 0, 0.0)};
    ASSERT_EQ(r.downlink(), 0);
    const int written = ref_output == 1 ? r.chips() : 0;
    for (int k = 0; k < written; ++k) ASSERT_NE(r.ref[k].i, sentinel) << k;
    for (int k = written; k < static_cast<int>(r.ref.size()); ++k) {
      ASSERT_EQ(r.ref[k].i, sentinel) << k;
      ASSERT_EQ(r.ref[k].q, sentinel) << k;
    }
  }
}

TEST(pipeline, iq_inverse_2_exchanges_i_and_q_before_the_filter) {
  for (bool downlink : {true, false}) {
    SCOPED_TRACE(downlink);
    run plain(4, 1), swapped(4, 1);
    // Each run gets both record lists; the link called uses only its own.
    plain.dl = swapped.dl = busy_downlink();
    plain.ul = swapped.ul = busy_uplink();
    plain.request.ref_output = swapped.request.ref_output = 1;
    swapped.request.iq_inverse = 2;
    ASSERT_EQ(downlink ? plain.downlink() : plain.uplink(), 0);
    ASSERT_EQ(downlink ? swapped.downlink() : swapped.uplink(), 0);
    for (int k = 0; k < plain.chips(); ++k) {
      ASSERT_EQ(plain.chip_signal()[k].i, swapped.chip_signal()[k].q) << k;
      ASSERT_EQ(plain.chip_signal()[k].q, swapped.chip_signal()[k].i) << k;
    }
    // The filter's taps are real, so the oversampled output is exchanged exactly too.
    for (int k = 0; k < plain.samples(); ++k) {
      ASSERT_EQ(plain.iq[k].i, swapped.iq[k].q) << k;
      ASSERT_EQ(plain.iq[k].q, swapped.iq[k].i) << k;
    }
  }
}

TEST(pipeline, out_of_range_type_codes_build_the_default_channel) {
  run dpch(4, 1), other(4, 1);
  // An out-of-range type must give the same output as this type 8 record with identical fields,
  // matching the default branch of reference_signal.
  dpch.dl = {dl_rec(8, 6, 3, -1, 5, 2, 9)};
  ASSERT_EQ(dpch.downlink(), 0);
  for (int type : {0, 9, -4}) {
    SCOPED_TRACE(type);
    other.dl = {dl_rec(type, 6, 3, -1, 5, 2, 9)};
    ASSERT_EQ(other.downlink(), 0);
    EXPECT_TRUE(same_bytes(dpch.iq.data(), other.iq.data(), sizeof(iq_pair) * dpch.samples()));
  }
  run dpcch(4, 1), ul_other(4, 1);
  dpcch.ul = {ul_rec(1, 2, 0, 2, -1)};
  ASSERT_EQ(dpcch.uplink(), 0);
  for (int type : {0, 4}) {
    SCOPED_TRACE(type);
    // DPCCH output uses rate 2, code 0 and branch 2, yet equals this record's output.
    ul_other.ul = {ul_rec(type, 8, 5, 1, -1, 3, 7)};  // rate, code, branch and pattern are ignored
    ASSERT_EQ(ul_other.uplink(), 0);
    EXPECT_TRUE(same_bytes(dpcch.iq.data(), ul_other.iq.data(), sizeof(iq_pair) * dpcch.samples()));
  }
}

// An uplink DPDCH spreads at SF 256 for a rate code outside 1..8, as rate code 2 does.
TEST(pipeline, dpdch_rate_codes_outside_the_table_spread_at_sf_256) {
  run sf256(4, 2), other(4, 2);
  // A type 3 (DPDCH) record at rate 2, beside a DPCCH, is the reference for the rates outside the
  // table.
  sf256.ul = {ul_rec(1, 2, 0, 2, -2), ul_rec(3, 2, 200, 1, -1, 2, 77)};
  ASSERT_EQ(sf256.uplink(), 0);
  for (int rate : {0, 9, -1}) {
    SCOPED_TRACE(rate);
    other.ul = {ul_rec(1, 2, 0, 2, -2), ul_rec(3, rate, 200, 1, -1, 2, 77)};
    ASSERT_EQ(other.uplink(), 0);
    EXPECT_EQ(other.count, sf256.count);
    EXPECT_TRUE(same_bytes(sf256.iq.data(), other.iq.data(), sizeof(iq_pair) * sf256.samples()));
  }
}

// Whatever the work area held before, and however many threads run, the same request gives the same bytes.
TEST(pipeline, output_is_repeatable_and_free_of_stale_data) {
  run first(6, 4, 12), again(6, 4, 12);
  first.request.freq_offset_type = again.request.freq_offset_type = 2;
  first.request.freq_offset = again.request.freq_offset = -0.37;
  first.request.ref_output = again.request.ref_output = 1;
  first.dl = again.dl = busy_downlink();
  // 118 extra rate 8 channels on codes 0 to 3, with powers falling from -20 dB and timings across
  // 0 to 149, give a heavy multi-channel load.
  for (int k = 0; k < 118; ++k) first.dl.push_back(dl_rec(8, 8, k % 4, -20 - k * 0.1, k % 150, 1 + k % 7, 1 + k));
  again.dl = first.dl;
  // First run on a single thread, second under the default limit; the bytes must match.
  set_worker_limit(1);
  ASSERT_EQ(first.downlink(), 0);
  set_worker_limit(0);
  ASSERT_EQ(again.downlink(), 0);
  first.expect_guards_intact();
  EXPECT_FALSE(any_nan(first.iq, first.samples()));
  EXPECT_FALSE(any_nan(first.ref, first.chips()));
  EXPECT_TRUE(same_bytes(first.iq.data(), again.iq.data(), sizeof(iq_pair) * first.samples()));
  EXPECT_TRUE(same_bytes(first.ref.data(), again.ref.data(), sizeof(iq_pair) * first.chips()));

  run ul_first(5, 3, 8), ul_again(5, 3, 8);
  ul_first.ul = ul_again.ul = busy_uplink();
  set_worker_limit(1);
  ASSERT_EQ(ul_first.uplink(), 0);
  set_worker_limit(0);
  ASSERT_EQ(ul_again.uplink(), 0);
  EXPECT_FALSE(any_nan(ul_first.iq, ul_first.samples()));
  EXPECT_TRUE(same_bytes(ul_first.iq.data(), ul_again.iq.data(), sizeof(iq_pair) * ul_first.samples()));
}

// The entry points' stages one after the other, the way the builders and the plain loops give them: every
// channel built into channel_buffer and added with add_complex, every frame scrambled, the SCH added, I and Q
// exchanged, then filter_and_oversample and apply_frequency_offset. Fills want and want_ref.
void reference_signal(const run& r, bool downlink, std::vector<iq_pair>& want, std::vector<iq_pair>& want_ref) {
  // Its own NaN-filled work area, so the reference shares nothing with the run's buffers.
  std::vector<double> work(work_area_doubles, nan);
  partition_work_area(work.data());
  const synth_params& p = r.request;
  const int n = r.chips();
  std::vector<iq_pair> sum(n, iq_pair{0.0, 0.0});
  auto add_channel = [&] { add_complex(sum.data(), channel_buffer, sum.data(), n); };
  if (downlink) {
    for (const dl_channel_rec& rec : r.dl) {
      switch (rec.type) {
        // The SCH is skipped here and added only after scrambling, in the later loop.
        case dl_type_sch: continue;
        case dl_type_p_cpich: build_cpich(p, rec); break;
        case dl_type_pccpch: build_pccpch(p, rec); break;
        case dl_type_sccpch: build_sccpch(p, rec); break;
        case dl_type_pich: build_pich(p, rec); break;
        case dl_type_hs_scch: build_hs_scch(p, rec); break;
        case dl_type_hs_pdsch: build_hs_pdsch(p, rec); break;
        default: build_dl_dpch(p, rec); break;
      }
      add_channel();
    }
    build_dl_scrambling(p, scrambling_code);
  } else {
    for (const ul_channel_rec& rec : r.ul) {
      switch (rec.type) {
        case ul_type_hs_dpcch: build_hs_dpcch(p, rec); break;
        case ul_type_dpdch: build_ul_dpdch(p, rec); break;
        default: build_ul_dpcch(p, rec); break;
      }
      add_channel();
    }
    build_ul_scrambling(p, scrambling_code);
  }
  // Each frame is scrambled from the start of the same code, which
  // every_frame_is_scrambled_with_the_same_code requires.
  for (int f = 0; f < p.signal_length; ++f) {
    iq_pair* const frame = sum.data() + f * chips_per_frame;
    apply_scrambling(frame, scrambling_code, frame, chips_per_frame);
  }
  for (const dl_channel_rec& rec : r.dl) {
    if (!downlink || rec.type != dl_type_sch) continue;
    build_sch(p, rec);
    add_channel();
  }
  apply_iq_inverse(p, sum.data(), n);
  want.assign(r.samples(), iq_pair{});
  want_ref.assign(n, iq_pair{});
  // The filter writes both the oversampled signal and the chip-rate reference from the summed
  // chips.
  filter_and_oversample(p, sum.data(), want.data(), want_ref.data(), n);
  apply_frequency_offset(p, want.data(), r.samples());
}

// The entry points give the reference's bytes on 1, 3 and 8 threads, also with more channels of four frames at
// spreading factor 4 than the scratch stack holds at once.
TEST(pipeline, entry_points_equal_their_stages_run_one_after_the_other) {
  run dl(5, 4, 12), ul(6, 4, 9);
  dl.request.scrambling_no = 128 * 17 + 9;
  dl.request.freq_offset_type = 2;
  dl.request.freq_offset = 0.61;
  dl.request.iq_inverse = 2;
  dl.request.ref_output = 1;
  dl.dl = busy_downlink();
  for (int k = 0; k < 14; ++k) dl.dl.push_back(dl_rec(8, 8, k % 4, -20 - k * 0.5, (k * 37) % 150, 1 + k % 7, 1 + k));
  // The SCH record comes last in the list, yet it still enters after scrambling.
  dl.dl.push_back(dl_rec(2, 0, 0, -2.0));
  ul.request.scrambling_no = 0xC0FFEE;
  ul.request.freq_offset_type = 3;
  ul.request.freq_offset = -1.3;
  ul.request.ref_output = 1;
  ul.ul = busy_uplink();
  ul.ul.push_back(ul_rec(3, 8, 3, 2, -1.0, 2, 0x4567));
  for (const bool downlink : {true, false}) {
    // The same run is reused for each thread count; downlink() and uplink() call prepare each
    // time, so no output carries over.
    run& r = downlink ? dl : ul;
    std::vector<iq_pair> want, want_ref;
    reference_signal(r, downlink, want, want_ref);
    for (const int threads : {1, 3, 8}) {
      SCOPED_TRACE(testing::Message() << (downlink ? "downlink" : "uplink") << ", threads " << threads);
      set_worker_limit(threads);
      ASSERT_EQ(downlink ? r.downlink() : r.uplink(), 0);
      r.expect_guards_intact();
      EXPECT_TRUE(same_bytes(r.iq.data(), want.data(), sizeof(iq_pair) * r.samples()));
      EXPECT_TRUE(same_bytes(r.ref.data(), want_ref.data(), sizeof(iq_pair) * r.chips()));
    }
  }
  set_worker_limit(0);
}

// The work area lends space only: zeroed, filled with NaN, or holding what a different call left, it gives the
// same bytes.
TEST(pipeline, output_does_not_depend_on_what_the_work_area_held) {
  for (const bool downlink : {true, false}) {
    SCOPED_TRACE(downlink ? "downlink" : "uplink");
    run r(7, 2, 20);
    r.request.ref_output = 1;
    r.request.freq_offset_type = 2;
    r.request.freq_offset = 2.2;
    r.dl = busy_downlink();
    r.ul = busy_uplink();
    ASSERT_EQ(downlink ? r.downlink() : r.uplink(), 0);  // over a NaN-filled work area
    EXPECT_FALSE(any_nan(r.iq, r.samples()));
    EXPECT_FALSE(any_nan(r.ref, r.chips()));
    const std::vector<iq_pair> want = r.iq, want_ref = r.ref;

    // A copy of r whose work area is reset and then zeroed. call() runs without prepare so the
    // zeros stay.
    run zeroed = r;
    zeroed.prepare();
    std::fill(zeroed.work.begin(), zeroed.work.begin() + work_area_doubles, 0.0);
    ASSERT_EQ(zeroed.call(downlink), 0);
    EXPECT_TRUE(same_bytes(zeroed.iq.data(), want.data(), sizeof(iq_pair) * r.samples()));
    EXPECT_TRUE(same_bytes(zeroed.ref.data(), want_ref.data(), sizeof(iq_pair) * r.chips()));

    // A larger call of the other link first, on the same work area.
    run earlier(4, 4, 30);
    earlier.request.ref_output = 1;
    earlier.request.iq_inverse = 2;
    earlier.dl = busy_downlink();
    for (int k = 0; k < 100; ++k) earlier.dl.push_back(dl_rec(8, 8, k % 4, -25, (k * 11) % 150, 2, 5 + k));
    earlier.ul = busy_uplink();
    // The other link runs with more frames and channels and leaves its data in earlier.work. after
    // then runs over that work area as it was left.
    ASSERT_EQ(downlink ? earlier.uplink() : earlier.downlink(), 0);
    run after = r;
    after.work = earlier.work;
    ASSERT_EQ(after.call(downlink), 0);
    EXPECT_TRUE(same_bytes(after.iq.data(), want.data(), sizeof(iq_pair) * r.samples()));
    EXPECT_TRUE(same_bytes(after.ref.data(), want_ref.data(), sizeof(iq_pair) * r.chips()));
  }
}

// The exported entry points of the built library give the same bytes as the linked-in pipeline.
TEST(pipeline, shared_library_exports_both_entry_points) {
  // OMSILO_LIBRARY_PATH comes from the build and names the built shared library.
  void* lib = dlopen(OMSILO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto* bs = reinterpret_cast<tg_omsilo_bs_fn>(dlsym(lib, "tg_omsilo_bs"));
  auto* ms = reinterpret_cast<tg_omsilo_ms_fn>(dlsym(lib, "tg_omsilo_ms"));
  ASSERT_NE(bs, nullptr);
  ASSERT_NE(ms, nullptr);
  // The internal partition_work_area must not be exported by the library.
  EXPECT_EQ(dlsym(lib, "_ZN9synthesis19partition_work_areaEPd"), nullptr);

  run linked(4, 1), loaded(4, 1);
  linked.dl = busy_downlink();
  ASSERT_EQ(linked.downlink(), 0);
  loaded.dl = linked.dl;
  loaded.prepare();
  // channel_count is set by hand because the call bypasses run::call.
  loaded.request.channel_count = static_cast<int32_t>(loaded.dl.size());
  ASSERT_EQ(bs(&loaded.request, loaded.dl.data(), &loaded.count, loaded.iq.data(), loaded.ref.data(),
               loaded.work.data()),
            0);
  EXPECT_EQ(loaded.count, linked.count);
  EXPECT_TRUE(same_bytes(linked.iq.data(), loaded.iq.data(), sizeof(iq_pair) * linked.samples()));

  linked.ul = busy_uplink();
  ASSERT_EQ(linked.uplink(), 0);
  loaded.ul = linked.ul;
  loaded.prepare();
  loaded.request.channel_count = static_cast<int32_t>(loaded.ul.size());
  ASSERT_EQ(ms(&loaded.request, loaded.ul.data(), &loaded.count, loaded.iq.data(), loaded.ref.data(),
               loaded.work.data()),
            0);
  EXPECT_TRUE(same_bytes(linked.iq.data(), loaded.iq.data(), sizeof(iq_pair) * linked.samples()));
  dlclose(lib);
}

}  // namespace
}  // namespace synthesis
