// The two entry points: every channel built at chip rate and summed, scrambled with one frame of code, the
// downlink SCH added unscrambled, I and Q exchanged on request, pulse-shaped and oversampled, frequency-shifted.
#include "dl_channels.h"
#include "frequency_offset.h"
#include "omsilo.h"
#include "ovsf_spreading.h"
#include "parallel_ranges.h"
#include "pulse_shaping.h"
#include "request_checks.h"
#include "scrambling_codes.h"
#include "sync_channel.h"
#include "ul_channels.h"
#include "vector_ops.h"
#include "work_area.h"

namespace synthesis {
namespace {

// Channels prepared side by side in one group: each gets a slot of channel_preparation_doubles on the scratch
// stack.
constexpr int group_channels = scratch_stack_doubles / channel_preparation_doubles;  // 50

// Adds the channels to sum_buffer, which holds n chips, in record order, skipping those skip() names: the same
// sums as building each channel and adding it with add_complex. The channels of a group are prepared on the
// worker threads, each in its own slot, so the values do not depend on which thread made them; then the group is
// added in one pass over the signal. A channel without bits (the request checks refuse them) is left out: a sum
// that starts at +0.0 never becomes -0.0 (x + y is -0.0 only when both are), and adding a zero chip to any other
// value changes no bit.
template <class Rec, class Prepare, class Skip>
void sum_channels(const synth_params& request, const Rec* recs, int n, Prepare prepare, Skip skip) {
  fill_complex(sum_buffer, 0.0, 0.0, n);
  const Rec* group[group_channels];
  channel_spreading prepared[group_channels];
  bool has_bits[group_channels];
  for (int k = 0; k < request.channel_count;) {
    int size = 0;
    for (; k < request.channel_count && size < group_channels; ++k) {
      if (!skip(recs[k])) group[size++] = &recs[k];
    }
    const int first_slot = scratch_top;
    reserve_scratch(size * channel_preparation_doubles);
    run_in_ranges(size, 1, [&](int begin, int end) {
      const int own_top = scratch_top;
      for (int c = begin; c < end; ++c) {
        scratch_top = first_slot + c * channel_preparation_doubles;
        has_bits[c] = prepare(request, *group[c], prepared[c]);
      }
      scratch_top = own_top;
    });
    int count = 0;
    for (int c = 0; c < size; ++c) {
      if (has_bits[c]) prepared[count++] = prepared[c];
    }
    add_spread_channels(prepared, count, sum_buffer, n);
    release_scratch(size * channel_preparation_doubles);
  }
}

// Scrambles every frame of the n chips of sum_buffer with the same one-frame code.
void scramble_frames(int frames) {
  for (int f = 0; f < frames; ++f) {
    iq_pair* const frame = sum_buffer + f * chips_per_frame;
    apply_scrambling(frame, scrambling_code, frame, chips_per_frame);
  }
}

// I/Q inversion, filter and frequency shift; returns the sample count.
int finish_signal(const synth_params& request, int n, iq_pair* iq_buffer, iq_pair* ref_buffer) {
  apply_iq_inverse(request, sum_buffer, n);
  // filter_and_oversample, then apply_frequency_offset, in one pass over the output.
  return filter_oversample_and_shift(request, sum_buffer, iq_buffer, ref_buffer, n);
}

}  // namespace
}  // namespace synthesis

using namespace synthesis;

extern "C" int32_t tg_omsilo_bs(const synth_params* request, const dl_channel_rec* dl_channel_recs,
                                int32_t* synth_sample_count, iq_pair* iq_buffer, iq_pair* ref_buffer,
                                double* synth_work_area) {
  const int checked =
      check_dl_request(request, dl_channel_recs, synth_sample_count, iq_buffer, ref_buffer, synth_work_area);
  if (checked != OMSILO_OK) return checked;
  const synth_params params = *request;
  const worker_team team;
  partition_work_area(synth_work_area);
  const int n = chips_per_frame * params.signal_length;

  // The code first: it needs no threads, and the team's threads are still starting.
  build_dl_scrambling(params, scrambling_code);
  sum_channels(params, dl_channel_recs, n, prepare_dl_channel,
               [](const dl_channel_rec& rec) { return rec.type == dl_type_sch; });
  scramble_frames(params.signal_length);
  // The synchronisation channel is added after scrambling and is never scrambled (3GPP TS 25.213, 5.2.3).
  for (int k = 0; k < params.channel_count; ++k) {
    if (dl_channel_recs[k].type != dl_type_sch) continue;
    build_sch(params, dl_channel_recs[k]);
    add_complex(sum_buffer, channel_buffer, sum_buffer, n);
  }
  *synth_sample_count = finish_signal(params, n, iq_buffer, ref_buffer);
  return OMSILO_OK;
}

extern "C" int32_t tg_omsilo_ms(const synth_params* request, const ul_channel_rec* ul_channel_recs,
                                int32_t* synth_sample_count, iq_pair* iq_buffer, iq_pair* ref_buffer,
                                double* synth_work_area) {
  const int checked =
      check_ul_request(request, ul_channel_recs, synth_sample_count, iq_buffer, ref_buffer, synth_work_area);
  if (checked != OMSILO_OK) return checked;
  const synth_params params = *request;
  const worker_team team;
  partition_work_area(synth_work_area);
  const int n = chips_per_frame * params.signal_length;

  build_ul_scrambling(params, scrambling_code);
  sum_channels(params, ul_channel_recs, n, prepare_ul_channel, [](const ul_channel_rec&) { return false; });
  scramble_frames(params.signal_length);
  *synth_sample_count = finish_signal(params, n, iq_buffer, ref_buffer);
  return OMSILO_OK;
}
