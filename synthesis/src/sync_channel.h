// Downlink synchronisation channel: primary and secondary synchronisation codes and the code-group allocation
// of 3GPP TS 25.213, 5.2.3.
#pragma once

#include <cstdint>

#include "omsilo.h"
#include "work_area.h"

namespace synthesis {

constexpr int sync_code_chips = 256;
constexpr int ssc_count = 16;
constexpr int ssc_groups = 64;

// Reads scrambling_no and signal_length (F) from the request and power from rec; writes 38,400 x F chips into
// channel_buffer: in the first 256 chips of each slot 0.5 x 10^(power/20) x (primary + secondary code of the
// slot), zero elsewhere. Reserves 8,704 doubles of scratch and leaves scratch_top as it found it; returns 0.
int build_sch(const synth_params& request, const dl_channel_rec& rec);

// Writes the 256 complex chips of the primary synchronisation code, (1 + j) x the real sequence: I = Q.
// Returns 0.
int make_psc(iq_pair* codes);

// Writes the 256 complex chips of secondary synchronisation code k (1..16), (1 + j) x the real sequence.
// Returns 0.
int make_ssc(iq_pair* codes, int k);

// Scrambling code group of scrambling code number n: (n div 128) mod 64, for n >= 0.
int sch_code_group(int scrambling_no);

// Secondary synchronisation code number k (1..16) by code group (0..63) and slot of the frame (0..14).
extern const std::uint8_t ssc_allocation[ssc_groups][slots_per_frame];

}  // namespace synthesis
