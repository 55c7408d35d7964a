// Spreading in one pass: every chip is computed as in the plain loops of ovsf_spreading.cpp (the same products in
// the same order) but written once, straight to its place after the timing delay, or added straight to the sum of
// channels, and the chip range is split over worker threads.
#include <algorithm>

#include "ovsf_spreading.h"
#include "parallel_chunks.h"
#include "parallel_ranges.h"
#include "work_area.h"

namespace synthesis {
namespace {

constexpr int min_range_chips = 8'192;

// Chips of the sum the threads take at a time: 16 kB, which stay in the first-level cache while every channel of
// the pass is added to them.
constexpr int sum_chunk_chips = 1'024;

constexpr int largest_sf = 512;

// Stores a chip, or adds it to the sum there (the channel's chip as the second operand, as add_complex has it).
template <bool Add>
inline void put_chip(iq_pair& o, const iq_pair v, double code) {
  if constexpr (Add) {
    o.i = o.i + v.i * code;
    o.q = o.q + v.q * code;
  } else {
    o.i = v.i * code;
    o.q = v.q * code;
  }
}

// sf chips of one symbol: v times the code. SF is the spreading factor when known at compile time, else 0.
template <int SF, bool Add>
inline void write_symbol(iq_pair* o, const iq_pair v, const double* code, int sf) {
  const int n = SF != 0 ? SF : sf;
  for (int c = 0; c < n; ++c) put_chip<Add>(o[c], v, code[c]);
}

// Writes undelayed chips [i0, i1) to out[0 .. i1 - i0): chip i is chip c of symbol s, symbol(s) times code[c].
// sf is a power of two; whole symbols go through write_symbol.
template <int SF, bool Add, class Symbol>
void write_chips(iq_pair* out, int i0, int i1, int sf, int sf_shift, const double* code, const Symbol& symbol) {
  int i = i0;
  // A partial symbol at either end of the range.
  auto partial = [&](int len) {
    const int s = i >> sf_shift;
    const int c0 = i & (sf - 1);
    const iq_pair v = symbol(s);
    iq_pair* const o = out + (i - i0);
    for (int c = 0; c < len; ++c) put_chip<Add>(o[c], v, code[c0 + c]);
    i += len;
  };
  if ((i & (sf - 1)) != 0) partial(std::min(sf - (i & (sf - 1)), i1 - i));
  const int full_end = i + ((i1 - i) & ~(sf - 1));
  for (int s = i >> sf_shift; i < full_end; ++s, i += sf) {
    write_symbol<SF, Add>(out + (i - i0), symbol(s), code, sf);
  }
  if (i < i1) partial(i1 - i);
}

template <bool Add, class Symbol>
void write_chips_any(iq_pair* out, int i0, int i1, int sf, int sf_shift, const double* code, const Symbol& symbol) {
  switch (sf) {
    case 4: write_chips<4, Add>(out, i0, i1, sf, sf_shift, code, symbol); break;
    case 8: write_chips<8, Add>(out, i0, i1, sf, sf_shift, code, symbol); break;
    case 16: write_chips<16, Add>(out, i0, i1, sf, sf_shift, code, symbol); break;
    default: write_chips<0, Add>(out, i0, i1, sf, sf_shift, code, symbol); break;
  }
}

// Writes output chips [begin, end) of a channel of n chips delayed by d (0 <= d < n): output chip j holds the
// undelayed chip (j - d) mod n.
template <bool Add, class Symbol>
void write_delayed(iq_pair* out, int begin, int end, int n, int d, int sf, const double* code,
                   const Symbol& symbol) {
  const int sf_shift = __builtin_ctz(static_cast<unsigned>(sf));
  // Output chips below d come from the wrapped tail of the channel.
  if (begin < d) {
    const int stop = std::min(end, d);
    write_chips_any<Add>(out + begin, begin - d + n, stop - d + n, sf, sf_shift, code, symbol);
    begin = stop;
  }
  if (begin < end) write_chips_any<Add>(out + begin, begin - d, end - d, sf, sf_shift, code, symbol);
}

// Calls f(symbols, symbol) with the channel's number of whole symbols and its symbol function, s -> the complex
// value of symbol s, amplitude included, made from the bit values exactly as the plain loops make it. The values
// are doubles, or bytes holding -1, 0 and +1, which convert to the same doubles exactly.
template <class Value, class F>
void with_symbols(bool uplink, int modulation, double g, const Value* values, int count, F&& f) {
  auto v = [=](int k) { return static_cast<double>(values[k]); };
  if (uplink) {
    if (modulation == 1) {
      f(count, [=](int j) { return iq_pair{g * v(j), 0.0}; });
    } else {
      f(count, [=](int j) { return iq_pair{0.0, g * v(j)}; });
    }
  } else if (modulation == 1) {
    f(count / 2, [=](int s) { return iq_pair{g * v(2 * s), g * v(2 * s + 1)}; });
  } else {
    f(count / 4, [=](int s) {
      const int b = 4 * s;
      return iq_pair{g * v(b) * (2 - v(b + 2)) * 0.4472, g * v(b + 1) * (2 - v(b + 3)) * 0.4472};
    });
  }
}

template <class Symbol>
void spread_all(iq_pair* chips, int symbols, int sf, int delay, const double* code, const Symbol& symbol) {
  const int n = symbols * sf;
  if (n <= 0) return;
  const int d = delay > 0 ? delay % n : 0;
  run_in_ranges(n, min_range_chips,
                [&](int begin, int end) { write_delayed<false>(chips, begin, end, n, d, sf, code, symbol); });
}

// Adds chips [begin, end) of one channel to sum; code has room for 512 values.
void add_channel_chips(const channel_spreading& channel, double* code, iq_pair* sum, int begin, int end) {
  const int sf = spreading_factor_of(channel.rate_code);
  make_ovsf_code(code, sf, channel.code_no);
  const double g = channel_amplitude(channel.power_db);
  with_symbols(channel.uplink, channel.modulation, g, channel.values, channel.count, [&](int symbols, auto symbol) {
    const int m = symbols * sf;
    if (m <= 0) return;
    const int delay = channel.uplink ? 0 : 256 * channel.timing;
    const int d = delay > 0 ? delay % m : 0;
    // The channel's m chips repeat along the sum.
    for (int j = begin; j < end;) {
      const int local = j % m;
      const int len = std::min(end - j, m - local);
      write_delayed<true>(sum + (j - local), local, local + len, m, d, sf, code, symbol);
      j += len;
    }
  });
}

// The spreading of the fast paths, for values as doubles or as bytes; the code goes to ovsf_buffer.
template <class Value>
void spread_values(bool uplink, int rate_code, int code_no, double power_db, int timing, int modulation,
                   iq_pair* chips, const Value* values, int count) {
  const int sf = spreading_factor_of(rate_code);
  make_ovsf_code(ovsf_buffer, sf, code_no);
  const double g = channel_amplitude(power_db);
  with_symbols(uplink, modulation, g, values, count, [&](int symbols, auto symbol) {
    spread_all(chips, symbols, sf, uplink ? 0 : 256 * timing, ovsf_buffer, symbol);
  });
}

}  // namespace

int spread_dl_symbols_fast(int rate_code, int code_no, double power_db, int timing, int modulation, iq_pair* chips,
                           const double* values, int count) {
  spread_values(false, rate_code, code_no, power_db, timing, modulation, chips, values, count);
  return 0;
}

int spread_ul_bits_fast(int rate_code, int code_no, int branch, double power_db, iq_pair* chips,
                        const double* values, int count) {
  spread_values(true, rate_code, code_no, power_db, 0, branch, chips, values, count);
  return 0;
}

int spread_channel(const channel_spreading& c, iq_pair* chips) {
  spread_values(c.uplink, c.rate_code, c.code_no, c.power_db, c.timing, c.modulation, chips, c.values, c.count);
  return 0;
}

int add_spread_channels(const channel_spreading* channels, int count, iq_pair* sum, int n) {
  if (count <= 0) return 0;
  run_in_chunks(n, sum_chunk_chips, [=](int begin, int end) {
    double code[largest_sf];  // the code of the channel being added, made afresh on each thread
    for (int k = 0; k < count; ++k) add_channel_chips(channels[k], code, sum, begin, end);
  });
  return 0;
}

}  // namespace synthesis
