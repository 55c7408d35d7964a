// Raised-cosine and root-raised-cosine pulse shaping (roll-off 0.22, 3GPP TS 25.104, 6.8.1) with polyphase
// oversampling, and the chip-rate reference copy.
#pragma once

#include "frequency_offset.h"
#include "omsilo.h"

namespace synthesis {

constexpr double filter_rolloff = 0.22;
constexpr int filter_type_rc = 1;  // any other filter_type is the root raised cosine

// Reads filter_type, filter_len, over_sample and ref_output from the request. Filters count chips (read) into
// over_sample x count samples of out; when ref_output is 1 also writes the count chips turned by +45 degrees into
// ref, otherwise leaves ref untouched. The chips are treated as periodic. Reserves the taps and the padded chips
// on scratch_stack and releases them. Returns over_sample x count.
int filter_and_oversample(const synth_params& request, const iq_pair* chips, iq_pair* out, iq_pair* ref,
                          int count);

// filter_and_oversample, then apply_frequency_offset on its output, with exactly their results; each piece of
// the output is shifted while it is still in the cache, which saves a pass over the whole signal.
// Returns over_sample x count.
int filter_oversample_and_shift(const synth_params& request, const iq_pair* chips, iq_pair* out, iq_pair* ref,
                                int count);

// Filter geometry for a span of filter_len chips at os samples per chip. An even span puts the taps half a chip
// off centre: it builds one more chip of taps and uses only the first os x (filter_len - 1) + 1.
struct filter_geometry {
  int taps;            // N, always odd: os x (filter_len - 1) + 1 for an odd span, os x filter_len + 1 for an even one
  int half;            // chips of cyclic padding on each side
  double offset_chips; // b: 0 for an odd span, 0.5 for an even one
  int span;            // taps the interpolation reads: os x (filter_len - 1) + 1
};
filter_geometry geometry_of(int filter_len, int os);

// Write the n_taps taps of a raised-cosine / root-raised-cosine filter: tap m samples the impulse response at
// t = (m - E) / os + offset_chips chips, E = (n_taps - 1) / 2, and the taps are then scaled to add up to gain
// (unless their sum is 0 or already the gain). The singular points of the formulas, (2at)^2 = 1 resp.
// (4at)^2 = 1, take the limit value. Return 0; -1 when os is 0 and -2 when n_taps is even (nothing written).
int make_rc_taps(double* taps, double rolloff, double offset_chips, double gain, int os, int n_taps);
int make_rrc_taps(double* taps, double rolloff, double offset_chips, double gain, int os, int n_taps);

// The impulse responses themselves at t chips, limit values included.
double rc_response(double t, double rolloff);
double rrc_response(double t, double rolloff);

// The plain polyphase interpolation, the reference for the fast path. padded holds count + span / os complex
// chips (count chips with their cyclic padding), taps at least span. Output j x os + p, j = 0..count-1:
//   p = 0:  sum over k = 0..L-1 of taps[k os] padded[j + k]
//   p > 0:  sum over k = 0..L-2 of taps[(os - p) + k os] padded[j + 1 + k]
// with L = (span - 1) / os + 1, each sum from 0.0 in ascending k. outputs is os x count. Returns 0.
int interpolate_fir(const iq_pair* padded, iq_pair* out, const double* taps, int outputs, int span, int os);

// Rearranges the taps for the fast path, os x (L - 1) + 1 values: phase_taps[0] = taps[0] (the first term of
// phase 0), then phase_taps[1 + k os + p] = taps[(os - p) + k os] for k = 0..L-2 and p = 0..os-1, so that the
// taps of neighbouring phases for one chip lie side by side. Returns 0.
int make_phase_taps(const double* taps, double* phase_taps, int span, int os);

// Outputs [first_chip x os, end_chip x os) of interpolate_fir from the rearranged taps, with the widest vector
// unit of the machine, on the calling thread. Bit-identical to interpolate_fir: every sum keeps its order.
void interpolate_chip_range(const iq_pair* padded, iq_pair* out, const double* phase_taps, int first_chip,
                            int end_chip, int span, int os);

// interpolate_chip_range over all outputs / os chips, split over the worker threads by chip ranges, each range
// frequency-shifted by shift_samples right after it is filtered (nothing more when shift is not active).
// Returns 0.
int interpolate_fir_fast(const iq_pair* padded, iq_pair* out, const double* phase_taps, int outputs, int span,
                         int os, const sample_shift& shift);

}  // namespace synthesis
