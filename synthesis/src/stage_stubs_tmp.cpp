// Temporary weak stand-ins so the library links until the real stages land; the real definitions win.
#include "dl_channels.h"
#include "sync_channel.h"
#include "vector_ops.h"
#include "work_area.h"

namespace synthesis {

// Marks each definition below as a weak symbol, so a non-weak definition of the same function
// elsewhere in the link takes its place without a duplicate-symbol error.
#define OMSILO_WEAK __attribute__((weak))
// Each of these channel builders ignores the record and writes zeros over chips_per_frame ×
// signal_length complex values of channel_buffer from its first element, then returns 0.
OMSILO_WEAK int build_cpich(const synth_params& r, const dl_channel_rec&) { fill_complex(channel_buffer, 0, 0, chips_per_frame * r.signal_length); return 0; }
OMSILO_WEAK int build_pccpch(const synth_params& r, const dl_channel_rec&) { fill_complex(channel_buffer, 0, 0, chips_per_frame * r.signal_length); return 0; }
OMSILO_WEAK int build_sccpch(const synth_params& r, const dl_channel_rec&) { fill_complex(channel_buffer, 0, 0, chips_per_frame * r.signal_length); return 0; }
OMSILO_WEAK int build_pich(const synth_params& r, const dl_channel_rec&) { fill_complex(channel_buffer, 0, 0, chips_per_frame * r.signal_length); return 0; }
OMSILO_WEAK int build_hs_scch(const synth_params& r, const dl_channel_rec&) { fill_complex(channel_buffer, 0, 0, chips_per_frame * r.signal_length); return 0; }
OMSILO_WEAK int build_hs_pdsch(const synth_params& r, const dl_channel_rec&) { fill_complex(channel_buffer, 0, 0, chips_per_frame * r.signal_length); return 0; }
OMSILO_WEAK int build_dl_dpch(const synth_params& r, const dl_channel_rec&) { fill_complex(channel_buffer, 0, 0, chips_per_frame * r.signal_length); return 0; }
// Fills slots blocks of n values, +1.0 for even slots and -1.0 for odd ones; for example n = 2 and
// slots = 3 give 1 1 -1 -1 1 1.
OMSILO_WEAK int make_tpc_bits(double* v, int n, int slots) { for (int s = 0; s < slots; ++s) fill_real(v + s * n, s % 2 == 0 ? 1.0 : -1.0, n); return 0; }
// sync_channel.cpp defines build_sch without the weak attribute, so where both are linked that
// definition is the one called.
OMSILO_WEAK int build_sch(const synth_params& r, const dl_channel_rec&) { fill_complex(channel_buffer, 0, 0, chips_per_frame * r.signal_length); return 0; }

}  // namespace synthesis
