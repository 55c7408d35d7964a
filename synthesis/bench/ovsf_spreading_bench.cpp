// Adding a group of prepared channels to the chip signal: six DPCH at spreading factor 4 over four frames, as
// many as the scratch stack holds at once in the largest job, on 1 and 8 threads.
#include <benchmark/benchmark.h>

#include "bench_buffers.h"
#include "dl_channels.h"
#include "ovsf_spreading.h"
#include "parallel_ranges.h"
#include "work_area.h"

namespace synthesis::bench {
namespace {

// Argument: threads.
void BM_add_spread_channels(benchmark::State& state) {
  buffers& b = shared_buffers();
  partition_work_area(b.work.data());
  synth_params request{};
  request.signal_length = 4;
  constexpr int group = 6;
  channel_spreading channels[group];
  for (int k = 0; k < group; ++k) {
    const dl_channel_rec rec{8, 8, k % 4, -21.0, (k * 37) % 150, 1, k + 1, 1};
    prepare_dl_channel(request, rec, channels[k]);
  }
  const int n = 38'400 * 4;
  set_worker_limit(static_cast<int>(state.range(0)));
  {
    worker_team team;
    for (auto _ : state) {
      benchmark::DoNotOptimize(add_spread_channels(channels, group, b.chips.data(), n));
      benchmark::ClobberMemory();
    }
  }
  set_worker_limit(0);
  release_scratch(scratch_top);
  state.SetItemsProcessed(state.iterations() * group * n);
}
BENCHMARK(BM_add_spread_channels)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace synthesis::bench
