// Layout of the caller's work area and the stack-ordered scratch space inside it. The library allocates nothing:
// every array of a call lives at a fixed place in the work area the caller lends.
#pragma once

#include <cstdint>

#include "omsilo.h"

namespace synthesis {

constexpr int chips_per_slot = 2'560;
constexpr int slots_per_frame = 15;
constexpr int chips_per_frame = 38'400;
constexpr int max_frames = 4;
constexpr int max_chips = chips_per_frame * max_frames;  // 153,600

// Regions, by index and length in doubles from the first element of the work area.
constexpr int scrambling_code_index = 0;
constexpr int scrambling_code_doubles = 2 * chips_per_frame;  // one frame of complex chips
constexpr int channel_buffer_index = scrambling_code_index + scrambling_code_doubles;  // 76,800
constexpr int channel_buffer_doubles = 2 * max_chips;                                // 4 frames of complex chips
constexpr int sum_buffer_index = channel_buffer_index + channel_buffer_doubles;       // 384,000
constexpr int sum_buffer_doubles = 2 * max_chips;
constexpr int scratch_stack_index = sum_buffer_index + sum_buffer_doubles;  // 691,200
constexpr int ovsf_buffer_index = 1'241'200;
constexpr int ovsf_buffer_doubles = 512;
constexpr int scratch_stack_doubles = ovsf_buffer_index - scratch_stack_index;  // 550,000
constexpr int work_area_doubles = ovsf_buffer_index + ovsf_buffer_doubles;      // 1,241,712
static_assert(work_area_doubles == OMSILO_WORK_AREA_DOUBLES);

// The five regions of the current call, set by partition_work_area. They mean nothing between calls, which is
// why calls must not overlap.
extern iq_pair* scrambling_code;  // 38,400 complex chips: one frame of the link's scrambling code
extern iq_pair* channel_buffer;   // 153,600 complex chips: the channel being built
extern iq_pair* sum_buffer;       // 153,600 complex chips: the sum of all channels, later the chip signal
extern double* scratch_stack;     // 550,000 doubles of temporary arrays, used like a stack
extern double* ovsf_buffer;       // 512 doubles: the channelisation code of the channel being spread

// Index in doubles of the first free element of scratch_stack. A stage raises it by what it reserves on entry
// and lowers it by the same amount before returning, so it is 0 between the stages of the pipeline. A stage may
// use the space above it without reserving while it calls no other stage that reserves. Each thread has its own:
// a worker thread sets it to the start of the space it is given before it reserves there.
extern constinit thread_local int scratch_top;

// Points the five regions into work (at least work_area_doubles long) and sets scratch_top to 0.
void partition_work_area(double* work);

// Reserves n doubles at scratch_top and returns their address; release_scratch(n) gives them back.
double* reserve_scratch(int n);
void release_scratch(int n);

// Reserves n bytes, in (n + 7) / 8 doubles, and returns their address.
std::int8_t* reserve_scratch_bytes(int n);

// The unreserved space above scratch_top.
inline double* scratch_free() { return scratch_stack + scratch_top; }

}  // namespace synthesis
