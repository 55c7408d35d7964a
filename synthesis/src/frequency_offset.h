// Frequency shift of the oversampled signal by the frequency error or the IF, and the real IF output.
#pragma once

#include "omsilo.h"

namespace synthesis {

// Reads over_sample, freq_offset_type and freq_offset from the request and shifts count samples in place
// (type 1: unchanged; 3: shifted, then Q set to 0; any other value: shifted). Returns count.
int apply_frequency_offset(const synth_params& request, iq_pair* samples, int count);

}  // namespace synthesis
