// Uplink channel builders: DPCCH, DPDCH and HS-DPCCH (3GPP TS 25.211, 5.2.1; CQI coding of TS 25.212, 4.7.2).
#include "ul_channels.h"

#include <cstdint>

#include "bit_sources.h"
#include "dl_channels.h"
#include "ovsf_spreading.h"
#include "vector_ops.h"
#include "work_area.h"

namespace synthesis {
namespace {

// One DPCCH slot carries 6 pilot, 2 TFCI and 2 TPC values in that order, 10 in all.
constexpr int dpcch_pilot_bits = 6;
constexpr int dpcch_tfci_bits = 2;
constexpr int dpcch_tpc_bits = 2;
constexpr int dpcch_slot_bits = dpcch_pilot_bits + dpcch_tfci_bits + dpcch_tpc_bits;
// One HS-DPCCH subframe carries 10 ACK values and then 20 CQI values; 5 subframes of 30 give 150
// values per frame.
constexpr int ack_bits = 10;
constexpr int cqi_bits = 20;
constexpr int subframes_per_frame = 5;
// The branch every DPCCH is given, whatever rec.iq holds.
constexpr int branch_q = 2;

// Uplink DPCCH pilot bits for Npilot = 6, slots 0..14 (3GPP TS 25.211, table 3).
constexpr const char* ul_pilot_pattern[slots_per_frame] = {
    "111110", "100110", "101101", "100100", "110101", "111110", "111100", "110100",
    "101110", "111111", "101101", "110111", "110100", "100111", "100111",
};

}  // namespace

// Any npilot other than 6 writes nothing and still returns 0; a '1' in the pattern becomes -1.0.
int make_ul_pilot_bits(double* values, int npilot) {
  if (npilot != dpcch_pilot_bits) return 0;
  for (int s = 0; s < slots_per_frame; ++s) {
    for (int b = 0; b < npilot; ++b) values[s * npilot + b] = ul_pilot_pattern[s][b] == '1' ? -1.0 : 1.0;
  }
  return 0;
}

int fill_ack_bits(double* values, int n, int m) { return fill_one_bits(values, n * m); }

// Codeword value i is the parity of word ANDed with basis row i. For word 31 and i = 0 the mask is
// 17, the popcount is 2 and the value is +1. For i = 15 the mask is 16 and the value is -1. Bits
// of word above the fifth never reach the mask.
int encode_cqi(double* values, int word) {
  for (int i = 0; i < cqi_bits; ++i) {
    // Basis M(i, 0..3): the bits of i + 1 for i < 15, else 0; M(i, 4) = 1.
    const int low = i < 15 ? (i + 1) : 0;
    const int parity = __builtin_popcount(static_cast<unsigned>(word & (low | 16)) & 31u) & 1;
    values[i] = 1 - 2 * parity;
  }
  return 0;
}

// Encodes once into the first block and copies it into blocks 1 to m-1. Even with m = 0, the first
// 20 values are written.
int make_cqi_bits(double* values, int n, int m) {
  encode_cqi(values, 31);
  for (int b = 1; b < m; ++b) copy_real(values, values + b * n, n);
  return 0;
}

namespace {

// Packs the arguments in the order of channel_spreading's aggregate fields. The leading true and
// the 0 are the same for every uplink channel.
channel_spreading ul_spreading(int rate_code, int code_no, int branch, double power_db,
                               const std::int8_t* values, int count) {
  return channel_spreading{true, rate_code, code_no, power_db, 0, branch, values, count};
}

// The values stay reserved with the fields they were assembled from.
bool prepare_dpcch(const synth_params& request, const ul_channel_rec& rec, channel_spreading& out) {
  // Only one frame of pilot values is made and reused through slot % 15, while TFCI and TPC get a
  // block per slot. For F = 2 there are 30 slots, 90 + 4 × 30 = 210 doubles and 300 bytes.
  const int frames = request.signal_length;
  const int slots = slots_per_frame * frames;
  const int field_doubles = slots_per_frame * dpcch_pilot_bits + (dpcch_tfci_bits + dpcch_tpc_bits) * slots;
  double* const pilot = reserve_scratch(field_doubles);
  double* const tfci = pilot + slots_per_frame * dpcch_pilot_bits;
  double* const tpc = tfci + dpcch_tfci_bits * slots;
  std::int8_t* const sequence = reserve_scratch_bytes(dpcch_slot_bits * slots);

  make_ul_pilot_bits(pilot, dpcch_pilot_bits);
  fill_one_bits(tfci, dpcch_tfci_bits * slots);
  make_tpc_bits(tpc, dpcch_tpc_bits, slots);
  std::int8_t* next = sequence;
  for (int slot = 0; slot < slots; ++slot) {
    values_to_bytes(pilot + (slot % slots_per_frame) * dpcch_pilot_bits, next, dpcch_pilot_bits);
    next += dpcch_pilot_bits;
    values_to_bytes(tfci + slot * dpcch_tfci_bits, next, dpcch_tfci_bits);
    next += dpcch_tfci_bits;
    values_to_bytes(tpc + slot * dpcch_tpc_bits, next, dpcch_tpc_bits);
    next += dpcch_tpc_bits;
  }
  // The DPCCH always spreads at SF 256 with code 0 on branch_q, so rec.no and rec.iq are not read.
  out = ul_spreading(rate_sf256, 0, branch_q, rec.power, sequence, dpcch_slot_bits * slots);
  return true;
}

bool prepare_dpdch(const synth_params& request, const ul_channel_rec& rec, channel_spreading& out) {
  // For F = 1 and SF 64, the count is 38,400 / 64 = 600 values, drawn from the pattern named by
  // rec.data and rec.seed.
  const int count = chips_per_frame * request.signal_length / spreading_factor_of(rec.rate);
  std::int8_t* const values = reserve_scratch_bytes(count);
  data_bits_stream(rec.data, rec.seed).take(values, count);
  out = ul_spreading(rec.rate, rec.no, rec.iq, rec.power, values, count);
  return true;
}

bool prepare_hs_dpcch(const synth_params& request, const ul_channel_rec& rec, channel_spreading& out) {
  // For F = 4 there are 20 subframes and 600 values, with the ACK and CQI doubles reserved in one
  // block.
  const int subframes = subframes_per_frame * request.signal_length;
  double* const ack = reserve_scratch((ack_bits + cqi_bits) * subframes);
  double* const cqi = ack + ack_bits * subframes;
  std::int8_t* const sequence = reserve_scratch_bytes((ack_bits + cqi_bits) * subframes);

  fill_ack_bits(ack, ack_bits, subframes);
  make_cqi_bits(cqi, cqi_bits, subframes);
  for (int m = 0; m < subframes; ++m) {
    // Interleaves per subframe: its 10 ACK values, then its 20 CQI values.
    values_to_bytes(ack + m * ack_bits, sequence + m * (ack_bits + cqi_bits), ack_bits);
    values_to_bytes(cqi + m * cqi_bits, sequence + m * (ack_bits + cqi_bits) + ack_bits, cqi_bits);
  }
  out = ul_spreading(rate_sf256, rec.no, rec.iq, rec.power, sequence, (ack_bits + cqi_bits) * subframes);
  return true;
}

using prepare_function = bool (*)(const synth_params&, const ul_channel_rec&, channel_spreading&);

// Records scratch_top before prepare runs. The doubles and bytes it reserved then stay valid until
// spread_channel_over has read them, and are released together afterwards. The result of prepare
// is not looked at.
int build_with(prepare_function prepare, const synth_params& request, const ul_channel_rec& rec) {
  const int mark = scratch_top;
  channel_spreading channel{};
  prepare(request, rec, channel);
  spread_channel_over(channel, channel_buffer, chips_per_frame * request.signal_length);
  release_scratch(scratch_top - mark);
  return 0;
}

}  // namespace

// Type values other than 2 and 3 go to the DPCCH, the same set ul_record_ok accepts without field
// checks.
bool prepare_ul_channel(const synth_params& request, const ul_channel_rec& rec, channel_spreading& out) {
  switch (rec.type) {
    case ul_type_hs_dpcch: return prepare_hs_dpcch(request, rec, out);
    case ul_type_dpdch: return prepare_dpdch(request, rec, out);
    default: return prepare_dpcch(request, rec, out);
  }
}

int build_ul_dpcch(const synth_params& request, const ul_channel_rec& rec) {
  return build_with(prepare_dpcch, request, rec);
}

int build_ul_dpdch(const synth_params& request, const ul_channel_rec& rec) {
  return build_with(prepare_dpdch, request, rec);
}

int build_hs_dpcch(const synth_params& request, const ul_channel_rec& rec) {
  return build_with(prepare_hs_dpcch, request, rec);
}

}  // namespace synthesis
