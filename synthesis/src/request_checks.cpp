// Up-front checks of a synthesis request against the library's limits.
#include "request_checks.h"

#include "bit_sources.h"
#include "dl_channels.h"
#include "ovsf_spreading.h"
#include "ul_channels.h"

namespace synthesis {
namespace {

bool in_range(int value, int low, int high) { return value >= low && value <= high; }

bool code_ok(int code_no, int sf) { return in_range(code_no, 0, sf - 1); }

bool timing_ok(int timing) { return in_range(timing, 0, 149); }

// Constant patterns read no seed; a PN pattern of order N needs a seed of 1 .. 2^N - 1.
bool pattern_ok(int data, int seed) {
  const int order = pn_order_of(data);
  return order == 0 || in_range(seed, 1, (1 << order) - 1);
}

// The request's own fields, then every record it will read.
template <class Rec>
int check_request(const synth_params* request, const Rec* recs, int max_channels, bool (*record_ok)(const Rec&),
                  const int32_t* sample_count, const iq_pair* iq_buffer, const iq_pair* ref_buffer,
                  const double* work_area) {
  if (request == nullptr || sample_count == nullptr || iq_buffer == nullptr || work_area == nullptr) {
    return OMSILO_BAD_POINTER;
  }
  if (request->ref_output == 1 && ref_buffer == nullptr) return OMSILO_BAD_POINTER;
  if (!in_range(request->channel_count, 0, max_channels) || !in_range(request->signal_length, 1, 4) ||
      !in_range(request->over_sample, 4, 50) || !in_range(request->filter_len, 5, 100) ||
      request->scrambling_no < 0) {
    return OMSILO_BAD_REQUEST;
  }
  if (request->channel_count > 0 && recs == nullptr) return OMSILO_BAD_POINTER;
  for (int k = 0; k < request->channel_count; ++k) {
    if (!record_ok(recs[k])) return OMSILO_BAD_CHANNEL;
  }
  return OMSILO_OK;
}

}  // namespace

bool dl_record_ok(const dl_channel_rec& rec) {
  // The slot-format tables decide which rate codes a DPCH or SCCPCH may have; the other types ignore the code.
  if (!dl_rate_has_entry(rec.type, rec.rate)) return false;
  switch (rec.type) {
    case dl_type_p_cpich:  // power only
    case dl_type_sch:
      return true;
    case dl_type_pccpch:  // fixed code, its data pattern
      return pattern_ok(rec.data, rec.seed);
    case dl_type_pich:  // fixed pattern
      return code_ok(rec.no, spreading_factor_of(rate_sf256)) && timing_ok(rec.timing);
    case dl_type_hs_scch:
      return code_ok(rec.no, spreading_factor_of(rate_sf128)) && timing_ok(rec.timing) &&
             pattern_ok(rec.data, rec.seed);
    case dl_type_hs_pdsch:
      return code_ok(rec.no, spreading_factor_of(rate_sf16)) && timing_ok(rec.timing) &&
             pattern_ok(rec.data, rec.seed);
    case dl_type_sccpch:
    default:  // DPCH, also for every type value outside 1..7
      return code_ok(rec.no, spreading_factor_of(rec.rate)) && timing_ok(rec.timing) &&
             pattern_ok(rec.data, rec.seed);
  }
}

bool ul_record_ok(const ul_channel_rec& rec) {
  switch (rec.type) {
    case ul_type_hs_dpcch:  // fixed fields
      return code_ok(rec.no, spreading_factor_of(rate_sf256));
    case ul_type_dpdch:  // a rate code outside 1..8 spreads at SF 256, so every rate code is valid
      return code_ok(rec.no, spreading_factor_of(rec.rate)) && pattern_ok(rec.data, rec.seed);
    default:  // DPCCH, also for every type value other than 2 and 3: power only
      return true;
  }
}

int check_dl_request(const synth_params* request, const dl_channel_rec* recs, const int32_t* sample_count,
                     const iq_pair* iq_buffer, const iq_pair* ref_buffer, const double* work_area) {
  return check_request(request, recs, max_dl_channels, dl_record_ok, sample_count, iq_buffer, ref_buffer,
                       work_area);
}

int check_ul_request(const synth_params* request, const ul_channel_rec* recs, const int32_t* sample_count,
                     const iq_pair* iq_buffer, const iq_pair* ref_buffer, const double* work_area) {
  return check_request(request, recs, max_ul_channels, ul_record_ok, sample_count, iq_buffer, ref_buffer,
                       work_area);
}

}  // namespace synthesis
