// Downlink synchronisation channel: primary and secondary synchronisation codes and the code-group allocation
// of 3GPP TS 25.213, 5.2.3.
#pragma once

#include "omsilo.h"

namespace synthesis {

// Reads scrambling_no and signal_length (F) from the request and power from rec; writes 38,400 x F chips into
// channel_buffer, zero outside the first 256 chips of each slot. Leaves scratch_top as it found it; returns 0.
int build_sch(const synth_params& request, const dl_channel_rec& rec);

}  // namespace synthesis
