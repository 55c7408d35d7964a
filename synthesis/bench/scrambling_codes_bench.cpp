// Building one frame of the downlink and the uplink scrambling code.
#include <benchmark/benchmark.h>

#include "bench_buffers.h"
#include "scrambling_codes.h"
#include "work_area.h"

namespace synthesis::bench {
namespace {

void BM_build_dl_scrambling(benchmark::State& state) {
  buffers& b = shared_buffers();
  partition_work_area(b.work.data());
  synth_params request{};
  request.scrambling_no = 262'142;  // every bit of the jump set but the lowest
  for (auto _ : state) {
    benchmark::DoNotOptimize(build_dl_scrambling(request, scrambling_code));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * scrambling_chips);
}
BENCHMARK(BM_build_dl_scrambling)->Unit(benchmark::kMicrosecond);

void BM_build_ul_scrambling(benchmark::State& state) {
  buffers& b = shared_buffers();
  partition_work_area(b.work.data());
  synth_params request{};
  request.scrambling_no = 0xABCDEF;
  for (auto _ : state) {
    benchmark::DoNotOptimize(build_ul_scrambling(request, scrambling_code));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * scrambling_chips);
}
BENCHMARK(BM_build_ul_scrambling)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace synthesis::bench
