// OVSF channelisation codes (3GPP TS 25.213, 4.3.1 and 5.2.1) and spreading of bit values to chips: QPSK and
// 16QAM symbols with power and timing offset on the downlink, one branch on the uplink.
#pragma once

#include <cstdint>

#include "omsilo.h"
#include "work_area.h"

namespace synthesis {

// Spreading factor of rate code r: 512 / 2^(r-1) for r = 1..8, 256 for every other value.
int spreading_factor_of(int rate_code);

// Rate codes of the channels spread at a fixed factor.
constexpr int rate_sf256 = 2;
constexpr int rate_sf128 = 3;
constexpr int rate_sf16 = 6;

// Amplitude of a channel of power_db: 10^(0.05 power_db) x 0.7071067811865476, the power first.
double channel_amplitude(double power_db);

// Writes the sf values (+1.0 / -1.0) of the channelisation code C_ch,sf,k; sf a power of two, 0 <= k < sf.
int make_ovsf_code(double* code, int sf, int k);

// Multiplies I and Q of chip k by code[k] for k = 0..n-1, in place. Returns 0.
int multiply_by_code(iq_pair* chips, const double* code, int n);

// Downlink spreading of count bit values into chips, which must hold (symbols x SF) chips: spread_qpsk when
// modulation is 1, spread_16qam for any other value. The code goes to ovsf_buffer; a timing offset delays the
// chips circularly by 256 x timing, using the space above scratch_top. Return 0.
int spread_dl_symbols(int rate_code, int code_no, double power_db, int timing, int modulation, iq_pair* chips,
                      const double* values, int count);
int spread_qpsk(int rate_code, int code_no, double power_db, int timing, int modulation, iq_pair* chips,
                const double* values, int count);
int spread_16qam(int rate_code, int code_no, double power_db, int timing, int modulation, iq_pair* chips,
                 const double* values, int count);

// Uplink spreading of count bit values, SF chips each, on the I branch when branch is 1 and on Q otherwise.
// Return 0.
int spread_ul_bits(int rate_code, int code_no, int branch, double power_db, iq_pair* chips, const double* values,
                   int count);
int spread_i_branch(int rate_code, int code_no, double power_db, iq_pair* chips, const double* values, int count);
int spread_q_branch(int rate_code, int code_no, double power_db, iq_pair* chips, const double* values, int count);

// The same chips as spread_qpsk / spread_16qam and spread_i_branch / spread_q_branch, bit for bit: each chip is
// written once, straight to its delayed place, with the chip range split over worker threads. Unlike the plain
// loops they need no space above scratch_top. Return 0.
int spread_dl_symbols_fast(int rate_code, int code_no, double power_db, int timing, int modulation, iq_pair* chips,
                           const double* values, int count);
int spread_ul_bits_fast(int rate_code, int code_no, int branch, double power_db, iq_pair* chips,
                        const double* values, int count);

// A channel's bit values and the arguments of the spreading call that turns them into chips: spread_dl_symbols,
// or spread_ul_bits with modulation as the branch (timing unused, 0). The values are held as bytes, -1, 0 or +1,
// an eighth of the memory the caller writes and the threads read; they convert to the same doubles exactly.
struct channel_spreading {
  bool uplink;
  int rate_code;
  int code_no;
  double power_db;
  int timing;
  int modulation;
  const std::int8_t* values;  // count bit values
  int count;
};

// Scratch a channel builder's first half may use while it runs (see prepare_dl_channel), in doubles: the bit
// values of the largest channel as bytes, half a value per chip of four frames (QPSK at spreading factor 4), and
// its TPC and TFCI fields (16 values a slot, 60 slots) and one frame of pilot fields (16 values a slot) as doubles.
constexpr int channel_preparation_doubles = max_chips / 2 / 8 + 16 * 60 + 16 * 15;

// Chips the spreading call writes: symbols x spreading factor.
int spread_chips(const channel_spreading& channel);

// The spreading call itself: the chips of spread_dl_symbols or spread_ul_bits (through their fast paths) into
// chips. Returns 0.
int spread_channel(const channel_spreading& channel, iq_pair* chips);

// spread_channel into the first of n chips, the spreading then repeated along them (a one-frame spreading in every
// frame). Returns 0.
int spread_channel_over(const channel_spreading& channel, iq_pair* chips, int n);

// Adds count channels to the n chips of sum, channel 0 first: chip j of a channel is chip j mod spread_chips of
// its spreading (a channel spread over one frame repeats in every frame). Bit for bit the same as spreading each
// channel into a buffer, repeating it, and add_complex into sum, one channel after the other; every chip's sum
// keeps that order, while the chip range is split over worker threads and each piece of the sum meets all the
// channels while it is in the cache. Needs no scratch space. Returns 0.
int add_spread_channels(const channel_spreading* channels, int count, iq_pair* sum, int n);

}  // namespace synthesis
