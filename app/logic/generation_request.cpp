// Packing the link being edited into a synthesis request.
#include "logic/generation_request.h"

namespace app {

namespace {

// An active-row list is checked before its entries are used as indexes. count must fit the record
// array (capacity), and each listed row must lie in 0..rows-1. A count of 0 passes without reading
// any row.
bool listed_rows_valid(const int16_t* channel_index, int count, int capacity, int rows)
{
    if (count < 0 || count > capacity) return false;
    for (int i = 0; i < count; ++i) {
        if (channel_index[i] < 0 || channel_index[i] >= rows) return false;
    }
    return true;
}

}  // namespace

bool pack_generation_request(const settings_rec& settings, int current_link, bool tester_mode,
                             generation_request& request)
{
    // Any link number other than the downlink's is treated as the uplink.
    const bool downlink = current_link == settings::link_downlink;
    const link_general_rec& general = settings.general[downlink ? settings::link_downlink : settings::link_uplink];
    const int count = downlink ? settings.downlink.total_multiples : settings.uplink.total_multiples;

    // Both lists are validated before any field of request is written, which is why a false return
    // leaves request as it was.
    if (downlink) {
        // The downlink's capacity is the size of the request's record array, which can differ from
        // the row table's size. The uplink's array has one record per table row.
        if (!listed_rows_valid(settings.downlink.channel_index, count, settings::max_dl_request_channels,
                               settings::dl_row_count))
            return false;
    } else if (!listed_rows_valid(settings.uplink.channel_index, count, settings::ul_row_count,
                                  settings::ul_row_count)) {
        return false;
    }

    synth_params& p = request.params;
    p.scrambling_no = downlink ? settings.downlink.scrambling_no : settings.uplink.scrambling_no;
    p.channel_count = count;
    p.filter_type = general.filter_type;
    p.filter_len = general.filter_len;
    p.over_sample = general.over_sample;
    p.signal_length = general.signal_length;
    p.iq_inverse = general.iq_inverse;
    p.ref_output = tester_mode ? 1 : 0;
    p.freq_offset_type = general.freq_offset_type;
    // freq_offset is written only for types 2 and 3. With type 1 or any other code, it keeps the
    // previous request's value.
    if (general.freq_offset_type == 2) {
        p.freq_offset = general.freq_error;
    } else if (general.freq_offset_type == 3) {
        p.freq_offset = general.if_conversion;
    }

    if (downlink) {
        // Records are packed densely in list order while the rows they come from may be scattered:
        // the list {4, 1} puts row 4 into entry 0 and row 1 into entry 1.
        for (int i = 0; i < count; ++i) {
            const dl_channel_setting& row = settings.downlink.channel[settings.downlink.channel_index[i]];
            dl_channel_rec& rec = request.dl_channel_recs[i];
            rec.type = row.type;
            rec.rate = row.rate;
            rec.no = row.no;
            rec.power = row.power;
            rec.timing = row.timing;
            rec.data = row.data;
            rec.seed = row.seed;
            rec.mod = row.mod;
        }
    } else {
        for (int i = 0; i < count; ++i) {
            const ul_channel_setting& row = settings.uplink.channel[settings.uplink.channel_index[i]];
            ul_channel_rec& rec = request.ul_channel_recs[i];
            rec.type = row.type;
            rec.rate = row.rate;
            rec.no = row.no;
            rec.iq = row.iq;
            rec.power = row.power;
            rec.data = row.data;
            rec.seed = row.seed;
        }
    }
    return true;
}

int16_t Has_Orthogonality_Conflict(const dl_section_rec& downlink)
{
    // The count is capped at the table size. A negative total_multiples skips the loop and gives
    // 0.
    const int count =
        downlink.total_multiples < settings::dl_row_count ? downlink.total_multiples : settings::dl_row_count;
    for (int i = 0; i < count; ++i) {
        const int row = downlink.channel_index[i];
        // An index outside the table, which only a hand-edited file can hold, is skipped rather
        // than read.
        if (row < 0 || row >= settings::dl_row_count) continue;
        if (downlink.channel[row].orth == 2) return 1;
    }
    return 0;
}

marker_arguments marker_arguments_of(const link_general_rec& general, int marker, int32_t sample_count)
{
    // Any marker number other than 1 reads marker 2's fields.
    const int16_t mode = marker == 1 ? general.marker1_sw : general.marker2_sw;
    // An off or unknown mode is passed with zero start, width, rest and polarity, so the file gets
    // no marker position.
    if (mode != 2 && mode != 3) return {mode, 0, 0, 0, 0};
    const int32_t start = marker == 1 ? general.marker1_st : general.marker2_st;
    const int32_t width = marker == 1 ? general.marker1_hi : general.marker2_hi;
    // 64-bit sum: a hand-edited settings file may hold positions near the 32-bit limits.
    const auto rest = static_cast<int32_t>(static_cast<int64_t>(sample_count) - start - width);
    // Mode 2 gives polarity 1 and mode 3 gives polarity 2. For example, 960,000 samples with start
    // 100 and width 480,000 give rest 479,900.
    return {mode, start, width, rest, mode == 2 ? 1 : 2};
}

}  // namespace app
