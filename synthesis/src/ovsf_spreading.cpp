// OVSF channelisation codes (3GPP TS 25.213, 4.3.1.2 and 5.2.1) and the plain spreading loops. These loops are
// the reference; ovsf_spreading_fast.cpp gives the same chips in fewer passes.
#include "ovsf_spreading.h"

#include <algorithm>
#include <cmath>

#include "vector_ops.h"
#include "work_area.h"

namespace synthesis {

// Rate codes 1 to 8 halve the factor from 512 by a shift, so code 3 gives 512 >> 2 = 128 and code
// 8 gives 4; zero, negative and larger codes fall back to 256.
int spreading_factor_of(int rate_code) {
  if (rate_code >= 1 && rate_code <= 8) return 512 >> (rate_code - 1);
  return 256;
}

// Turns decibels into an amplitude ratio and scales it by 0.7071067811865476: 0 dB gives 0.7071,
// and -6 dB gives about 0.501 x 0.7071 = 0.354.
double channel_amplitude(double power_db) { return std::pow(10.0, 0.05 * power_db) * 0.7071067811865476; }

// Doubles the code each pass, copying its first c values and negating the copy when the current
// bit of k is 1, with bits taken from the highest: sf 4 and k 1 give 1, 1, -1, -1.
int make_ovsf_code(double* code, int sf, int k) {
  code[0] = 1.0;
  int c = 1;
  int d = sf;
  while (c < sf) {
    d /= 2;
    const int e = k / d;
    for (int i = 0; i < c; ++i) code[c + i] = (1 - 2 * e) * code[i];
    c *= 2;
    k %= d;
  }
  return 0;
}

int multiply_by_code(iq_pair* chips, const double* code, int n) {
  for (int k = 0; k < n; ++k) {
    chips[k].i *= code[k];
    chips[k].q *= code[k];
  }
  return 0;
}

namespace {

// Moves the n chips circularly later by d chips, saving the first n - d chips above scratch_top.
void delay_circular(iq_pair* chips, int n, int d) {
  // With n 8 and d 3, chips 0..4 are saved, chips 5..7 move to 0..2, and the saved ones go to
  // 3..7. The save must come first because the second copy overwrites them. The scratch area needs
  // room for n - d chips.
  if (n <= 0) return;
  d %= n;
  if (d <= 0) return;
  auto* const saved = reinterpret_cast<iq_pair*>(scratch_free());
  copy_complex(chips, saved, n - d);
  copy_complex(chips + n - d, chips, d);
  copy_complex(saved, chips + d, n - d);
}

}  // namespace

// The plain loops below stay as the reference that the fast path matches bit for bit.
int spread_dl_symbols(int rate_code, int code_no, double power_db, int timing, int modulation, iq_pair* chips,
                      const double* values, int count) {
  return spread_dl_symbols_fast(rate_code, code_no, power_db, timing, modulation, chips, values, count);
}

int spread_qpsk(int rate_code, int code_no, double power_db, int timing, int /*modulation*/, iq_pair* chips,
                const double* values, int count) {
  const int sf = spreading_factor_of(rate_code);
  make_ovsf_code(ovsf_buffer, sf, code_no);
  const double g = channel_amplitude(power_db);
  // Two values make one symbol, so an odd last value is ignored.
  const int symbols = count / 2;
  for (int s = 0; s < symbols; ++s) {
    const double i = g * values[2 * s];
    const double q = g * values[2 * s + 1];
    fill_complex(chips + s * sf, i, q, sf);
    multiply_by_code(chips + s * sf, ovsf_buffer, sf);
  }
  // The delay is 256 x timing chips, reduced modulo the total chip count inside delay_circular.
  if (timing != 0) delay_circular(chips, symbols * sf, 256 * timing);
  return 0;
}

int spread_16qam(int rate_code, int code_no, double power_db, int timing, int /*modulation*/, iq_pair* chips,
                 const double* values, int count) {
  const int sf = spreading_factor_of(rate_code);
  make_ovsf_code(ovsf_buffer, sf, code_no);
  const double g = channel_amplitude(power_db);
  const int symbols = count / 4;
  for (int s = 0; s < symbols; ++s) {
    const double* b = values + 4 * s;
    // A third or fourth value of +1 gives a factor of 1 and -1 gives 3, so each branch takes one
    // of two magnitudes.
    const double i = g * b[0] * (2 - b[2]) * 0.4472;
    const double q = g * b[1] * (2 - b[3]) * 0.4472;
    fill_complex(chips + s * sf, i, q, sf);
    multiply_by_code(chips + s * sf, ovsf_buffer, sf);
  }
  if (timing != 0) delay_circular(chips, symbols * sf, 256 * timing);
  return 0;
}

int spread_ul_bits(int rate_code, int code_no, int branch, double power_db, iq_pair* chips, const double* values,
                   int count) {
  return spread_ul_bits_fast(rate_code, code_no, branch, power_db, chips, values, count);
}

int spread_i_branch(int rate_code, int code_no, double power_db, iq_pair* chips, const double* values, int count) {
  const int sf = spreading_factor_of(rate_code);
  make_ovsf_code(ovsf_buffer, sf, code_no);
  const double g = channel_amplitude(power_db);
  for (int j = 0; j < count; ++j) {
    fill_complex(chips + j * sf, g * values[j], 0.0, sf);
    multiply_by_code(chips + j * sf, ovsf_buffer, sf);
  }
  return 0;
}

int spread_q_branch(int rate_code, int code_no, double power_db, iq_pair* chips, const double* values, int count) {
  const int sf = spreading_factor_of(rate_code);
  make_ovsf_code(ovsf_buffer, sf, code_no);
  const double g = channel_amplitude(power_db);
  for (int j = 0; j < count; ++j) {
    fill_complex(chips + j * sf, 0.0, g * values[j], sf);
    multiply_by_code(chips + j * sf, ovsf_buffer, sf);
  }
  return 0;
}

int spread_chips(const channel_spreading& channel) {
  // Downlink 16QAM with 40 values at rate code 6 gives 10 symbols x 16 = 160 chips.
  const int symbols = channel.uplink ? channel.count : channel.modulation == 1 ? channel.count / 2 : channel.count / 4;
  return symbols * spreading_factor_of(channel.rate_code);
}

int spread_channel_over(const channel_spreading& channel, iq_pair* chips, int n) {
  spread_channel(channel, chips);
  const int period = spread_chips(channel);
  // Period 38400 over n 100000 copies 38400 chips at 38400, then 23200 at 76800. A period of 0
  // copies nothing.
  for (int f = period; period > 0 && f < n; f += period) copy_complex(chips, chips + f, std::min(period, n - f));
  return 0;
}

}  // namespace synthesis
