// Splitting a loop over independent elements into contiguous ranges on worker threads.
#include "parallel_ranges.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

namespace synthesis {
namespace {

constexpr int max_workers = 8;
int worker_limit = 0;

// The number at the front of text, after blanks; text moves past it. -1 when there is none.
long long take_number(std::string_view& text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n')) {
    text.remove_prefix(1);
  }
  long long value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{}) return -1;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

// Processors a quota of quota_us per period_us grants, rounded up; 0 for no quota.
int quota_processors(long long quota_us, long long period_us) {
  if (quota_us <= 0 || period_us <= 0) return 0;
  return static_cast<int>(std::min<long long>((quota_us + period_us - 1) / period_us, max_workers));
}

// Up to 63 characters of a small system file, or an empty text when it cannot be read.
std::string_view read_text(const char* path, std::array<char, 64>& buffer) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  const ssize_t got = read(fd, buffer.data(), buffer.size() - 1);
  close(fd);
  return std::string_view(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
}

// The processors this process may run on: its affinity mask and, in a container, the CPU quota of its cgroup,
// which the container shows at the root of the cgroup file system.
int allowed_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int affinity = sched_getaffinity(0, sizeof set, &set) == 0
                           ? CPU_COUNT(&set)
                           : static_cast<int>(std::thread::hardware_concurrency());
  std::array<char, 64> cpu_max{}, quota{}, period{};
  return workers_for(affinity, read_text("/sys/fs/cgroup/cpu.max", cpu_max),
                     read_text("/sys/fs/cgroup/cpu/cpu.cfs_quota_us", quota),
                     read_text("/sys/fs/cgroup/cpu/cpu.cfs_period_us", period));
}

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

// The threads of the living worker_team. A call's loops are short and several (each group of channels is
// prepared and then added, each frame scrambled, the signal filtered), so the threads spin for a while between
// loops before they sleep, and the caller spins while they finish.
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
  std::array<pthread_t, max_workers - 1> threads{};
  int wanted = 0;                 // threads the team is to have
  std::atomic<int> started{0};    // threads running so far; only the first thread starts more
};

// Worker stacks: the kernels need little, even instrumented by a sanitizer, and the C library keeps stacks this
// small for the next call, where it unmaps and maps again the default 8 MB ones at a cost of a millisecond per
// call on some machines.
constexpr std::size_t worker_stack_bytes = std::size_t{1} << 20;

// Idle threads spin this long before they sleep: longer than the serial work between two loops of a call (some
// tens of microseconds), since waking a sleeping thread costs far more on some machines.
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

void worker_loop(team_state* team) {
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

void* worker_main(void* team) {
  worker_loop(static_cast<team_state*>(team));
  return nullptr;
}

bool start_thread(pthread_t& thread, void* (*main)(void*), team_state* team) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setstacksize(&attributes, worker_stack_bytes);
  const bool started = pthread_create(&thread, &attributes, main, team) == 0;
  pthread_attr_destroy(&attributes);
  return started;
}

// The first thread starts the others, so that the caller goes on with its own work while they start, then works.
void* first_worker_main(void* context) {
  auto* const team = static_cast<team_state*>(context);
  for (int t = 1; t < team->wanted && !team->stopping.load(std::memory_order_acquire); ++t) {
    if (!start_thread(team->threads[t], worker_main, team)) break;
    team->started.store(t + 1, std::memory_order_release);
  }
  worker_loop(team);
  return nullptr;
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

int workers_for(int affinity_cpus, std::string_view cpu_max, std::string_view cfs_quota_us,
                std::string_view cfs_period_us) {
  int count = std::clamp(affinity_cpus, 1, max_workers);
  // cgroup v2: "max <period>" sets no quota, so take_number finds no quota there.
  std::string_view v2 = cpu_max;
  const long long v2_quota = take_number(v2);
  const int v2_processors = quota_processors(v2_quota, take_number(v2));
  std::string_view v1_quota_text = cfs_quota_us;
  std::string_view v1_period_text = cfs_period_us;
  const int v1_processors = quota_processors(take_number(v1_quota_text), take_number(v1_period_text));
  for (const int processors : {v2_processors, v1_processors}) {
    if (processors > 0) count = std::min(count, processors);
  }
  return count;
}

int worker_count() {
  // Looked up once: it reads system files.
  static const int processors = allowed_processors();
  int count = processors;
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
  the_team.wanted = helpers;
  // Set before the first thread starts, which raises it for every thread it starts.
  the_team.started.store(1);
  // A team of fewer threads (or none) when the system cannot start them: no exception leaves the library. The
  // loops do not wait for the threads: the caller takes parts of them too.
  if (!start_thread(the_team.threads[0], first_worker_main, &the_team)) return;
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
  // The first thread has started all the others once it has ended.
  pthread_join(the_team.threads[0], nullptr);
  const int started = the_team.started.load(std::memory_order_acquire);
  for (int t = 1; t < started; ++t) pthread_join(the_team.threads[t], nullptr);
  active_team = nullptr;
}

}  // namespace synthesis
