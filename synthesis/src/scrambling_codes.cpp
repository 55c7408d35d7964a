// Downlink Gold scrambling codes and uplink long scrambling codes (3GPP TS 25.213, 5.2.2 and 4.3.2.2).
#include "scrambling_codes.h"

#include <array>
#include <cstdint>

#include "vector_ops.h"
#include "work_area.h"

namespace synthesis {
namespace {

// 36 consecutive values of a sequence as bits, bit r holding element r.
using window_bits = std::uint64_t;

// The x (1 + D^7 + D^18) and y (1 + D^5 + D^7 + D^10 + D^18) sequences of TS 25.213, 5.2.2, from element start
// on, as a 36-bit window. Computed at compile time from the standard's initial conditions.
constexpr window_bits x_window_from(int start) {
  std::uint32_t reg = 1;  // x(0) = 1, x(1..17) = 0; bit k holds x(i + k)
  window_bits window = 0;
  for (int i = 0; i < start + gold_window; ++i) {
    if (i >= start) window |= static_cast<window_bits>(reg & 1u) << (i - start);
    const std::uint32_t next = ((reg >> 7) ^ reg) & 1u;
    reg = (reg >> 1) | (next << 17);
  }
  return window;
}

constexpr window_bits y_window_from(int start) {
  std::uint32_t reg = 0x3FFFF;  // y(0..17) = 1
  window_bits window = 0;
  for (int i = 0; i < start + gold_window; ++i) {
    if (i >= start) window |= static_cast<window_bits>(reg & 1u) << (i - start);
    const std::uint32_t next = ((reg >> 10) ^ (reg >> 7) ^ (reg >> 5) ^ reg) & 1u;
    reg = (reg >> 1) | (next << 17);
  }
  return window;
}

// The Q branch of the downlink code reads both sequences 131,072 chips later.
constexpr int gold_q_shift = 131'072;
constexpr window_bits x_window_i = x_window_from(0);
constexpr window_bits x_window_q = x_window_from(gold_q_shift);
constexpr window_bits y_window_i = y_window_from(0);
constexpr window_bits y_window_q = y_window_from(gold_q_shift);
static_assert(x_window_i == ((1ull << 0) | (1ull << 18) | (1ull << 29)));

// x(i+36) = x(i+25) + x(i+18): the x recursion moved 18 chips on, the last row of the window shift.
constexpr window_bits x_feedback_row = (1ull << 18) | (1ull << 25);

constexpr int bit_count(window_bits v) { return __builtin_popcountll(v); }

// Row r of a 0/1 matrix of doubles as bits.
window_bits row_bits(const double* m, int r) {
  window_bits bits = 0;
  for (int c = 0; c < gold_window; ++c) {
    if (m[r * gold_window + c] != 0.0) bits |= window_bits{1} << c;
  }
  return bits;
}

// Column c of a 0/1 matrix of doubles as bits.
window_bits column_bits(const double* m, int c) {
  window_bits bits = 0;
  for (int r = 0; r < gold_window; ++r) {
    if (m[r * gold_window + c] != 0.0) bits |= window_bits{1} << r;
  }
  return bits;
}

// out = a x b over GF(2); out must not alias a or b.
void multiply_gf2(const double* a, const double* b, double* out) {
  std::array<window_bits, gold_window> rows{};
  std::array<window_bits, gold_window> columns{};
  for (int k = 0; k < gold_window; ++k) {
    rows[k] = row_bits(a, k);
    columns[k] = column_bits(b, k);
  }
  for (int r = 0; r < gold_window; ++r) {
    for (int c = 0; c < gold_window; ++c) out[r * gold_window + c] = bit_count(rows[r] & columns[c]) & 1;
  }
}

void set_identity(double* m) {
  for (int r = 0; r < gold_window; ++r) {
    for (int c = 0; c < gold_window; ++c) m[r * gold_window + c] = r == c ? 1.0 : 0.0;
  }
}

// Plus/minus-one form of bit k of a window.
double pm_bit(window_bits window, int k) { return ((window >> k) & 1u) != 0 ? -1.0 : 1.0; }

constexpr int ul_code_bits = 24;
constexpr int ul_register_length = 25;

}  // namespace

int make_gold_shift_matrices(double* matrices) {
  double* const m = matrices;
  for (int k = 0; k < gold_matrix_doubles; ++k) m[k] = 0.0;
  for (int r = 0; r + 1 < gold_window; ++r) m[r * gold_window + r + 1] = 1.0;
  for (int c = 0; c < gold_window; ++c) m[(gold_window - 1) * gold_window + c] = (x_feedback_row >> c) & 1u;
  for (int k = 1; k < gold_matrix_count; ++k) {
    const double* previous = matrices + (k - 1) * gold_matrix_doubles;
    multiply_gf2(previous, previous, matrices + k * gold_matrix_doubles);
  }
  return 0;
}

int make_dl_scrambling_code(iq_pair* code, int n, int count, const double* matrices, double* temp) {
  const int shift = n & 0x3FFFF;
  double* a = temp;
  double* spare = temp + gold_matrix_doubles;
  // A = M^shift: the product of the powers M^(2^k) for the set bits of the shift.
  set_identity(a);
  for (int k = 0; k < gold_matrix_count; ++k) {
    if (((shift >> k) & 1) == 0) continue;
    multiply_gf2(a, matrices + k * gold_matrix_doubles, spare);
    double* const t = a;
    a = spare;
    spare = t;
  }
  // Row r of A applied to a window starting at x(s) gives x(s + shift + r).
  for (int r = 0; r < gold_window; ++r) {
    const window_bits row = row_bits(a, r);
    const int x_i = bit_count(row & x_window_i) & 1;
    const int x_q = bit_count(row & x_window_q) & 1;
    code[r].i = (1 - 2 * x_i) * pm_bit(y_window_i, r);
    code[r].q = (1 - 2 * x_q) * pm_bit(y_window_q, r);
  }
  extend_gold_sequence(code, count - gold_window);
  return 0;
}

int extend_gold_sequence(iq_pair* code, int count) {
  for (int i = gold_window; i < gold_window + count; ++i) {
    code[i].i = code[i - 36].i * code[i - 31].i * code[i - 26].i * code[i - 24].i * code[i - 22].i *
                code[i - 19].i * code[i - 13].i * code[i - 8].i;
    code[i].q = code[i - 36].q * code[i - 31].q * code[i - 26].q * code[i - 24].q * code[i - 22].q *
                code[i - 19].q * code[i - 13].q * code[i - 8].q;
  }
  return 0;
}

int build_dl_scrambling(const synth_params& request, iq_pair* code) {
  double* const matrices = reserve_scratch(gold_matrices_doubles);
  make_gold_shift_matrices(matrices);
  make_dl_scrambling_code(code, request.scrambling_no, scrambling_chips, matrices, scratch_free());
  release_scratch(gold_matrices_doubles);
  scale_complex(code, code, scrambling_scale, scrambling_chips);
  return 0;
}

int extend_x_sequence(double* seq, int count) {
  for (int k = 0; k < count; ++k) seq[k + 25] = seq[k] * seq[k + 3];
  return 0;
}

int extend_y_sequence(double* seq, int count) {
  for (int k = 0; k < count; ++k) seq[k + 25] = seq[k] * seq[k + 1] * seq[k + 2] * seq[k + 3];
  return 0;
}

int mask_x_sequence(const double* seq, double* dst, int count) {
  for (int k = 0; k < count; ++k) dst[k] = seq[k + 4] * seq[k + 7] * seq[k + 18];
  return 0;
}

int mask_y_sequence(const double* seq, double* dst, int count) {
  for (int k = 0; k < count; ++k) dst[k] = seq[k + 4] * seq[k + 6] * seq[k + 17];
  return 0;
}

int make_ul_long_code(iq_pair* code, int n, int count, double* temp) {
  double* const y = temp;
  double* const x = y + count + ul_register_length;
  double* const masked_y = x + count + ul_register_length;
  for (int k = 0; k < ul_register_length; ++k) y[k] = -1.0;
  extend_y_sequence(y, count);
  mask_y_sequence(y, masked_y, count);
  for (int k = 0; k < ul_code_bits; ++k) x[k] = ((n >> k) & 1) != 0 ? -1.0 : 1.0;
  x[ul_code_bits] = -1.0;
  extend_x_sequence(x, count);
  for (int k = 0; k < count; ++k) code[k].i = x[k] * y[k];
  double* const masked_x = y;  // y is no longer needed
  mask_x_sequence(x, masked_x, count);
  for (int k = 0; k < count; ++k) code[k].q = masked_x[k] * masked_y[k];
  return count;
}

int build_ul_scrambling(const synth_params& request, iq_pair* code) {
  make_ul_long_code(code, request.scrambling_no, scrambling_chips, scratch_free());
  // C_long(i) = c1(i) (1 + j (-1)^i c2(2 floor(i/2))): both chips of a pair use c2 of the even one.
  for (int k = 0; k < scrambling_chips; k += 2) {
    const double c2 = code[k].q;
    code[k].q = code[k].i * c2;
    code[k + 1].q = -(code[k + 1].i * c2);
  }
  scale_complex(code, code, scrambling_scale, scrambling_chips);
  return scrambling_chips;
}

}  // namespace synthesis
