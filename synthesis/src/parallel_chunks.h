// Dynamic splitting of a long loop over independent elements: fixed-size chunks handed out one at a time to the
// worker threads, so that a thread that falls behind on a busy machine simply takes fewer of them. Each element
// is computed exactly as in the plain loop, so the result does not depend on the threads or the split.
#pragma once

#include <algorithm>
#include <atomic>

#include "parallel_ranges.h"

namespace synthesis {

// Runs body(begin, end) on the chunks [c x chunk, min(n, (c + 1) x chunk)) that cover [0, n), each exactly once,
// on up to worker_count() threads, and returns when all have finished.
template <class F>
void run_in_chunks(int n, int chunk, F&& body) {
  if (n <= 0) return;
  const int chunks = (n - 1) / chunk + 1;
  std::atomic<int> next{0};
  auto take_chunks = [&](int, int) {
    for (int c = next.fetch_add(1, std::memory_order_relaxed); c < chunks;
         c = next.fetch_add(1, std::memory_order_relaxed)) {
      const int begin = c * chunk;
      body(begin, std::min(n, begin + chunk));
    }
  };
  run_in_ranges(std::min(chunks, worker_count()), 1, take_chunks);
}

}  // namespace synthesis
