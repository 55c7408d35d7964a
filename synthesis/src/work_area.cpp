// Layout of the caller's work area and the stack-ordered scratch space inside it.
#include "work_area.h"

namespace synthesis {

// Pointers into the caller's work area, set anew by partition_work_area at the start of each call.
iq_pair* scrambling_code = nullptr;
iq_pair* channel_buffer = nullptr;
iq_pair* sum_buffer = nullptr;
double* scratch_stack = nullptr;
double* ovsf_buffer = nullptr;
constinit thread_local int scratch_top = 0;

void partition_work_area(double* work) {
  scrambling_code = reinterpret_cast<iq_pair*>(work + scrambling_code_index);
  channel_buffer = reinterpret_cast<iq_pair*>(work + channel_buffer_index);
  sum_buffer = reinterpret_cast<iq_pair*>(work + sum_buffer_index);
  scratch_stack = work + scratch_stack_index;
  ovsf_buffer = work + ovsf_buffer_index;
  // A new call always starts with an empty scratch stack, whatever an earlier call left.
  scratch_top = 0;
}

// Pure bump allocation. Callers keep the total within scratch_stack_doubles and release in reverse
// order; e.g. at top 100, reserve_scratch(20) returns scratch_stack + 100 and leaves top at 120.
double* reserve_scratch(int n) {
  double* const start = scratch_stack + scratch_top;
  scratch_top += n;
  return start;
}

void release_scratch(int n) { scratch_top -= n; }

// Rounds bytes up to whole doubles, e.g. 9 bytes take 2 doubles, so the matching release is (n +
// 7) / 8, not n.
std::int8_t* reserve_scratch_bytes(int n) { return reinterpret_cast<std::int8_t*>(reserve_scratch((n + 7) / 8)); }

}  // namespace synthesis
