// Splitting a loop over independent elements into contiguous ranges on worker threads.
#include "parallel_ranges.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

namespace synthesis {
namespace {

constexpr int max_workers = 8;
int worker_limit = 0;

// Range part of parts over [0, n): [part x n / parts, (part + 1) x n / parts).
void run_part(range_body body, void* context, int n, int part, int parts) {
  const int begin = static_cast<int>(static_cast<long long>(n) * part / parts);
  const int end = static_cast<int>(static_cast<long long>(n) * (part + 1) / parts);
  if (begin < end) body(context, begin, end);
}

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// The threads of the living worker_team. A call's loops are short and many (two per channel), so the threads
// spin for a while between loops before they sleep, and the caller spins while they finish.
//
// A loop is posted as a ticket: its number in the high 32 bits, then 16 bits for the next unclaimed part and
// 16 bits for the number of parts. A thread claims a part by a compare-and-swap on the ticket, which succeeds
// only for the loop it has read; the loop's body, context and n are written before the ticket and not changed
// until every part has finished.
struct team_state {
  std::atomic<std::uint64_t> ticket{0};
  std::atomic<int> unfinished{0};
  std::atomic<bool> stopping{false};
  range_body body = nullptr;
  void* context = nullptr;
  int n = 0;
  std::mutex mutex;
  std::condition_variable posted;
  std::array<std::thread, max_workers - 1> threads;
  int thread_count = 0;
};

// Idle threads spin this long before they sleep: longer than the serial work between two loops of a call (a
// channel's bits, some tens of microseconds), since waking a sleeping thread costs far more on some machines.
constexpr auto idle_before_sleep = std::chrono::microseconds(500);
constexpr int spins_before_yield = 2'000;

bool claimable(std::uint64_t ticket) { return ((ticket >> 16) & 0xFFFFu) < (ticket & 0xFFFFu); }

// Claims and runs parts of the posted loop until none is left; returns whether it ran any.
bool take_parts(team_state& team) {
  bool ran = false;
  std::uint64_t t = team.ticket.load(std::memory_order_acquire);
  while (claimable(t)) {
    if (!team.ticket.compare_exchange_weak(t, t + (1u << 16), std::memory_order_acq_rel,
                                           std::memory_order_acquire)) {
      continue;
    }
    run_part(team.body, team.context, team.n, static_cast<int>((t >> 16) & 0xFFFFu),
             static_cast<int>(t & 0xFFFFu));
    team.unfinished.fetch_sub(1, std::memory_order_acq_rel);
    ran = true;
    t = team.ticket.load(std::memory_order_acquire);
  }
  return ran;
}

void worker_main(team_state* team) {
  auto idle_since = std::chrono::steady_clock::now();
  int spins = 0;
  while (!team->stopping.load(std::memory_order_acquire)) {
    if (take_parts(*team)) {
      idle_since = std::chrono::steady_clock::now();
      spins = 0;
      continue;
    }
    // A short busy spin, then yielding, so that a thread with work (the caller between two loops) is not kept
    // off a busy machine's cores by idle workers.
    if (++spins < 64) {
      cpu_relax();
      continue;
    }
    std::this_thread::yield();
    if (std::chrono::steady_clock::now() - idle_since < idle_before_sleep) continue;
    std::unique_lock<std::mutex> lock(team->mutex);
    team->posted.wait(lock, [&] {
      return team->stopping.load(std::memory_order_acquire) ||
             claimable(team->ticket.load(std::memory_order_acquire));
    });
    idle_since = std::chrono::steady_clock::now();
  }
}

void run_on_team(team_state& team, int n, int parts, range_body body, void* context) {
  team.body = body;
  team.context = context;
  team.n = n;
  team.unfinished.store(parts, std::memory_order_relaxed);
  const std::uint64_t number = (team.ticket.load(std::memory_order_relaxed) >> 32) + 1;
  team.ticket.store((number << 32) | static_cast<std::uint64_t>(parts), std::memory_order_release);
  {
    // Wakes threads that went to sleep; the lock orders this after their last look at the ticket.
    std::lock_guard<std::mutex> lock(team.mutex);
  }
  team.posted.notify_all();
  take_parts(team);
  for (int spin = 0; team.unfinished.load(std::memory_order_acquire) != 0; ++spin) {
    if (spin < spins_before_yield) {
      cpu_relax();
    } else {
      std::this_thread::yield();
    }
  }
}

team_state the_team;
team_state* active_team = nullptr;

}  // namespace

int worker_count() {
  // Asked once: the C library reads a system file for it.
  static const int hardware = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, max_workers);
  int count = hardware;
  if (worker_limit > 0) count = std::min(count, worker_limit);
  return count;
}

void set_worker_limit(int limit) { worker_limit = limit; }

void run_ranges(int n, int min_range, range_body body, void* context) {
  if (n <= 0) return;
  const int parts = std::min(worker_count(), n / std::max(min_range, 1));
  if (parts < 2) {
    body(context, 0, n);
    return;
  }
  if (active_team != nullptr) {
    // Up to four parts per thread, so that threads that are not held up by a busy machine take more of them.
    const int team_parts = std::min({4 * worker_count(), n / std::max(min_range, 1), 0xFFFF});
    run_on_team(*active_team, n, team_parts, body, context);
    return;
  }
  // Parts whose thread cannot be started run on the caller's thread: no exception leaves the library.
  std::array<std::thread, max_workers - 1> threads;
  for (int part = 1; part < parts; ++part) {
    try {
      threads[part - 1] = std::thread(run_part, body, context, n, part, parts);
    } catch (const std::system_error&) {
      run_part(body, context, n, part, parts);
    }
  }
  run_part(body, context, n, 0, parts);
  for (int part = 1; part < parts; ++part) {
    if (threads[part - 1].joinable()) threads[part - 1].join();
  }
}

worker_team::worker_team() {
  const int helpers = worker_count() - 1;
  if (helpers <= 0 || active_team != nullptr) return;
  the_team.stopping.store(false);
  the_team.ticket.store(0);
  the_team.unfinished.store(0);
  the_team.thread_count = 0;
  // A team of fewer threads (or none) when the system cannot start them: no exception leaves the library.
  for (int t = 0; t < helpers; ++t) {
    try {
      the_team.threads[t] = std::thread(worker_main, &the_team);
    } catch (const std::system_error&) {
      break;
    }
    ++the_team.thread_count;
  }
  if (the_team.thread_count == 0) return;
  active_team = &the_team;
  owner_ = true;
}

worker_team::~worker_team() {
  if (!owner_) return;
  {
    std::lock_guard<std::mutex> lock(the_team.mutex);
    the_team.stopping.store(true, std::memory_order_release);
  }
  the_team.posted.notify_all();
  for (int t = 0; t < the_team.thread_count; ++t) the_team.threads[t].join();
  the_team.thread_count = 0;
  active_team = nullptr;
}

}  // namespace synthesis
