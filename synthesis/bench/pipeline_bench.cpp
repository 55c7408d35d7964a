// Whole downlink requests through tg_omsilo_bs: the default job (a test-model-1-like downlink at the default
// settings) and the largest job (128 DPCH at spreading factor 4, os 50, 4 frames, span 100, frequency error).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_buffers.h"
#include "omsilo.h"
#include "parallel_ranges.h"

namespace synthesis::bench {
namespace {

// Every field the arguments do not set stays zero, except mod, which is always 1.
dl_channel_rec channel(int type, int rate, int no, double power_db, int timing, int data, int seed) {
  dl_channel_rec rec{};
  rec.type = type;
  rec.rate = rate;
  rec.no = no;
  rec.power = power_db;
  rec.timing = timing;
  rec.data = data;
  rec.seed = seed;
  rec.mod = 1;
  return rec;
}

// 3GPP TS 25.141 test model 1 with 32 DPCH at spreading factor 128: the common channels, then the DPCH codes
// with their timing offsets and levels.
std::vector<dl_channel_rec> test_model_1_channels() {
  // Data-carrying common channels at rate 2 take seed 256 + code, for example 257 for PCCPCH code
  // 1.
  std::vector<dl_channel_rec> recs = {
      channel(1, 2, 0, -10.0, 0, 0, 0),       // P-CPICH
      channel(2, 2, 0, -10.0, 0, 0, 0),       // SCH
      channel(3, 2, 1, -10.0, 0, 1, 257),     // PCCPCH
      channel(4, 2, 3, -18.0, 0, 1, 259),     // SCCPCH
      channel(5, 2, 16, -18.0, 120, 0, 0),    // PICH
  };
  // Each pair holds a DPCH code number and its timing offset.
  const int codes[32][2] = {{2, 86},   {11, 134}, {17, 52},  {23, 45},  {31, 143}, {38, 112}, {47, 59},
                            {55, 23},  {62, 1},   {69, 88},  {78, 30},  {85, 18},  {94, 30},  {102, 61},
                            {113, 128}, {119, 143}, {7, 83},  {13, 25},  {20, 103}, {27, 97},  {35, 56},
                            {41, 104}, {51, 51},  {58, 26},  {64, 137}, {74, 65},  {82, 37},  {88, 125},
                            {97, 149}, {108, 123}, {117, 83}, {125, 5}};
  const double levels_db[32] = {-13, -13, -14, -15, -17, -14, -16, -18, -16, -19, -17, -15, -17, -22, -20, -24,
                                -20, -18, -14, -14, -16, -19, -18, -17, -22, -19, -19, -16, -18, -15, -17, -12};
  // Each DPCH is type 8 at rate 3 with seed 384 + code, so the first, code 2, gets 386.
  for (int k = 0; k < 32; ++k) recs.push_back(channel(8, 3, codes[k][0], levels_db[k], codes[k][1], 1, 384 + codes[k][0]));
  return recs;
}

std::vector<dl_channel_rec> largest_channels() {
  std::vector<dl_channel_rec> recs;
  // Codes cycle through 0 to 3 every four channels. Timing is (k × 37) mod 150, so for example
  // channel 5 gets 185 mod 150 = 35. Seeds run from 1 to 128.
  for (int k = 0; k < 128; ++k) recs.push_back(channel(8, 8, k % 4, -21.0, (k * 37) % 150, 1, k + 1));
  return recs;
}

// tg_omsilo_bs writes the sample count through the pointer, and the item count uses the value from
// the last call. Unlike the single-stage benchmarks, no worker_team is created here.
void run(benchmark::State& state, const synth_params& request, const std::vector<dl_channel_rec>& recs) {
  buffers& b = shared_buffers();
  set_worker_limit(static_cast<int>(state.range(0)));
  int32_t samples = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tg_omsilo_bs(&request, recs.data(), &samples, b.iq.data(), b.ref.data(), b.work.data()));
    benchmark::ClobberMemory();
  }
  set_worker_limit(0);
  state.SetItemsProcessed(state.iterations() * samples);
}

// Argument: threads.
void BM_default_job(benchmark::State& state) {
  const std::vector<dl_channel_rec> recs = test_model_1_channels();
  synth_params request{};
  // 37 records: five common channels and 32 DPCH.
  request.channel_count = static_cast<int>(recs.size());
  request.filter_type = 2;
  request.filter_len = 51;
  // One frame at oversampling 25.
  request.over_sample = 25;
  request.signal_length = 1;
  request.iq_inverse = 1;
  request.ref_output = 0;
  request.freq_offset_type = 1;
  run(state, request, recs);
}
BENCHMARK(BM_default_job)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_largest_job(benchmark::State& state) {
  const std::vector<dl_channel_rec> recs = largest_channels();
  synth_params request{};
  request.channel_count = static_cast<int>(recs.size());
  request.filter_type = 2;
  request.filter_len = 100;
  // Four frames at oversampling 50 give 38,400 × 4 × 50 = 7,680,000 samples, the size of the
  // shared iq buffer.
  request.over_sample = 50;
  request.signal_length = 4;
  request.iq_inverse = 1;
  request.ref_output = 0;
  request.freq_offset_type = 2;
  request.freq_offset = 1.5;
  run(state, request, recs);
}
BENCHMARK(BM_largest_job)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace synthesis::bench
