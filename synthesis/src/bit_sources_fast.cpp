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

// The same as bytes.
struct byte_codes {
  std::int8_t v[256][8];
  constexpr byte_codes() : v{} {
    for (int b = 0; b < 256; ++b) {
      for (int j = 0; j < 8; ++j) v[b][j] = ((b >> j) & 1) ? -1 : 1;
    }
  }
};
constexpr byte_codes byte_code_table;

const double* values_of_byte(const double*, unsigned byte) { return byte_table.v[byte]; }
const std::int8_t* values_of_byte(const std::int8_t*, unsigned byte) { return byte_code_table.v[byte]; }

// The count (up to 64) lowest bits of word as values, bit 0 first.
template <class Value>
void write_word(Value* values, std::uint64_t word, int count) {
  if (count == 64) {
    for (int byte = 0; byte < 8; ++byte) {
      std::memcpy(values + byte * 8, values_of_byte(values, (word >> (8 * byte)) & 255u), sizeof(Value) * 8);
    }
    return;
  }
  for (int byte = 0; byte * 8 < count; ++byte) {
    const int n = count - byte * 8 < 8 ? count - byte * 8 : 8;
    std::memcpy(values + byte * 8, values_of_byte(values, (word >> (8 * byte)) & 255u), sizeof(Value) * n);
  }
}

// The recurrence of a PN order, or nullptr.
const pn_recurrence* recurrence_of(int order) {
  for (const pn_recurrence& r : recurrences) {
    if (r.order == order) return &r;
  }
  return nullptr;
}

}  // namespace

data_bits_stream::data_bits_stream(int data_code, int seed) {
  const int order = pn_order_of(data_code);
  const pn_recurrence* const rec = recurrence_of(order);
  if (rec == nullptr) {
    constant_ = data_code == data_all_ones ? -1.0 : 1.0;
    return;
  }
  order_ = order;
  lags_ = rec->lags.data();
  invert_ = rec->inverted ? ~std::uint64_t{0} : 0;
  // The first order x 64 bits from the plain generator (outputs as given, inversion included).
  std::uint32_t reg = static_cast<std::uint32_t>(reverse_bits(seed, order));
  std::uint8_t first_bits[64 * ring_words];
  if (order == 9) {
    gen_pn9_bits(reg, first_bits, 64 * order);
  } else {
    gen_pn_bits(reg, first_bits, 64 * order, order);
  }
  for (int m = 0; m < order; ++m) {
    std::uint64_t word = 0;
    for (int j = 0; j < 64; ++j) word |= std::uint64_t{first_bits[64 * m + j]} << j;
    ring_[m] = word ^ invert_;
  }
}

std::uint64_t data_bits_stream::next_word() {
  const int m = words_made_++;
  if (m < order_) return ring_[m] ^ invert_;
  std::uint64_t word = ring_[(m - order_) & (ring_words - 1)];
  for (int k = 0; k < 3; ++k) {
    if (lags_[k] != 0) word ^= ring_[(m - lags_[k]) & (ring_words - 1)];
  }
  ring_[m & (ring_words - 1)] = word;
  return word ^ invert_;
}

void data_bits_stream::take(double* values, int n) { take_values(values, n); }

void data_bits_stream::take(std::int8_t* values, int n) { take_values(values, n); }

template <class Value>
void data_bits_stream::take_values(Value* values, int n) {
  if (order_ == 0) {
    for (int k = 0; k < n; ++k) values[k] = static_cast<Value>(constant_);
    return;
  }
  while (n > 0) {
    if (bits_left_ == 0) {
      word_ = next_word();
      bits_left_ = 64;
    }
    const int k = n < bits_left_ ? n : bits_left_;
    write_word(values, word_, k);
    word_ = k < 64 ? word_ >> k : 0;
    bits_left_ -= k;
    values += k;
    n -= k;
  }
}

int make_pn_bits_fast(double* values, int count, int seed, int order) {
  for (int code = data_pn9; code <= data_pn23; ++code) {
    if (pn_order_of(code) != order) continue;
    data_bits_stream(code, seed).take(values, count);
    return 0;
  }
  return make_pn_bits(values, count, seed, order);
}

}  // namespace synthesis
