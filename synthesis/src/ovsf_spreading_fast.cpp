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

// sf chips of one symbol: v times the code. SF is the spreading factor when known at compile time, else 0.
template <int SF>
inline void write_symbol(iq_pair* o, const iq_pair v, const double* code, int sf) {
  const int n = SF != 0 ? SF : sf;
  for (int c = 0; c < n; ++c) {
    o[c].i = v.i * code[c];
    o[c].q = v.q * code[c];
  }
}

// Writes undelayed chips [i0, i1) to out[0 .. i1 - i0): chip i is chip c of symbol s, symbol(s) times code[c].
// sf is a power of two; whole symbols go through write_symbol.
template <int SF, class Symbol>
void write_chips(iq_pair* out, int i0, int i1, int sf, int sf_shift, const double* code, const Symbol& symbol) {
  int i = i0;
  // A partial symbol at either end of the range.
  auto partial = [&](int len) {
    const int s = i >> sf_shift;
    const int c0 = i & (sf - 1);
    const iq_pair v = symbol(s);
    iq_pair* const o = out + (i - i0);
    for (int c = 0; c < len; ++c) {
      o[c].i = v.i * code[c0 + c];
      o[c].q = v.q * code[c0 + c];
    }
    i += len;
  };
  if ((i & (sf - 1)) != 0) partial(std::min(sf - (i & (sf - 1)), i1 - i));
  const int full_end = i + ((i1 - i) & ~(sf - 1));
  for (int s = i >> sf_shift; i < full_end; ++s, i += sf) write_symbol<SF>(out + (i - i0), symbol(s), code, sf);
  if (i < i1) partial(i1 - i);
}

template <class Symbol>
void write_chips_any(iq_pair* out, int i0, int i1, int sf, int sf_shift, const double* code, const Symbol& symbol) {
  switch (sf) {
    case 4: write_chips<4>(out, i0, i1, sf, sf_shift, code, symbol); break;
    case 8: write_chips<8>(out, i0, i1, sf, sf_shift, code, symbol); break;
    case 16: write_chips<16>(out, i0, i1, sf, sf_shift, code, symbol); break;
    default: write_chips<0>(out, i0, i1, sf, sf_shift, code, symbol); break;
  }
}

// Writes output chips [begin, end) of a channel of n chips delayed by d (0 <= d < n): output chip j holds the
// undelayed chip (j - d) mod n.
template <class Symbol>
void write_delayed(iq_pair* out, int begin, int end, int n, int d, int sf, const double* code,
                   const Symbol& symbol) {
  const int sf_shift = __builtin_ctz(static_cast<unsigned>(sf));
  // Output chips below d come from the wrapped tail of the channel.
  if (begin < d) {
    const int stop = std::min(end, d);
    write_chips_any(out + begin, begin - d + n, stop - d + n, sf, sf_shift, code, symbol);
    begin = stop;
  }
  if (begin < end) write_chips_any(out + begin, begin - d, end - d, sf, sf_shift, code, symbol);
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
