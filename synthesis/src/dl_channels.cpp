// Downlink channel builders: slot fields of the P-CPICH, PCCPCH, SCCPCH, PICH, HS-SCCH, HS-PDSCH and DPCH
// (3GPP TS 25.211, 5.3.3), assembled as bit values and spread into channel_buffer.
#include "dl_channels.h"

#include <algorithm>
#include <cstdint>

#include "bit_sources.h"
#include "ovsf_spreading.h"
#include "vector_ops.h"
#include "work_area.h"

namespace synthesis {
namespace {

constexpr int qpsk = 1;

constexpr int values_per_slot_sf256 = 20;        // 10 QPSK symbols of 256 chips
constexpr int pccpch_off_values = 2;             // the first symbol of each slot carries nothing
constexpr int hs_scch_values_per_frame = 600;    // SF 128, QPSK
constexpr int hs_pdsch_symbols_per_frame = 2'400;  // SF 16
constexpr int pich_indicators = 18;
constexpr int pich_values_per_indicator = 16;
constexpr int pich_off_values = 12;  // the last 6 symbols of the frame carry nothing

// Index: rate code 0..8. The totals are 10 x 2^(r-1) values per slot.
constexpr dl_slot_format sccpch_formats[] = {
    {0, 0, 0, 0, 0},    {0, 0, 0, 0, 0},    {0, 0, 0, 12, 8},    {0, 0, 0, 32, 8},     {0, 0, 8, 64, 8},
    {0, 0, 8, 144, 8},  {0, 0, 8, 296, 16}, {0, 0, 8, 616, 16},  {0, 0, 8, 1'256, 16},
};
constexpr dl_slot_format dpch_formats[] = {
    {0, 0, 0, 0, 0},      {0, 2, 0, 4, 4},      {2, 2, 0, 8, 8},       {6, 2, 0, 24, 8},     {12, 4, 8, 48, 8},
    {28, 4, 8, 112, 8},   {56, 8, 8, 232, 16},  {120, 8, 8, 488, 16},  {248, 8, 8, 1'000, 16},
};
constexpr int format_count = 9;

// Downlink pilot bits per slot (symbols of two bits, every even-numbered symbol 11), as in TS 25.211's downlink
// pilot patterns.
constexpr const char* dl_pilot_4[slots_per_frame] = {
    "1111", "1100", "1101", "1100", "1110", "1111", "1111", "1110",
    "1101", "1111", "1101", "1110", "1110", "1100", "1100",
};
constexpr const char* dl_pilot_8[slots_per_frame] = {
    "11111110", "11001110", "11011101", "11001100", "11101101", "11111110", "11111100", "11101100",
    "11011110", "11111111", "11011101", "11101111", "11101100", "11001111", "11001111",
};
constexpr const char* dl_pilot_16[slots_per_frame] = {
    "1111111011111110", "1100111011111100", "1101110111101100", "1100110011011110", "1110110111111111",
    "1111111011011101", "1111110011101111", "1110110011101100", "1101111011001111", "1111111111001111",
    "1101110111111110", "1110111111001110", "1110110011011101", "1100111111001100", "1100111111101101",
};

// Paging indicators of one PICH frame, indicator 0 first.
constexpr int pich_pattern[pich_indicators] = {1, 0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 0, 1, 0};

// Bit value of bit b (0 or 1).
constexpr double bit_value(int b) { return b == 0 ? 1.0 : -1.0; }
constexpr std::int8_t bit_byte(int b) { return b == 0 ? 1 : -1; }

channel_spreading dl_spreading(int rate_code, int code_no, double power_db, int timing, int modulation,
                               const std::int8_t* values, int count) {
  return channel_spreading{false, rate_code, code_no, power_db, timing, modulation, values, count};
}

// Slot-structured DPCH and SCCPCH: Data1, TPC, TFCI, Data2, pilot per slot, the two data fields consecutive
// stretches of one data sequence, the TPC alternating by slot over the whole signal, the TFCI bits all 1.
bool prepare_slotted(const synth_params& request, const dl_channel_rec& rec, const dl_slot_format* format,
                     channel_spreading& out) {
  if (format == nullptr || slot_values(*format) == 0) return false;
  const int frames = request.signal_length;
  const dl_slot_format f = *format;
  const int slots = slots_per_frame * frames;
  const int count = slot_values(f) * slots;

  // The assembled sequence, then the small field arrays. The data go straight to their places.
  std::int8_t* const sequence = reserve_scratch_bytes(count);
  const int field_doubles = (f.tpc + f.tfci) * slots + f.pilot * slots_per_frame;
  double* const tpc = reserve_scratch(field_doubles);
  double* const tfci = tpc + f.tpc * slots;
  double* const pilot = tfci + f.tfci * slots;
  make_tpc_bits(tpc, f.tpc, slots);
  fill_one_bits(tfci, f.tfci * slots);
  make_dl_pilot_bits(pilot, f.pilot);

  data_bits_stream data(rec.data, rec.seed);
  std::int8_t* next = sequence;
  for (int slot = 0; slot < slots; ++slot) {
    data.take(next, f.data1);
    next += f.data1;
    values_to_bytes(tpc + slot * f.tpc, next, f.tpc);
    next += f.tpc;
    values_to_bytes(tfci + slot * f.tfci, next, f.tfci);
    next += f.tfci;
    data.take(next, f.data2);
    next += f.data2;
    values_to_bytes(pilot + (slot % slots_per_frame) * f.pilot, next, f.pilot);
    next += f.pilot;
  }
  release_scratch(field_doubles);
  out = dl_spreading(rec.rate, rec.no, rec.power, rec.timing, qpsk, sequence, count);
  return true;
}

// Data values only, one continuous sequence spread with a fixed rate code.
bool prepare_data_only(const dl_channel_rec& rec, int count, int rate_code, int modulation, channel_spreading& out) {
  std::int8_t* const values = reserve_scratch_bytes(count);
  data_bits_stream(rec.data, rec.seed).take(values, count);
  out = dl_spreading(rate_code, rec.no, rec.power, rec.timing, modulation, values, count);
  return true;
}

bool prepare_cpich(const synth_params& request, const dl_channel_rec& rec, channel_spreading& out) {
  const int count = values_per_slot_sf256 * slots_per_frame * request.signal_length;
  std::int8_t* const values = reserve_scratch_bytes(count);
  std::fill_n(values, count, bit_byte(0));
  out = dl_spreading(rate_sf256, 0, rec.power, 0, qpsk, values, count);
  return true;
}

bool prepare_pccpch(const synth_params& request, const dl_channel_rec& rec, channel_spreading& out) {
  constexpr int data_per_slot = values_per_slot_sf256 - pccpch_off_values;
  const int slots = slots_per_frame * request.signal_length;
  const int count = values_per_slot_sf256 * slots;
  std::int8_t* const sequence = reserve_scratch_bytes(count);
  data_bits_stream data(rec.data, rec.seed);
  for (int slot = 0; slot < slots; ++slot) {
    std::int8_t* const slot_values = sequence + slot * values_per_slot_sf256;
    std::fill_n(slot_values, pccpch_off_values, 0);
    data.take(slot_values + pccpch_off_values, data_per_slot);
  }
  out = dl_spreading(rate_sf256, 1, rec.power, 0, qpsk, sequence, count);
  return true;
}

// One frame, its timing delay wrapping within the frame; every later frame repeats it.
bool prepare_pich(const synth_params& /*request*/, const dl_channel_rec& rec, channel_spreading& out) {
  constexpr int count = values_per_slot_sf256 * slots_per_frame;  // 300
  std::int8_t* const values = reserve_scratch_bytes(count);
  for (int k = 0; k < pich_indicators; ++k) {
    std::fill_n(values + k * pich_values_per_indicator, pich_values_per_indicator, bit_byte(pich_pattern[k]));
  }
  std::fill_n(values + count - pich_off_values, pich_off_values, 0);
  out = dl_spreading(rate_sf256, rec.no, rec.power, rec.timing, qpsk, values, count);
  return true;
}

bool prepare_hs_scch(const synth_params& request, const dl_channel_rec& rec, channel_spreading& out) {
  return prepare_data_only(rec, hs_scch_values_per_frame * request.signal_length, rate_sf128, qpsk, out);
}

bool prepare_hs_pdsch(const synth_params& request, const dl_channel_rec& rec, channel_spreading& out) {
  // A QPSK symbol takes 2 values, a 16QAM symbol 4.
  const int values_per_symbol = rec.mod == qpsk ? 2 : 4;
  const int count = values_per_symbol * hs_pdsch_symbols_per_frame * request.signal_length;
  return prepare_data_only(rec, count, rate_sf16, rec.mod, out);
}

bool prepare_sccpch(const synth_params& request, const dl_channel_rec& rec, channel_spreading& out) {
  return prepare_slotted(request, rec, sccpch_slot_format(rec.rate), out);
}

bool prepare_dpch(const synth_params& request, const dl_channel_rec& rec, channel_spreading& out) {
  return prepare_slotted(request, rec, dpch_slot_format(rec.rate), out);
}

using prepare_function = bool (*)(const synth_params&, const dl_channel_rec&, channel_spreading&);

// The prepared channel spread into channel_buffer, repeated over the signal when it was spread over one frame; a
// channel without bits as zero chips. Releases what the preparation reserved.
int build_with(prepare_function prepare, const synth_params& request, const dl_channel_rec& rec) {
  const int n = chips_per_frame * request.signal_length;
  const int mark = scratch_top;
  channel_spreading channel{};
  if (!prepare(request, rec, channel)) {
    fill_complex(channel_buffer, 0.0, 0.0, n);
    return 0;
  }
  spread_channel_over(channel, channel_buffer, n);
  release_scratch(scratch_top - mark);
  return 0;
}

}  // namespace

const dl_slot_format* sccpch_slot_format(int rate_code) {
  return rate_code >= 0 && rate_code < format_count ? &sccpch_formats[rate_code] : nullptr;
}

const dl_slot_format* dpch_slot_format(int rate_code) {
  return rate_code >= 0 && rate_code < format_count ? &dpch_formats[rate_code] : nullptr;
}

bool dl_rate_has_entry(int type, int rate_code) {
  switch (type) {
    case dl_type_p_cpich:
    case dl_type_sch:
    case dl_type_pccpch:
    case dl_type_pich:
    case dl_type_hs_scch:
    case dl_type_hs_pdsch:
      return true;
    case dl_type_sccpch: {
      const dl_slot_format* const f = sccpch_slot_format(rate_code);
      return f != nullptr && slot_values(*f) != 0;
    }
    default: {
      const dl_slot_format* const f = dpch_slot_format(rate_code);
      return f != nullptr && slot_values(*f) != 0;
    }
  }
}

int make_tpc_bits(double* values, int n, int slots) {
  for (int s = 0; s < slots; ++s) fill_real(values + s * n, s % 2 == 0 ? 1.0 : -1.0, n);
  return 0;
}

int make_dl_pilot_bits(double* values, int npilot) {
  const char* const* pattern = nullptr;
  switch (npilot) {
    case 4: pattern = dl_pilot_4; break;
    case 8: pattern = dl_pilot_8; break;
    case 16: pattern = dl_pilot_16; break;
    default: return 0;
  }
  for (int s = 0; s < slots_per_frame; ++s) {
    for (int b = 0; b < npilot; ++b) values[s * npilot + b] = bit_value(pattern[s][b] - '0');
  }
  return 0;
}

bool prepare_dl_channel(const synth_params& request, const dl_channel_rec& rec, channel_spreading& out) {
  switch (rec.type) {
    case dl_type_p_cpich: return prepare_cpich(request, rec, out);
    case dl_type_pccpch: return prepare_pccpch(request, rec, out);
    case dl_type_sccpch: return prepare_sccpch(request, rec, out);
    case dl_type_pich: return prepare_pich(request, rec, out);
    case dl_type_hs_scch: return prepare_hs_scch(request, rec, out);
    case dl_type_hs_pdsch: return prepare_hs_pdsch(request, rec, out);
    default: return prepare_dpch(request, rec, out);
  }
}

int build_cpich(const synth_params& request, const dl_channel_rec& rec) {
  return build_with(prepare_cpich, request, rec);
}
int build_pccpch(const synth_params& request, const dl_channel_rec& rec) {
  return build_with(prepare_pccpch, request, rec);
}
int build_sccpch(const synth_params& request, const dl_channel_rec& rec) {
  return build_with(prepare_sccpch, request, rec);
}
int build_pich(const synth_params& request, const dl_channel_rec& rec) {
  return build_with(prepare_pich, request, rec);
}
int build_hs_scch(const synth_params& request, const dl_channel_rec& rec) {
  return build_with(prepare_hs_scch, request, rec);
}
int build_hs_pdsch(const synth_params& request, const dl_channel_rec& rec) {
  return build_with(prepare_hs_pdsch, request, rec);
}
int build_dl_dpch(const synth_params& request, const dl_channel_rec& rec) {
  return build_with(prepare_dpch, request, rec);
}

}  // namespace synthesis
