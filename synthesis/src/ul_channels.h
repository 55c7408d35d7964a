// Uplink channel builders: DPCCH, DPDCH and HS-DPCCH (3GPP TS 25.211, 5.2.1), spread on one branch into
// channel_buffer.
#pragma once

#include "omsilo.h"
#include "ovsf_spreading.h"

namespace synthesis {

// Channel type codes of ul_channel_rec; 1 and every value other than 2 and 3 is a DPCCH.
constexpr int ul_type_hs_dpcch = 2;
constexpr int ul_type_dpdch = 3;

// Each builder reads signal_length (F) from the request and the fields of rec its type uses, writes
// 38,400 x F chips into channel_buffer from its first element, leaves scratch_top as it found it and returns 0.
int build_ul_dpcch(const synth_params& request, const ul_channel_rec& rec);
int build_ul_dpdch(const synth_params& request, const ul_channel_rec& rec);
int build_hs_dpcch(const synth_params& request, const ul_channel_rec& rec);

// The first half of the builder of rec's type, as prepare_dl_channel: leaves the bit values (and at most
// channel_preparation_doubles in all) reserved on the scratch stack for the caller to release, describes their
// spreading in out and returns true.
bool prepare_ul_channel(const synth_params& request, const ul_channel_rec& rec, channel_spreading& out);

// One frame of uplink DPCCH pilot values (Npilot 6: 90 values), slot 0 first.
int make_ul_pilot_bits(double* values, int npilot);
// n x m values of -1.0 (ACK).
int fill_ack_bits(double* values, int n, int m);
// values[i], i = 0..19: the (20,5) CQI codeword of the low five bits of word as bit values (3GPP TS 25.212).
int encode_cqi(double* values, int word);
// m blocks of the n = 20 CQI values of the word 31.
int make_cqi_bits(double* values, int n, int m);

}  // namespace synthesis
