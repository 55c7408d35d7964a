// Raised-cosine and root-raised-cosine pulse shaping (roll-off 0.22, 3GPP TS 25.104, 6.8.1) with polyphase
// oversampling, and the chip-rate reference copy.
#pragma once

#include "omsilo.h"

namespace synthesis {

// Reads filter_type, filter_len, over_sample and ref_output from the request. Filters count chips (read) into
// over_sample x count samples of out; when ref_output is 1 also writes the count chips turned by +45 degrees into
// ref, otherwise leaves ref untouched. The chips are treated as periodic. Returns over_sample x count.
int filter_and_oversample(const synth_params& request, const iq_pair* chips, iq_pair* out, iq_pair* ref,
                          int count);

}  // namespace synthesis
