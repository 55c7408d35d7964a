// The sample buffers of the program state.
#include "handlers/synthesis_buffers.h"

#include <cstddef>

#include "settings_defaults.h"

namespace app {

namespace {
constexpr std::size_t work_area_doubles = 0xA00000;  // indices 0 to 0x9FFFFF
constexpr std::size_t chips_in_longest_signal = 4 * static_cast<std::size_t>(settings::chips_per_frame);
}  // namespace

void allocate_synthesis_buffers(program_state& state)
{
    // resize to the current size neither allocates nor touches the samples.
    state.synth_work_area.resize(work_area_doubles);
    state.iq_buffer.resize(static_cast<std::size_t>(state.max_over_sample) * chips_in_longest_signal + 1);
    state.ref_buffer.resize(chips_in_longest_signal + 1);
}

}  // namespace app
