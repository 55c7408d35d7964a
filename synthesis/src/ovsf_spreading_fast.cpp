// Spreading in one pass: every chip is computed as in the plain loops of ovsf_spreading.cpp (the same products in
// the same order) but written once, straight to its place after the timing delay, and the chip range is split
// over worker threads.
#include <algorithm>

#include "ovsf_spreading.h"
#include "parallel_ranges.h"
#include "work_area.h"

namespace synthesis {
namespace {

constexpr int min_range_chips = 8'192;

// Writes output chips [begin, end) of a channel of n chips delayed by d (0 <= d < n): output chip j holds the
// undelayed chip (j - d) mod n, which is chip c of symbol s with value symbol(s) times code[c].
template <class Symbol>
void write_delayed(iq_pair* out, int begin, int end, int n, int d, int sf, const double* code,
                   const Symbol& symbol) {
  int j = begin;
  while (j < end) {
    int i = j - d;
    if (i < 0) i += n;
    // Source chips run contiguously from i until the symbol ends, the output range ends or the source wraps.
    const int s = i / sf;
    const int c0 = i - s * sf;
    const int len = std::min({sf - c0, end - j, n - i});
    const iq_pair v = symbol(s);
    for (int c = 0; c < len; ++c) {
      out[j + c].i = v.i * code[c0 + c];
      out[j + c].q = v.q * code[c0 + c];
    }
    j += len;
  }
}

template <class Symbol>
void spread_all(iq_pair* chips, int symbols, int sf, int delay, const double* code, const Symbol& symbol) {
  const int n = symbols * sf;
  if (n <= 0) return;
  const int d = delay > 0 ? delay % n : 0;
  run_in_ranges(n, min_range_chips,
                [&](int begin, int end) { write_delayed(chips, begin, end, n, d, sf, code, symbol); });
}

}  // namespace

int spread_dl_symbols_fast(int rate_code, int code_no, double power_db, int timing, int modulation, iq_pair* chips,
                           const double* values, int count) {
  const int sf = spreading_factor_of(rate_code);
  make_ovsf_code(ovsf_buffer, sf, code_no);
  const double g = channel_amplitude(power_db);
  const int delay = 256 * timing;
  if (modulation == 1) {
    spread_all(chips, count / 2, sf, delay, ovsf_buffer,
               [&](int s) { return iq_pair{g * values[2 * s], g * values[2 * s + 1]}; });
  } else {
    spread_all(chips, count / 4, sf, delay, ovsf_buffer, [&](int s) {
      const double* b = values + 4 * s;
      return iq_pair{g * b[0] * (2 - b[2]) * 0.4472, g * b[1] * (2 - b[3]) * 0.4472};
    });
  }
  return 0;
}

int spread_ul_bits_fast(int rate_code, int code_no, int branch, double power_db, iq_pair* chips,
                        const double* values, int count) {
  const int sf = spreading_factor_of(rate_code);
  make_ovsf_code(ovsf_buffer, sf, code_no);
  const double g = channel_amplitude(power_db);
  if (branch == 1) {
    spread_all(chips, count, sf, 0, ovsf_buffer, [&](int j) { return iq_pair{g * values[j], 0.0}; });
  } else {
    spread_all(chips, count, sf, 0, ovsf_buffer, [&](int j) { return iq_pair{0.0, g * values[j]}; });
  }
  return 0;
}

}  // namespace synthesis
