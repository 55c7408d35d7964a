// Downlink channel builders: P-CPICH, PCCPCH, SCCPCH, PICH, HS-SCCH, HS-PDSCH and DPCH slot formats
// (3GPP TS 25.211, 5.3), spread into channel_buffer.
#pragma once

#include "omsilo.h"

namespace synthesis {

// Each builder reads signal_length (F) from the request and the fields of rec its type uses, writes
// 38,400 x F chips into channel_buffer from its first element, leaves scratch_top as it found it and returns 0.
int build_cpich(const synth_params& request, const dl_channel_rec& rec);
int build_pccpch(const synth_params& request, const dl_channel_rec& rec);
int build_sccpch(const synth_params& request, const dl_channel_rec& rec);
int build_pich(const synth_params& request, const dl_channel_rec& rec);
int build_hs_scch(const synth_params& request, const dl_channel_rec& rec);
int build_hs_pdsch(const synth_params& request, const dl_channel_rec& rec);
int build_dl_dpch(const synth_params& request, const dl_channel_rec& rec);

// For slot s = 0..slots-1 writes n values, +1.0 when s is even and -1.0 when s is odd (also used by the uplink).
int make_tpc_bits(double* values, int n, int slots);

}  // namespace synthesis
