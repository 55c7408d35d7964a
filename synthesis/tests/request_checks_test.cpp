/*
 * Checks the entry points tg_omsilo_bs (downlink) and tg_omsilo_ms (uplink) against bad and
 * edge-case requests. Each case starts from a valid request with one channel record, changes one
 * thing through a lambda, and calls one entry point. Refused cases must return the expected code
 * and leave the count, work area and output buffers byte-identical to a pristine pattern. Accepted
 * cases run on their own buffers, sized for the edge being tested. They must return 0 and set the
 * count to os · chips_per_frame · signal_length.
 */
#include "request_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "work_area.h"

namespace synthesis {
namespace {

// Pattern written into every buffer so that any write shows up in the comparison.
constexpr double fill = 3.25;

// Valid baseline: os 4, one unit of signal_length, a reference output requested (ref_output 1),
// and filter_type 1.
synth_params good_request() {
  synth_params p{};
  p.scrambling_no = 17;
  p.filter_type = 1;
  p.filter_len = 5;
  p.over_sample = 4;
  p.signal_length = 1;
  p.iq_inverse = 1;
  p.ref_output = 1;
  p.freq_offset_type = 2;
  p.freq_offset = 0.5;
  return p;
}

// Output buffers filled with a pattern, just large enough for the good request (os 4, 1 frame), so that a bad
// request let through would overrun them. Refused calls share one set, filled once, with a pristine copy to
// compare against (the table runs many cases under the sanitizers).
struct buffers {
  std::vector<double> work = std::vector<double>(work_area_doubles, fill);
  // Sized for exactly os 4 times one signal length, so a refused request that wrote anyway would
  // be caught.
  std::vector<iq_pair> iq = std::vector<iq_pair>(4 * chips_per_frame, iq_pair{fill, fill});
  std::vector<iq_pair> ref = std::vector<iq_pair>(chips_per_frame, iq_pair{fill, fill});
};
buffers& shared_buffers() {
  // Shared by all refused calls, so the pattern is laid down only once.
  static buffers b;
  return b;
}
const buffers& pristine_buffers() {
  // Never written; it serves as the reference for outputs_untouched.
  static const buffers b;
  return b;
}

// A request, its records and pointers to its buffers.
struct call {
  synth_params request = good_request();
  // Default downlink record: type 8, rate 8, code 3, timing 10, seed 1. Single-field cases such as
  // "DPCH rate 0" change just one of these.
  std::vector<dl_channel_rec> dl = {{8, 8, 3, 0.0, 10, 1, 1, 1}};
  std::vector<ul_channel_rec> ul = {{3, 8, 3, 1, 0.0, 1, 1}};
  buffers* out = &shared_buffers();
  // Sentinel value; a refused call must leave it at 77.
  int32_t count = 77;
  // Pointers a case may null.
  const synth_params* request_ptr = &request;
  bool null_recs = false, null_count = false, null_iq = false, null_ref = false, null_work = false;

  int downlink() {
    // Clamps a count in 0..1000 to the number of records present, so the entry point never reads
    // past the vector. Counts outside that range (e.g. -1) pass through unchanged for the
    // validator to refuse. set_count grows the vector first, so 129 stays 129.
    request.channel_count = request.channel_count >= 0 && request.channel_count <= 1000
                                ? std::min<int>(request.channel_count, static_cast<int>(dl.size()))
                                : request.channel_count;
    return tg_omsilo_bs(request_ptr, null_recs ? nullptr : dl.data(), null_count ? nullptr : &count,
                        null_iq ? nullptr : out->iq.data(), null_ref ? nullptr : out->ref.data(),
                        null_work ? nullptr : out->work.data());
  }
  int uplink() {
    request.channel_count = request.channel_count >= 0 && request.channel_count <= 1000
                                ? std::min<int>(request.channel_count, static_cast<int>(ul.size()))
                                : request.channel_count;
    return tg_omsilo_ms(request_ptr, null_recs ? nullptr : ul.data(), null_count ? nullptr : &count,
                        null_iq ? nullptr : out->iq.data(), null_ref ? nullptr : out->ref.data(),
                        null_work ? nullptr : out->work.data());
  }
  bool outputs_untouched() const {
    const buffers& p = pristine_buffers();
    // The size check guards the memcmp, which reads p.iq.size() elements from both buffers.
    return count == 77 && out->work == p.work && out->iq.size() == p.iq.size() &&
           std::memcmp(out->iq.data(), p.iq.data(), p.iq.size() * sizeof(iq_pair)) == 0 &&
           std::memcmp(out->ref.data(), p.ref.data(), p.ref.size() * sizeof(iq_pair)) == 0;
  }
};

struct bad_case {
  const char* name;
  bool downlink;
  int expected;
  std::function<void(call&)> spoil;
};

void set_count(call& c, int n) {
  c.request.channel_count = n;
  // Copies record 0 into the new slots and always keeps at least one record.
  c.dl.resize(std::max(n, 1), c.dl[0]);
  c.ul.resize(std::max(n, 1), c.ul[0]);
}

// Every case starts from channel_count 1 and one valid record of each direction.
const bad_case bad_cases[] = {
    {"null request", true, OMSILO_BAD_POINTER, [](call& c) { c.request_ptr = nullptr; }},
    {"null count", false, OMSILO_BAD_POINTER, [](call& c) { c.null_count = true; }},
    {"null iq buffer", true, OMSILO_BAD_POINTER, [](call& c) { c.null_iq = true; }},
    {"null work area", false, OMSILO_BAD_POINTER, [](call& c) { c.null_work = true; }},
    {"null ref buffer with ref output", true, OMSILO_BAD_POINTER, [](call& c) { c.null_ref = true; }},
    {"null records with channels", false, OMSILO_BAD_POINTER, [](call& c) { c.null_recs = true; }},
    {"0 frames", true, OMSILO_BAD_REQUEST, [](call& c) { c.request.signal_length = 0; }},
    {"5 frames", false, OMSILO_BAD_REQUEST, [](call& c) { c.request.signal_length = 5; }},
    {"os 3", true, OMSILO_BAD_REQUEST, [](call& c) { c.request.over_sample = 3; }},
    {"os 51", false, OMSILO_BAD_REQUEST, [](call& c) { c.request.over_sample = 51; }},
    {"os 0", true, OMSILO_BAD_REQUEST, [](call& c) { c.request.over_sample = 0; }},
    {"filter 4", true, OMSILO_BAD_REQUEST, [](call& c) { c.request.filter_len = 4; }},
    {"filter 101", false, OMSILO_BAD_REQUEST, [](call& c) { c.request.filter_len = 101; }},
    {"negative channel count", true, OMSILO_BAD_REQUEST, [](call& c) { c.request.channel_count = -1; }},
    {"129 downlink channels", true, OMSILO_BAD_REQUEST, [](call& c) { set_count(c, 129); }},
    {"9 uplink channels", false, OMSILO_BAD_REQUEST, [](call& c) { set_count(c, 9); }},
    {"negative scrambling number", true, OMSILO_BAD_REQUEST, [](call& c) { c.request.scrambling_no = -128; }},
    {"DPCH rate 0", true, OMSILO_BAD_CHANNEL, [](call& c) { c.dl[0].rate = 0; }},
    {"DPCH rate 9", true, OMSILO_BAD_CHANNEL, [](call& c) { c.dl[0].rate = 9; }},
    {"DPCH code = SF", true, OMSILO_BAD_CHANNEL, [](call& c) { c.dl[0].no = 4; }},
    {"DPCH negative code", true, OMSILO_BAD_CHANNEL, [](call& c) { c.dl[0].no = -1; }},
    {"DPCH timing 150", true, OMSILO_BAD_CHANNEL, [](call& c) { c.dl[0].timing = 150; }},
    {"DPCH negative timing", true, OMSILO_BAD_CHANNEL, [](call& c) { c.dl[0].timing = -1; }},
    {"PN9 seed 512", true, OMSILO_BAD_CHANNEL, [](call& c) { c.dl[0].seed = 512; }},
    {"PN9 seed 0", true, OMSILO_BAD_CHANNEL, [](call& c) { c.dl[0].seed = 0; }},
    {"PN23 seed 2^23", true, OMSILO_BAD_CHANNEL, [](call& c) { c.dl[0] = {0, 1, 511, 0, 0, 5, 1 << 23, 1}; }},
    {"SCCPCH rate 1", true, OMSILO_BAD_CHANNEL, [](call& c) { c.dl[0] = {4, 1, 0, 0, 0, 6, 0, 1}; }},
    {"SCCPCH rate 0", true, OMSILO_BAD_CHANNEL, [](call& c) { c.dl[0] = {4, 0, 0, 0, 0, 6, 0, 1}; }},
    {"PCCPCH PN15 seed 0", true, OMSILO_BAD_CHANNEL, [](call& c) { c.dl[0] = {3, 2, 1, 0, 0, 2, 0, 1}; }},
    {"PICH code 256", true, OMSILO_BAD_CHANNEL, [](call& c) { c.dl[0] = {5, 2, 256, 0, 0, 0, 0, 1}; }},
    {"PICH timing 150", true, OMSILO_BAD_CHANNEL, [](call& c) { c.dl[0] = {5, 2, 2, 0, 150, 0, 0, 1}; }},
    {"HS-SCCH code 128", true, OMSILO_BAD_CHANNEL, [](call& c) { c.dl[0] = {6, 3, 128, 0, 0, 6, 0, 1}; }},
    {"HS-PDSCH code 16", true, OMSILO_BAD_CHANNEL, [](call& c) { c.dl[0] = {7, 6, 16, 0, 0, 6, 0, 2}; }},
    {"HS-PDSCH PN20 seed -1", true, OMSILO_BAD_CHANNEL, [](call& c) { c.dl[0] = {7, 6, 1, 0, 0, 4, -1, 2}; }},
    {"bad record after good ones", true, OMSILO_BAD_CHANNEL,
     [](call& c) {
       // 127 valid records precede the bad one, so validation must reach the last record.
       set_count(c, 128);
       c.dl[127].no = 4;
     }},
    {"DPDCH at SF 256 with code 256", false, OMSILO_BAD_CHANNEL, [](call& c) { c.ul[0] = {3, 0, 256, 1, 0, 1, 1}; }},
    {"DPDCH code = SF", false, OMSILO_BAD_CHANNEL, [](call& c) { c.ul[0].no = 4; }},
    {"DPDCH PN19 seed 2^19", false, OMSILO_BAD_CHANNEL, [](call& c) { c.ul[0] = {3, 2, 0, 1, 0, 3, 1 << 19}; }},
    {"HS-DPCCH code 256", false, OMSILO_BAD_CHANNEL, [](call& c) { c.ul[0] = {2, 2, 256, 1, 0, 0, 0}; }},
};

TEST(bad_requests, are_refused_with_every_output_untouched) {
  for (const bad_case& b : bad_cases) {
    SCOPED_TRACE(b.name);
    call c;
    // Pins the count to one record before spoiling it.
    c.request.channel_count = 1;
    b.spoil(c);
    EXPECT_EQ(b.downlink ? c.downlink() : c.uplink(), b.expected);
    // Refused calls share one buffer set, so any stray write would also break later cases.
    EXPECT_TRUE(c.outputs_untouched());
  }
}

// Requests at the edges of the limits, and fields the channel type does not read, are accepted.
TEST(bad_requests, edges_of_the_limits_and_ignored_fields_are_accepted) {
  const bad_case good_cases[] = {
      {"no records pointer with no channels", true, 0,
       [](call& c) {
         c.request.channel_count = 0;
         c.null_recs = true;
       }},
      {"no ref buffer without ref output", false, 0,
       [](call& c) {
         // With ref_output 2 no reference copy is written, so a null ref buffer is allowed.
         c.request.ref_output = 2;
         c.null_ref = true;
       }},
      {"os 50, 100 chips, 1 frame", true, 0,
       [](call& c) {
         c.request.over_sample = 50;
         c.request.filter_len = 100;
         // os 50 needs 50 · chips_per_frame output samples.
         c.out->iq.resize(50 * chips_per_frame);
       }},
      {"4 frames", false, 0,
       [](call& c) {
         c.request.signal_length = 4;
         // The iq and ref buffers are grown to fit the longer signal.
         c.out->iq.resize(4 * max_chips);
         c.out->ref.resize(max_chips);
       }},
      {"128 downlink channels", true, 0, [](call& c) { set_count(c, 128); }},
      {"8 uplink channels", false, 0, [](call& c) { set_count(c, 8); }},
      {"DPCH at the code and timing limits", true, 0, [](call& c) { c.dl[0] = {8, 1, 511, -40, 149, 5, 0x7FFFFF, 7}; }},
      {"type 0 and 9 are DPCH", true, 0,
       [](call& c) {
         // Two records, with the type codes 0 and 9 accepted alongside the default type 8.
         set_count(c, 2);
         c.dl[0].type = 0;
         c.dl[1].type = 9;
       }},
      {"constant patterns ignore the seed", true, 0, [](call& c) { c.dl[0] = {8, 2, 0, 0, 0, 6, -5, 1}; }},
      {"unknown pattern is all zeros", true, 0, [](call& c) { c.dl[0] = {8, 2, 0, 0, 0, 42, -5, 1}; }},
      {"CPICH and SCH ignore rate, code and timing", true, 0,
       [](call& c) {
         set_count(c, 2);
         c.dl[0] = {1, -7, 999, 0, 999, 1, 0, 0};
         c.dl[1] = {2, -7, 999, 0, 999, 1, 0, 0};
       }},
      {"PICH ignores rate and pattern", true, 0, [](call& c) { c.dl[0] = {5, 99, 255, 0, 0, 1, 0, 0}; }},
      {"HS-PDSCH ignores rate", true, 0, [](call& c) { c.dl[0] = {7, 0, 15, 0, 0, 1, 1, 2}; }},
      {"largest downlink scrambling number", true, 0, [](call& c) { c.request.scrambling_no = 262'142; }},
      {"largest uplink scrambling number", false, 0, [](call& c) { c.request.scrambling_no = 16'777'215; }},
      {"DPCCH ignores everything but power", false, 0, [](call& c) { c.ul[0] = {4, -1, -1, -1, 3.0, 99, -9}; }},
      {"HS-DPCCH ignores rate and pattern", false, 0, [](call& c) { c.ul[0] = {2, 0, 255, 2, 0, 5, 0}; }},
      {"DPDCH rate codes outside 1..8 spread at SF 256", false, 0,
       [](call& c) {
         set_count(c, 3);
         c.ul[0] = {3, 0, 255, 1, 0, 1, 1};
         c.ul[1] = {3, 9, 0, 2, 0, 6, 0};
         c.ul[2] = {3, -4, 17, 1, 0, 5, 3};
       }},
  };
  for (const bad_case& g : good_cases) {
    SCOPED_TRACE(g.name);
    // Accepted calls write output, so each gets its own buffers and leaves the shared set
    // pristine.
    buffers own;
    call c;
    c.out = &own;
    c.request.channel_count = 1;
    g.spoil(c);
    EXPECT_EQ(g.downlink ? c.downlink() : c.uplink(), 0);
    // For the baseline this gives 4 · chips_per_frame.
    EXPECT_EQ(c.count, c.request.over_sample * chips_per_frame * c.request.signal_length);
  }
}

}  // namespace
}  // namespace synthesis
