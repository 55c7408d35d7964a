// The frequency shift of the largest signal (7,680,000 samples), on 1 and 8 threads.
#include <benchmark/benchmark.h>

#include "bench_buffers.h"
#include "frequency_offset.h"
#include "parallel_ranges.h"

namespace synthesis::bench {
namespace {

// Arguments: freq_offset_type, threads.
void BM_apply_frequency_offset(benchmark::State& state) {
  buffers& b = shared_buffers();
  // Every sample is refilled with one constant value before timing starts.
  for (iq_pair& s : b.iq) s = {0.5, -0.25};
  synth_params request{};
  request.over_sample = 50;
  request.freq_offset_type = static_cast<int>(state.range(0));
  request.freq_offset = 1.5;
  // The thread argument sets the worker limit. The worker_team exists only around the timed loop,
  // and the limit returns to 0 afterwards for the benchmarks that follow.
  set_worker_limit(static_cast<int>(state.range(1)));
  {
    worker_team team;
    for (auto _ : state) {
      benchmark::DoNotOptimize(apply_frequency_offset(request, b.iq.data(), largest_samples));
      benchmark::ClobberMemory();
    }
  }
  set_worker_limit(0);
  // Items are shifted samples, 7,680,000 per iteration.
  state.SetItemsProcessed(state.iterations() * largest_samples);
}
// Frequency offset types 2 and 3, on one or eight threads.
BENCHMARK(BM_apply_frequency_offset)
    ->ArgNames({"type", "threads"})
    ->Args({2, 1})
    ->Args({2, 8})
    ->Args({3, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace synthesis::bench
