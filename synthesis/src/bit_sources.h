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

// Writes count bits (0 or 1), one per byte, of the order-9 generator and advances reg. Returns 0.
int gen_pn9_bits(std::uint32_t& reg, std::uint8_t* bytes, int count);

// The same for orders 15, 19, 20 and 23 (the output of 15 and 23 inverted). Returns 0.
int gen_pn_bits(std::uint32_t& reg, std::uint8_t* bytes, int count, int order);

// The n-bit mirror image of value for 0 <= value < 2^n; a negative value gives 0.
int reverse_bits(int value, int n);

// count values of +1.0 (bit 0) / -1.0 (bit 1). Return 0.
int fill_zero_bits(double* values, int count);
int fill_one_bits(double* values, int count);

}  // namespace synthesis
