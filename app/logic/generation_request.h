// Packing the link being edited into a synthesis request, and the checks and marker arguments that the
// waveform output commands derive from the settings record.
#pragma once

#include <array>
#include <cstdint>

#include "omsilo.h"
#include "settings_rec.h"

namespace app {

// The request and both record arrays. They keep their content between commands: freq_offset keeps the
// previous request's value when the new one has no offset, and entries from channel_count on keep whatever
// they held (the library does not read them).
struct generation_request {
    synth_params params{};
    std::array<dl_channel_rec, settings::max_dl_request_channels> dl_channel_recs{};
    std::array<ul_channel_rec, settings::ul_row_count> ul_channel_recs{};
};

// Fills the request from the link being edited: 0 the downlink, any other value the uplink. ref_output is 1
// in tester mode. Entry i of the link's record array comes from row channel_index[i], i < total_multiples.
// Returns false, and changes nothing, when the active-row list cannot be packed: total_multiples negative or
// above the record array, or a listed row outside the table (only a hand-edited settings file can do that).
bool pack_generation_request(const settings_rec& settings, int current_link, bool tester_mode,
                             generation_request& request);

// 1 when a row of the downlink active-row list carries the code-conflict flag (orth 2), else 0. Listed rows
// outside the table are passed over.
int16_t Has_Orthogonality_Conflict(const dl_section_rec& downlink);

// The five waveform-file arguments of one marker.
struct marker_arguments {
    int32_t mode;
    int32_t start;
    int32_t width;
    int32_t rest;      // samples - (start + width); negative when start + width run past the end
    int32_t polarity;  // 0 none, 1 positive, 2 negative
};

// Marker k (1 or 2) of a link for a signal of sample_count samples. A mode of 2 (positive) or 3 (negative)
// switches the marker on; any other mode passes the mode alone, with zero position and no polarity.
marker_arguments marker_arguments_of(const link_general_rec& general, int marker, int32_t sample_count);

}  // namespace app
