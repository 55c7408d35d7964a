// Splitting a loop over independent elements into contiguous ranges on worker threads. Each element is computed
// exactly as in the plain loop, so the result does not depend on the number of threads.
#pragma once

#include <string_view>
#include <type_traits>

namespace synthesis {

// Threads a call may use: workers_for the processors this process may run on, or the limit set below. The one
// place where the count is chosen; the processors are looked up once per process.
int worker_count();

// The sizing rule: one thread per processor in the affinity mask (affinity_cpus; below 1 counts as 1), at most
// one per processor of a CPU quota, rounded up, and never more than 8. The quota comes from the text of a cgroup
// v2 cpu.max file ("<quota> <period>", or "max <period>" for none) or of the cgroup v1 files cpu.cfs_quota_us
// (-1 for none) and cpu.cfs_period_us, all in microseconds; an empty or unreadable text sets no quota, and when
// both versions set one the smaller applies.
int workers_for(int affinity_cpus, std::string_view cpu_max, std::string_view cfs_quota_us,
                std::string_view cfs_period_us);

// Caps worker_count() (1 runs everything on the caller's thread); 0 or less removes the cap. For benchmarks and
// tests; not to be called during an entry-point call.
void set_worker_limit(int limit);

using range_body = void (*)(void* context, int begin, int end);

// Runs body(context, begin, end) on disjoint ranges that cover [0, n) and returns when all have finished. Runs on
// the caller's thread alone when n is below 2 x min_range or one worker is allowed. While a worker_team lives,
// its threads are used; otherwise threads are started for this one loop.
void run_ranges(int n, int min_range, range_body body, void* context);

// The same for any callable f(begin, end), without copying or allocating it.
template <class F>
void run_in_ranges(int n, int min_range, F&& f) {
  using fn_type = std::remove_reference_t<F>;
  run_ranges(
      n, min_range, [](void* context, int begin, int end) { (*static_cast<fn_type*>(context))(begin, end); },
      const_cast<void*>(static_cast<const void*>(&f)));
}

// Keeps worker threads waiting for run_ranges for the length of one entry-point call, so that the many small
// loops of a call do not each start threads. Only the first of nested teams starts threads; the library is not
// reentrant, so teams are never made on two threads at once.
class worker_team {
 public:
  worker_team();
  ~worker_team();
  worker_team(const worker_team&) = delete;
  worker_team& operator=(const worker_team&) = delete;

 private:
  bool owner_ = false;  // false when another team already lives or one thread is allowed
};

}  // namespace synthesis
