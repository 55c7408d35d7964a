// Splitting a loop over independent elements into contiguous ranges on worker threads. Each element is computed
// exactly as in the plain loop, so the result does not depend on the number of threads.
#pragma once

#include <functional>

namespace synthesis {

// Threads a call may use: the hardware's count, at most 8. The one place where the count is chosen.
int worker_count();

// Runs body(begin, end) on disjoint ranges that cover [0, n) and returns when all have finished. Runs on the
// caller's thread alone when n is below 2 x min_range. While a worker_team lives, its threads are used;
// otherwise threads are started for this call.
void run_in_ranges(int n, int min_range, const std::function<void(int begin, int end)>& body);

// Keeps worker threads waiting for run_in_ranges for the length of one entry-point call, so that the many small
// loops of a call do not each start threads. Not reentrant, like the library.
class worker_team {
 public:
  worker_team();
  ~worker_team();
  worker_team(const worker_team&) = delete;
  worker_team& operator=(const worker_team&) = delete;
};

}  // namespace synthesis
