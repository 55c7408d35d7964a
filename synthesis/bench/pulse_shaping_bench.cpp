// The filter stage at the default and the largest settings, on 1 and 8 threads, and the plain interpolation loop
// it replaces.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench_buffers.h"
#include "frequency_offset.h"
#include "parallel_ranges.h"
#include "pulse_shaping.h"
#include "work_area.h"

namespace synthesis::bench {
namespace {

void fill_random(std::vector<iq_pair>& chips) {
  // A fixed seed gives every run the same chips, drawn uniformly from -1 to 1.
  std::mt19937 gen(1);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  for (iq_pair& c : chips) c = {d(gen), d(gen)};
}

// Arguments: over_sample, filter_len, frames, threads.
void BM_filter_and_oversample(benchmark::State& state) {
  buffers& b = shared_buffers();
  fill_random(b.chips);
  // The work area is partitioned before the filter stage runs.
  partition_work_area(b.work.data());
  synth_params request{};
  request.filter_type = 2;
  request.over_sample = static_cast<int>(state.range(0));
  request.filter_len = static_cast<int>(state.range(1));
  request.signal_length = static_cast<int>(state.range(2));
  request.ref_output = 1;
  // 38,400 chips per frame, so 153,600 chips for four frames.
  const int count = 38'400 * request.signal_length;
  set_worker_limit(static_cast<int>(state.range(3)));
  {
    worker_team team;
    for (auto _ : state) {
      benchmark::DoNotOptimize(filter_and_oversample(request, b.chips.data(), b.iq.data(), b.ref.data(), count));
      benchmark::ClobberMemory();
    }
  }
  set_worker_limit(0);
  // Items are output samples: chips × oversampling, for example 38,400 × 25 = 960,000 at the
  // default settings.
  state.SetItemsProcessed(state.iterations() * count * request.over_sample);
}
BENCHMARK(BM_filter_and_oversample)
    ->ArgNames({"os", "L", "frames", "threads"})
    ->Args({25, 51, 1, 1})
    ->Args({25, 51, 1, 8})
    ->Args({50, 100, 4, 1})
    ->Args({50, 100, 4, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The last two stages of the largest job: filter then frequency shift as two passes, or in one pass over the
// output. Argument: threads.
void shaped_and_shifted(benchmark::State& state, bool one_pass) {
  buffers& b = shared_buffers();
  fill_random(b.chips);
  partition_work_area(b.work.data());
  // Both variants use the same request and pass no reference buffer.
  synth_params request{};
  request.filter_type = 2;
  request.over_sample = 50;
  request.filter_len = 100;
  request.signal_length = 4;
  request.freq_offset_type = 2;
  request.freq_offset = 1.5;
  const int count = 38'400 * 4;
  set_worker_limit(static_cast<int>(state.range(0)));
  {
    worker_team team;
    for (auto _ : state) {
      if (one_pass) {
        benchmark::DoNotOptimize(filter_oversample_and_shift(request, b.chips.data(), b.iq.data(), nullptr, count));
      } else {
        filter_and_oversample(request, b.chips.data(), b.iq.data(), nullptr, count);
        // The shift runs over all 153,600 × 50 = 7,680,000 filtered samples.
        benchmark::DoNotOptimize(apply_frequency_offset(request, b.iq.data(), count * 50));
      }
      benchmark::ClobberMemory();
    }
  }
  set_worker_limit(0);
  state.SetItemsProcessed(state.iterations() * count * 50);
}
// Both are registered with the same thread arguments so that their timings compare directly.
void BM_filter_then_shift(benchmark::State& state) { shaped_and_shifted(state, false); }
void BM_filter_oversample_and_shift(benchmark::State& state) { shaped_and_shifted(state, true); }
BENCHMARK(BM_filter_then_shift)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_filter_oversample_and_shift)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain reference loop at the largest span and oversampling, one frame, one thread.
void BM_interpolate_fir_plain(benchmark::State& state) {
  buffers& b = shared_buffers();
  fill_random(b.chips);
  const int os = 50;
  // The geometry for span 100 at oversampling 50 supplies the tap count, the half width, the span
  // in chips and the chip offset.
  const filter_geometry g = geometry_of(100, os);
  std::vector<double> taps(g.taps);
  make_rrc_taps(taps.data(), filter_rolloff, g.offset_chips, os, os, g.taps);
  // Output stops 2 × half chips short of the frame, so the input reads stay within the 38,400
  // chips.
  const int count = 38'400 - 2 * g.half;  // the chips themselves serve as padded input
  for (auto _ : state) {
    // The output length is given in samples, count × os.
    benchmark::DoNotOptimize(interpolate_fir(b.chips.data(), b.iq.data(), taps.data(), count * os, g.span, os));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count * os);
}
BENCHMARK(BM_interpolate_fir_plain)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fast path on the same input, one thread.
void BM_interpolate_chip_range(benchmark::State& state) {
  buffers& b = shared_buffers();
  fill_random(b.chips);
  const int os = 50;
  const filter_geometry g = geometry_of(100, os);
  std::vector<double> taps(g.taps);
  std::vector<double> phase_taps(g.span);
  make_rrc_taps(taps.data(), filter_rolloff, g.offset_chips, os, os, g.taps);
  // The fast path takes phase taps derived from the same RRC taps and covers the same chip range,
  // 0 to count, so both benchmarks produce the same number of samples.
  make_phase_taps(taps.data(), phase_taps.data(), g.span, os);
  const int count = 38'400 - 2 * g.half;
  for (auto _ : state) {
    interpolate_chip_range(b.chips.data(), b.iq.data(), phase_taps.data(), 0, count, g.span, os);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count * os);
}
BENCHMARK(BM_interpolate_chip_range)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace synthesis::bench
