// Downlink Gold scrambling codes and uplink long scrambling codes (3GPP TS 25.213, 5.2.2 and 4.3.2.2).
#pragma once

#include "omsilo.h"

namespace synthesis {

// Writes the 38,400 chips of the first frame of downlink scrambling code scrambling_no into code, each component
// +-0.7071067811865476. Leaves scratch_top as it found it; returns 0.
int build_dl_scrambling(const synth_params& request, iq_pair* code);

// The same for the uplink long scrambling code; returns 38,400.
int build_ul_scrambling(const synth_params& request, iq_pair* code);

}  // namespace synthesis
