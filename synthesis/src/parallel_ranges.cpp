// Splitting a loop over independent elements into contiguous ranges on worker threads.
#include "parallel_ranges.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace synthesis {
namespace {

constexpr int max_workers = 8;
int worker_limit = 0;

// The loop being run: ranges [part x n / parts, (part + 1) x n / parts).
struct job {
  range_body body = nullptr;
  void* context = nullptr;
  int n = 0;
  int parts = 0;
  int next_part = 0;
  int unfinished = 0;
};

void run_part(const job& j, int part) {
  const int begin = static_cast<int>(static_cast<long long>(j.n) * part / j.parts);
  const int end = static_cast<int>(static_cast<long long>(j.n) * (part + 1) / j.parts);
  if (begin < end) j.body(j.context, begin, end);
}

// Threads of the living worker_team; they sleep until a job is posted.
struct team_state {
  std::mutex mutex;
  std::condition_variable work_posted;
  std::condition_variable work_done;
  job current;
  unsigned generation = 0;
  bool stopping = false;
  std::array<std::thread, max_workers - 1> threads;
  int thread_count = 0;
};

team_state* active_team = nullptr;

// Takes parts of the current job until none is left.
void take_parts(team_state& team, std::unique_lock<std::mutex>& lock) {
  while (team.current.next_part < team.current.parts) {
    const int part = team.current.next_part++;
    const job snapshot = team.current;
    lock.unlock();
    run_part(snapshot, part);
    lock.lock();
    if (--team.current.unfinished == 0) team.work_done.notify_all();
  }
}

void worker_main(team_state* team) {
  std::unique_lock<std::mutex> lock(team->mutex);
  unsigned seen = team->generation;
  for (;;) {
    team->work_posted.wait(lock, [&] { return team->stopping || team->generation != seen; });
    if (team->stopping) return;
    seen = team->generation;
    take_parts(*team, lock);
  }
}

team_state the_team;

}  // namespace

int worker_count() {
  int count = static_cast<int>(std::thread::hardware_concurrency());
  count = std::clamp(count, 1, max_workers);
  if (worker_limit > 0) count = std::min(count, worker_limit);
  return count;
}

void set_worker_limit(int limit) { worker_limit = limit; }

void run_ranges(int n, int min_range, range_body body, void* context) {
  if (n <= 0) return;
  const int workers = worker_count();
  const int parts = std::min(workers, n / std::max(min_range, 1));
  if (parts < 2) {
    body(context, 0, n);
    return;
  }
  if (active_team != nullptr && active_team->thread_count + 1 >= parts) {
    team_state& team = *active_team;
    std::unique_lock<std::mutex> lock(team.mutex);
    team.current = job{body, context, n, parts, 0, parts};
    ++team.generation;
    team.work_posted.notify_all();
    take_parts(team, lock);
    team.work_done.wait(lock, [&] { return team.current.unfinished == 0; });
    return;
  }
  const job j{body, context, n, parts, 0, parts};
  std::array<std::thread, max_workers - 1> threads;
  for (int part = 1; part < parts; ++part) threads[part - 1] = std::thread(run_part, std::cref(j), part);
  run_part(j, 0);
  for (int part = 1; part < parts; ++part) threads[part - 1].join();
}

worker_team::worker_team() {
  const int helpers = worker_count() - 1;
  if (helpers <= 0) return;
  the_team.stopping = false;
  the_team.thread_count = helpers;
  for (int t = 0; t < helpers; ++t) the_team.threads[t] = std::thread(worker_main, &the_team);
  active_team = &the_team;
}

worker_team::~worker_team() {
  if (active_team == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(the_team.mutex);
    the_team.stopping = true;
  }
  the_team.work_posted.notify_all();
  for (int t = 0; t < the_team.thread_count; ++t) the_team.threads[t].join();
  the_team.thread_count = 0;
  active_team = nullptr;
}

}  // namespace synthesis
