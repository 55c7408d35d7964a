// Bit sources of the channel builders: the PN9..PN23 pseudo-random patterns (ITU-T O.150 and x^19+x^5+x^2+x+1),
// constant patterns, and the mapping of bits to bit values (+1.0 for bit 0, -1.0 for bit 1).
#pragma once

#include <cstdint>

namespace synthesis {

// Data pattern codes of the channel records.
constexpr int data_pn9 = 1;
constexpr int data_pn15 = 2;
constexpr int data_pn19 = 3;
constexpr int data_pn20 = 4;
constexpr int data_pn23 = 5;
constexpr int data_all_zeros = 6;
constexpr int data_all_ones = 7;

// PN order of a data pattern code, or 0 for the constant patterns (codes 6, 7 and every other value).
int pn_order_of(int data_code);

// Writes count bit values of the data pattern: PN sequences for codes 1..5 started afresh from seed, all -1.0 for
// code 7, all +1.0 for code 6 and every other value. Returns 0.
int make_data_bits(double* values, int count, int data_code, int seed);

// Writes count bit values of the PN sequence of order 9, 15, 19, 20 or 23 started from seed. The bits are made
// in count bytes above scratch_top (not reserved). Returns 0.
int make_pn_bits(double* values, int count, int seed, int order);

// The same values as make_pn_bits, 64 bits at a time and without the byte buffer. Returns 0.
int make_pn_bits_fast(double* values, int count, int seed, int order);

// The values of make_data_bits for one pattern and seed, handed out in consecutive stretches, so that a
// channel's data fields can be written straight to their places in its slots: take(a, n) then take(b, m) writes
// the values make_data_bits(v, n + m, data_code, seed) writes to v[0..n) and v[n..n+m), bit for bit.
class data_bits_stream {
 public:
  data_bits_stream(int data_code, int seed);

  // Writes the next n values (none when n is 0 or negative), as doubles or as bytes (-1 and +1).
  void take(double* values, int n);
  void take(std::int8_t* values, int n);

 private:
  std::uint64_t next_word();
  template <class Value>
  void take_values(Value* values, int n);

  static constexpr int ring_words = 32;  // at least the largest order, a power of two
  double constant_ = 1.0;  // the value of a constant pattern
  int order_ = 0;          // 0 for a constant pattern
  const int* lags_ = nullptr;
  std::uint64_t invert_ = 0;
  std::uint64_t ring_[ring_words] = {};  // the register's bits, 64 a word, before any inversion
  int words_made_ = 0;
  std::uint64_t word_ = 0;  // the bits of the current word not yet taken, next one lowest, inversion applied
  int bits_left_ = 0;
};

// Writes count bits (0 or 1), one per byte, of the order-9 generator and advances reg. Returns 0.
int gen_pn9_bits(std::uint32_t& reg, std::uint8_t* bytes, int count);

// The same for orders 15, 19, 20 and 23 (the output of 15 and 23 inverted). Returns 0.
int gen_pn_bits(std::uint32_t& reg, std::uint8_t* bytes, int count, int order);

// The n-bit mirror image of value for 0 <= value < 2^n; a negative value gives 0.
int reverse_bits(int value, int n);

// Copies n bit values (-1.0, 0.0 or +1.0) as bytes. Returns 0.
int values_to_bytes(const double* values, std::int8_t* bytes, int n);

// count values of +1.0 (bit 0) / -1.0 (bit 1). Return 0.
int fill_zero_bits(double* values, int count);
int fill_one_bits(double* values, int count);

}  // namespace synthesis
