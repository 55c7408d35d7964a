// Up-front checks of a synthesis request: a request outside the library's limits is refused before any output
// is touched, so no stage ever reads or writes outside the caller's buffers.
#pragma once

#include "omsilo.h"

namespace synthesis {

constexpr int max_dl_channels = 128;
constexpr int max_ul_channels = 8;

// OMSILO_OK when the request and every record it will read are within the limits, otherwise OMSILO_BAD_POINTER,
// OMSILO_BAD_REQUEST or OMSILO_BAD_CHANNEL. Only the fields a record's channel type reads are checked.
int check_dl_request(const synth_params* request, const dl_channel_rec* recs, const int32_t* sample_count,
                     const iq_pair* iq_buffer, const iq_pair* ref_buffer, const double* work_area);
int check_ul_request(const synth_params* request, const ul_channel_rec* recs, const int32_t* sample_count,
                     const iq_pair* iq_buffer, const iq_pair* ref_buffer, const double* work_area);

// A single record, for the link's channel types.
bool dl_record_ok(const dl_channel_rec& rec);
bool ul_record_ok(const ul_channel_rec& rec);

}  // namespace synthesis
