// Temporary weak stand-ins so the library links until the real stages land; the real definitions win.
#include "dl_channels.h"
#include "frequency_offset.h"
#include "pulse_shaping.h"
#include "scrambling_codes.h"
#include "sync_channel.h"
#include "vector_ops.h"
#include "work_area.h"

namespace synthesis {

#define OMSILO_WEAK __attribute__((weak))
OMSILO_WEAK int build_cpich(const synth_params& r, const dl_channel_rec&) { fill_complex(channel_buffer, 0, 0, chips_per_frame * r.signal_length); return 0; }
OMSILO_WEAK int build_pccpch(const synth_params& r, const dl_channel_rec&) { fill_complex(channel_buffer, 0, 0, chips_per_frame * r.signal_length); return 0; }
OMSILO_WEAK int build_sccpch(const synth_params& r, const dl_channel_rec&) { fill_complex(channel_buffer, 0, 0, chips_per_frame * r.signal_length); return 0; }
OMSILO_WEAK int build_pich(const synth_params& r, const dl_channel_rec&) { fill_complex(channel_buffer, 0, 0, chips_per_frame * r.signal_length); return 0; }
OMSILO_WEAK int build_hs_scch(const synth_params& r, const dl_channel_rec&) { fill_complex(channel_buffer, 0, 0, chips_per_frame * r.signal_length); return 0; }
OMSILO_WEAK int build_hs_pdsch(const synth_params& r, const dl_channel_rec&) { fill_complex(channel_buffer, 0, 0, chips_per_frame * r.signal_length); return 0; }
OMSILO_WEAK int build_dl_dpch(const synth_params& r, const dl_channel_rec&) { fill_complex(channel_buffer, 0, 0, chips_per_frame * r.signal_length); return 0; }
OMSILO_WEAK int make_tpc_bits(double* v, int n, int slots) { for (int s = 0; s < slots; ++s) fill_real(v + s * n, s % 2 == 0 ? 1.0 : -1.0, n); return 0; }
OMSILO_WEAK int build_sch(const synth_params& r, const dl_channel_rec&) { fill_complex(channel_buffer, 0, 0, chips_per_frame * r.signal_length); return 0; }
OMSILO_WEAK int build_dl_scrambling(const synth_params&, iq_pair* code) { fill_complex(code, 1, 0, chips_per_frame); return 0; }
OMSILO_WEAK int build_ul_scrambling(const synth_params&, iq_pair* code) { fill_complex(code, 1, 0, chips_per_frame); return chips_per_frame; }
OMSILO_WEAK int filter_and_oversample(const synth_params& r, const iq_pair*, iq_pair* out, iq_pair*, int count) { fill_complex(out, 0, 0, r.over_sample * count); return r.over_sample * count; }
OMSILO_WEAK int apply_frequency_offset(const synth_params&, iq_pair*, int count) { return count; }

}  // namespace synthesis
