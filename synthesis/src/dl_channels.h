// Downlink channel builders: P-CPICH, PCCPCH, SCCPCH, PICH, HS-SCCH, HS-PDSCH and DPCH slot formats
// (3GPP TS 25.211, 5.3), spread into channel_buffer.
#pragma once

#include "omsilo.h"
#include "ovsf_spreading.h"

namespace synthesis {

// Channel type codes of dl_channel_rec; 8 and every value outside 1..7 is a DPCH.
constexpr int dl_type_p_cpich = 1;
constexpr int dl_type_sch = 2;
constexpr int dl_type_pccpch = 3;
constexpr int dl_type_sccpch = 4;
constexpr int dl_type_pich = 5;
constexpr int dl_type_hs_scch = 6;
constexpr int dl_type_hs_pdsch = 7;

// Each builder reads signal_length (F) from the request and the fields of rec its type uses, writes
// 38,400 x F chips into channel_buffer from its first element, leaves scratch_top as it found it and returns 0.
// A DPCH or SCCPCH whose rate code gives slots of no bit values (SCCPCH 0 and 1, DPCH 0, or a rate code
// outside 0..8) is written as 38,400 x F zero chips, so the buffer never keeps the previous channel.
int build_cpich(const synth_params& request, const dl_channel_rec& rec);
int build_pccpch(const synth_params& request, const dl_channel_rec& rec);
int build_sccpch(const synth_params& request, const dl_channel_rec& rec);
int build_pich(const synth_params& request, const dl_channel_rec& rec);
int build_hs_scch(const synth_params& request, const dl_channel_rec& rec);
int build_hs_pdsch(const synth_params& request, const dl_channel_rec& rec);
int build_dl_dpch(const synth_params& request, const dl_channel_rec& rec);

// The first half of the builder of rec's type (any type but the SCH): makes the channel's bit values, leaves them
// reserved on the scratch stack for the caller to release (using at most channel_preparation_doubles above
// scratch_top while it runs), and describes their spreading in out; the builder spreads exactly that into
// channel_buffer, repeating a one-frame spreading (the PICH's) in every frame. Returns false, with nothing
// reserved and out unchanged, for a channel without bits (written as zero chips).
bool prepare_dl_channel(const synth_params& request, const dl_channel_rec& rec, channel_spreading& out);

// Bit values per slot of a DPCH or SCCPCH, in the order they are sent. An SCCPCH slot is TFCI, data, pilot: it
// has no Data1 and no TPC, and its data field is data2.
struct dl_slot_format {
  int data1;
  int tpc;
  int tfci;
  int data2;
  int pilot;
};

// Bit values of one slot; 10 x 2^(r-1) for a rate code r with bits, which spreads to exactly 2,560 chips.
constexpr int slot_values(const dl_slot_format& f) { return f.data1 + f.tpc + f.tfci + f.data2 + f.pilot; }

// Slot format of rate code 0..8; nullptr for a rate code outside 0..8.
const dl_slot_format* sccpch_slot_format(int rate_code);
const dl_slot_format* dpch_slot_format(int rate_code);

// True when a record of downlink channel type `type` (the pipeline's type values, every value outside 1..7 a
// DPCH) with this rate code builds a full channel: SCCPCH 2..8, DPCH 1..8; the other types ignore the rate code.
bool dl_rate_has_entry(int type, int rate_code);

// For slot s = 0..slots-1 writes n values, +1.0 when s is even and -1.0 when s is odd (also used by the uplink).
int make_tpc_bits(double* values, int n, int slots);

// Writes one frame of downlink pilot values, 15 x npilot, slot 0 first, for npilot 4, 8 or 16 (bit 1 is -1.0);
// writes nothing for any other npilot. Returns 0.
int make_dl_pilot_bits(double* values, int npilot);

}  // namespace synthesis
