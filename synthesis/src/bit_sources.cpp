// Bit sources: PN9, PN15, PN20, PN23 of ITU-T O.150, PN19 (x^19 + x^5 + x^2 + x + 1) and constant patterns.
#include "bit_sources.h"

#include "vector_ops.h"
#include "work_area.h"

namespace synthesis {

int pn_order_of(int data_code) {
  switch (data_code) {
    case data_pn9: return 9;
    case data_pn15: return 15;
    case data_pn19: return 19;
    case data_pn20: return 20;
    case data_pn23: return 23;
    default: return 0;
  }
}

int make_data_bits(double* values, int count, int data_code, int seed) {
  const int order = pn_order_of(data_code);
  if (order != 0) return make_pn_bits_fast(values, count, seed, order);
  if (data_code == data_all_ones) return fill_one_bits(values, count);
  return fill_zero_bits(values, count);
}

int make_pn_bits(double* values, int count, int seed, int order) {
  std::uint32_t reg = static_cast<std::uint32_t>(reverse_bits(seed, order));
  // The bits are made one per byte in the free space above scratch_top; nothing in between reserves.
  auto* const bytes = reinterpret_cast<std::uint8_t*>(scratch_free());
  if (order == 9) {
    gen_pn9_bits(reg, bytes, count);
  } else {
    gen_pn_bits(reg, bytes, count, order);
  }
  for (int k = 0; k < count; ++k) values[k] = 1.0 - 2.0 * bytes[k];
  return 0;
}

int gen_pn9_bits(std::uint32_t& reg, std::uint8_t* bytes, int count) {
  std::uint32_t r = reg;
  for (int k = 0; k < count; ++k) {
    bytes[k] = static_cast<std::uint8_t>(r & 1u);
    r = (((r ^ (r >> 4)) & 1u) << 8) | ((r >> 1) & 255u);
  }
  reg = r;
  return 0;
}

int gen_pn_bits(std::uint32_t& reg, std::uint8_t* bytes, int count, int order) {
  // Feedback taps besides bit order - 1, and whether the output is inverted (ITU-T O.150 for 15 and 23).
  std::uint32_t taps = 0;
  std::uint32_t invert = 0;
  switch (order) {
    case 15: taps = 1u << 13; invert = 1; break;
    case 19: taps = (1u << 4) | (1u << 1) | 1u; break;
    case 20: taps = 1u << 2; break;
    case 23: taps = 1u << 17; invert = 1; break;
    default: break;
  }
  if (order < 2 || order > 31) order = 23;  // only the orders above are ever asked for
  const int top = order - 1;
  const std::uint32_t mask = (1u << order) - 1u;
  std::uint32_t r = reg;
  for (int k = 0; k < count; ++k) {
    const std::uint32_t out = (r >> top) & 1u;
    const std::uint32_t feedback = out ^ (__builtin_popcount(r & taps) & 1u);
    bytes[k] = static_cast<std::uint8_t>(out ^ invert);
    r = ((r << 1) | feedback) & mask;
  }
  reg = r;
  return 0;
}

int reverse_bits(int value, int n) {
  int result = 0;
  int remaining = value;
  for (int i = 0; i < n; ++i) {
    const int weight = 1 << (n - 1 - i);
    if (remaining >= weight) {
      result |= 1 << i;
      remaining -= weight;
    }
  }
  return result;
}

int values_to_bytes(const double* values, std::int8_t* bytes, int n) {
  for (int k = 0; k < n; ++k) bytes[k] = static_cast<std::int8_t>(values[k]);
  return 0;
}

int fill_zero_bits(double* values, int count) { return fill_real(values, 1.0, count); }

int fill_one_bits(double* values, int count) { return fill_real(values, -1.0, count); }

}  // namespace synthesis
