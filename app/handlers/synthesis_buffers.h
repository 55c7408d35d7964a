// The sample buffers of the program state, sized once for the largest signal.
#pragma once

#include "program_state.h"

namespace app {

// Allocates the work area and both sample buffers once, at their largest sizes (about 200 MB), so that no command
// allocates. Does nothing when they already have those sizes.
void allocate_synthesis_buffers(program_state& state);

}  // namespace app
