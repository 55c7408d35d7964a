// Downlink Gold scrambling codes and uplink long scrambling codes (3GPP TS 25.213, 5.2.2 and 4.3.2.2).
// Sequences are held in plus/minus-one form (bit b as 1 - 2b), so an exclusive-or of bits is a product of values.
#pragma once

#include "omsilo.h"

namespace synthesis {

// Chips of one frame of code, and the scale of each component (1 / sqrt 2).
constexpr int scrambling_chips = 38'400;
constexpr double scrambling_scale = 0.7071067811865476;

// Downlink GF(2) shift matrices: 18 matrices of 36 x 36 entries (0.0 or 1.0), M^1, M^2, M^4, ..., M^(2^17).
constexpr int gold_window = 36;
constexpr int gold_matrix_doubles = gold_window * gold_window;  // 1,296
constexpr int gold_matrix_count = 18;
constexpr int gold_matrices_doubles = gold_matrix_count * gold_matrix_doubles;  // 23,328

// Writes the 38,400 chips of the first frame of downlink scrambling code scrambling_no (low 18 bits used) into
// code, each component +-0.7071067811865476. Reserves the matrices on scratch_stack and releases them, so it
// leaves scratch_top as it found it; its other temporaries lie above scratch_top. Returns 0.
int build_dl_scrambling(const synth_params& request, iq_pair* code);

// The same for the uplink long scrambling code (low 24 bits of scrambling_no used); its three work sequences
// (115,250 doubles) lie above scratch_top without a reservation. Returns 38,400.
int build_ul_scrambling(const synth_params& request, iq_pair* code);

// Fills matrices (gold_matrices_doubles) with M, which advances a window of 36 consecutive x values by one chip,
// and its 17 successive squares, every entry mod 2.
int make_gold_shift_matrices(double* matrices);

// Writes count (>= 36) plus/minus-one chips of the unscaled downlink code n from the prepared matrices; uses
// 2 x 36 x 36 + 4 x 36 doubles of temp. Returns 0.
int make_dl_scrambling_code(iq_pair* code, int n, int count, const double* matrices, double* temp);

// Extends a code whose first 36 chips are set by count chips, I and Q separately, with the Gold recursion
// chip(i) = chip(i-36) chip(i-31) chip(i-26) chip(i-24) chip(i-22) chip(i-19) chip(i-13) chip(i-8). Returns 0.
int extend_gold_sequence(iq_pair* code, int count);

// Writes c1 as I and c2 (c1 shifted by 16,777,232 chips) as Q of count chips of uplink code n; uses
// 2 x (count + 25) + count doubles of temp. Returns count.
int make_ul_long_code(iq_pair* code, int n, int count, double* temp);

// seq holds its first 25 values; appends count values of the x recursion X(k+25) = X(k) X(k+3), or of the y
// recursion Y(k+25) = Y(k) Y(k+1) Y(k+2) Y(k+3). Return 0.
int extend_x_sequence(double* seq, int count);
int extend_y_sequence(double* seq, int count);

// dst[k] = seq[k+4] seq[k+7] seq[k+18] (x) or seq[k+4] seq[k+6] seq[k+17] (y) for count values: the sequence
// shifted by 16,777,232 chips. seq must hold count + 18 values. Return 0.
int mask_x_sequence(const double* seq, double* dst, int count);
int mask_y_sequence(const double* seq, double* dst, int count);

}  // namespace synthesis
