/*
 * Checks how many worker threads the library uses and that the ranges of a parallel loop cover
 * every element exactly once. workers_for receives the affinity mask size and the texts of the
 * cgroup quota files and returns the thread count. worker_count is checked against the process's
 * real affinity mask and against set_worker_limit. The team test starts and ends worker teams with
 * zero, one or two loops posted at once.
 */
#include "parallel_ranges.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <string_view>
#include <vector>

namespace synthesis {
namespace {

struct sizing_case {
  const char* name;
  int affinity_cpus;
  // The cgroup v2 and v1 file texts as they would be read; an empty text stands for a file that is
  // absent.
  std::string_view cpu_max, cfs_quota_us, cfs_period_us;
  int workers;
};

// The thread count follows the processors the process may use, not the processors the machine has.
TEST(workers_for, affinity_mask_and_cpu_quota_bound_the_thread_count) {
  // The quota is divided by the period and rounded up, then capped by the mask and by 8. For
  // example, 150000/100000 gives 2, 250000/50000 gives 5, and 64 processors give 8. A failed mask
  // (0) gives 1. An unreadable, periodless or zero-period quota is ignored. With both versions
  // present, the smaller limit wins.
  const sizing_case cases[] = {
      {"whole machine, no cgroup files", 8, "", "", "", 8},
      {"taskset -c 0", 1, "", "", "", 1},
      {"three processors in the mask", 3, "", "", "", 3},
      {"more processors than the library uses", 64, "", "", "", 8},
      {"failed mask look-up", 0, "", "", "", 1},
      {"v2 without a quota", 8, "max 100000\n", "", "", 8},
      {"v2 quota of two processors", 8, "200000 100000\n", "", "", 2},
      {"v2 quota of one and a half, rounded up", 8, "150000 100000\n", "", "", 2},
      {"v2 quota of half a processor", 8, "50000 100000\n", "", "", 1},
      {"v2 quota above the mask", 3, "400000 100000\n", "", "", 3},
      {"v2 quota with another period", 8, "250000 50000", "", "", 5},
      {"v1 without a quota", 6, "", "-1\n", "100000\n", 6},
      {"v1 quota of three processors", 8, "", "300000\n", "100000\n", 3},
      {"v1 quota without a period", 8, "", "300000\n", "", 8},
      {"v1 zero period", 8, "", "300000\n", "0\n", 8},
      {"unreadable texts", 8, "max", "abc", "def", 8},
      {"v2 missing period", 8, "200000", "", "", 8},
      {"both versions: the smaller quota", 8, "400000 100000", "100000", "100000", 1},
  };
  for (const sizing_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(workers_for(c.affinity_cpus, c.cpu_max, c.cfs_quota_us, c.cfs_period_us), c.workers);
  }
}

TEST(worker_count, never_exceeds_the_processors_of_the_affinity_mask_or_the_limit) {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The real mask of this process, the bound the library's count must respect.
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  EXPECT_GE(worker_count(), 1);
  EXPECT_LE(worker_count(), CPU_COUNT(&set));
  for (const int limit : {1, 3}) {
    set_worker_limit(limit);
    EXPECT_LE(worker_count(), limit);
  }
  set_worker_limit(0);
}

// Loops posted at once after a team is made, while its threads are still starting, and teams ended while they
// are still starting: every element is visited exactly once, and nothing hangs.
TEST(worker_team, every_element_runs_once_while_threads_start_and_stop) {
  constexpr int n = 100'000;
  std::vector<std::atomic<int>> visits(n);
  for (const int workers : {1, 3, 8}) {
    SCOPED_TRACE(workers);
    set_worker_limit(workers);
    for (int round = 0; round < 20; ++round) {
      for (std::atomic<int>& v : visits) v.store(0);
      {
        const worker_team team;
        // round % 3 gives 0, 1 or 2 loops, so some teams end without running any work.
        for (int loop = 0; loop < round % 3; ++loop) {
          // Chunks of 1000 give 100 ranges for the team to share out.
          run_in_ranges(n, 1'000, [&](int begin, int end) {
            for (int k = begin; k < end; ++k) visits[k].fetch_add(1, std::memory_order_relaxed);
          });
        }
      }
      // Checked after the team's scope ends: each element must have been visited exactly once per
      // loop posted.
      for (int k = 0; k < n; ++k) ASSERT_EQ(visits[k].load(), round % 3) << "round " << round << " element " << k;
    }
  }
  set_worker_limit(0);
}

}  // namespace
}  // namespace synthesis
