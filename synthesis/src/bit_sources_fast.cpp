// PN patterns 64 bits at a time. Squaring a generator polynomial over GF(2) six times spreads its exponents by
// 64: a sequence with s[k] = s[k-N] ^ s[k-a] ^ ... also has s[k] = s[k-64N] ^ s[k-64a] ^ ..., so each 64-bit word
// of the sequence is the XOR of earlier whole words. The first N words come from the plain bit generators, so
// the values are those of make_pn_bits exactly.
#include <array>
#include <cstring>

#include "bit_sources.h"

namespace synthesis {
namespace {

struct pn_recurrence {
  int order;
  std::array<int, 3> lags;  // besides order; 0 ends the list
  bool inverted;            // the output is the register's bit inverted (ITU-T O.150 for PN15 and PN23)
};

constexpr pn_recurrence recurrences[] = {
    {9, {5, 0, 0}, false}, {15, {14, 0, 0}, true}, {19, {5, 2, 1}, false}, {20, {3, 0, 0}, false},
    {23, {18, 0, 0}, true},
};

// The values of the 256 bytes, least significant bit first: bit 0 gives +1.0, bit 1 gives -1.0.
struct byte_values {
  double v[256][8];
  constexpr byte_values() : v{} {
    for (int b = 0; b < 256; ++b) {
      for (int j = 0; j < 8; ++j) v[b][j] = ((b >> j) & 1) ? -1.0 : 1.0;
    }
  }
};
constexpr byte_values byte_table;

void write_word(double* values, std::uint64_t word, int count) {
  if (count == 64) {
    for (int byte = 0; byte < 8; ++byte) {
      std::memcpy(values + byte * 8, byte_table.v[(word >> (8 * byte)) & 255u], sizeof(double) * 8);
    }
    return;
  }
  for (int byte = 0; byte * 8 < count; ++byte) {
    const int n = count - byte * 8 < 8 ? count - byte * 8 : 8;
    std::memcpy(values + byte * 8, byte_table.v[(word >> (8 * byte)) & 255u], sizeof(double) * n);
  }
}

constexpr int ring_words = 32;  // at least the largest order, a power of two

}  // namespace

int make_pn_bits_fast(double* values, int count, int seed, int order) {
  const pn_recurrence* rec = nullptr;
  for (const pn_recurrence& r : recurrences) {
    if (r.order == order) rec = &r;
  }
  if (rec == nullptr || count <= 0) return make_pn_bits(values, count, seed, order);

  // The first order x 64 bits from the plain generator (outputs as given, inversion included).
  std::uint32_t reg = static_cast<std::uint32_t>(reverse_bits(seed, order));
  std::uint8_t first_bits[64 * ring_words];
  const int first_count = 64 * order;
  if (order == 9) {
    gen_pn9_bits(reg, first_bits, first_count);
  } else {
    gen_pn_bits(reg, first_bits, first_count, order);
  }
  const std::uint64_t invert = rec->inverted ? ~std::uint64_t{0} : 0;
  std::uint64_t ring[ring_words];  // the register's bits, before any inversion
  for (int m = 0; m < order; ++m) {
    std::uint64_t word = 0;
    for (int j = 0; j < 64; ++j) word |= std::uint64_t{first_bits[64 * m + j]} << j;
    ring[m] = word ^ invert;
  }

  const int words = (count + 63) / 64;
  for (int m = 0; m < words; ++m) {
    std::uint64_t word;
    if (m < order) {
      word = ring[m];
    } else {
      word = ring[(m - order) & (ring_words - 1)];
      for (int lag : rec->lags) {
        if (lag != 0) word ^= ring[(m - lag) & (ring_words - 1)];
      }
      ring[m & (ring_words - 1)] = word;
    }
    const int n = count - 64 * m < 64 ? count - 64 * m : 64;
    write_word(values + 64 * m, word ^ invert, n);
  }
  return 0;
}

}  // namespace synthesis
