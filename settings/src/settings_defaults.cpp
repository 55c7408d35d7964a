// Default values of one link's general settings and channel section.
#include "settings_defaults.h"

namespace settings {
namespace {

constexpr int16_t default_over_sample = 25;
constexpr int16_t default_signal_length = 1;

link_general_rec default_general() {
    link_general_rec g{};
    g.freq_error = 0.0;
    g.if_conversion = 0.0;
    g.filter_type = 2;  // root raised cosine, the second entry of the filter list
    g.filter_len = 51;
    g.over_sample = default_over_sample;
    g.signal_length = default_signal_length;
    g.iq_inverse = 1;
    g.freq_offset_type = 1;
    g.marker1_sw = 1;
    g.marker1_st = 0;
    g.marker1_hi = 0;
    g.marker2_sw = 1;
    g.marker2_st = 0;
    g.marker2_hi = 0;
    return g;
}

constexpr double default_sample_rate_hz = default_over_sample * chip_rate_hz;
constexpr int32_t default_data_num = default_over_sample * chips_per_frame * default_signal_length;

// Per-group row defaults of the downlink: rate, code number, data pattern and seed.
struct dl_row_default {
    int16_t rate, no, data;
    int32_t seed;
};
constexpr std::array<dl_row_default, dl_group_count> dl_row_defaults{{
    {2, 0, 0, 0},  // P-CPICH
    {2, 0, 0, 0},  // SCH
    {2, 1, 1, 1},  // PCCPCH
    {2, 0, 1, 1},  // SCCPCH
    {2, 0, 0, 0},  // PICH
    {3, 0, 1, 1},  // HS-SCCH
    {6, 0, 1, 1},  // HS-PDSCH
    {2, 0, 1, 1},  // DPCH
}};

// Uplink rows: rate, code number, branch, data pattern, seed. The HS-DPCCH code 33 on Q and the DPDCH codes
// follow the code allocation of 3GPP TS 25.213, 4.3.1.2.
struct ul_row_default {
    int16_t rate, no, iq, data;
    int32_t seed;
};
constexpr std::array<ul_row_default, ul_row_count> ul_row_defaults{{
    {2, 0, 2, 0, 0},   // DPCCH
    {2, 33, 2, 0, 0},  // HS-DPCCH
    {2, 64, 1, 1, 1},  // DPDCH1
    {8, 1, 2, 1, 1},   // DPDCH2
    {8, 3, 1, 1, 1},   // DPDCH3
    {8, 3, 2, 1, 1},   // DPDCH4
    {8, 2, 1, 1, 1},   // DPDCH5
    {8, 2, 2, 1, 1},   // DPDCH6
}};

}  // namespace

void Set_DL_Default_Settings(settings_rec& rec) {
    rec.general[link_downlink] = default_general();
    dl_section_rec& s = rec.downlink;
    s.sample_rate = default_sample_rate_hz;
    for (int g = 0; g < dl_group_count; ++g) {
        s.channel_type[g] = {g == 0 ? state_on : state_off, 1};
        const channel_group& layout = dl_channel_groups[g];
        const dl_row_default& d = dl_row_defaults[g];
        for (int r = layout.first_row; r <= layout.last_row(); ++r) {
            dl_channel_setting& row = s.channel[r];
            row.power = 0.0;
            row.type = static_cast<int16_t>(g + 1);
            row.rate = d.rate;
            row.no = d.no;
            row.timing = 0;
            row.data = d.data;
            row.seed = d.seed;
            row.mod = 1;
            row.orth = 1;
            row.stat = r == 0 ? state_on : state_off;
        }
    }
    for (int place = 0; place < dl_row_count; ++place) s.channel_index[place] = place == 0 ? 0 : -1;
    s.scrambling_no = 0;
    s.data_num = default_data_num;
    s.total_multiples = 1;
}

void Set_UL_Default_Settings(settings_rec& rec) {
    rec.general[link_uplink] = default_general();
    ul_section_rec& s = rec.uplink;
    s.sample_rate = default_sample_rate_hz;
    for (int g = 0; g < ul_group_count; ++g) s.channel_type[g] = {g == 0 ? state_on : state_off, 1};
    for (int r = 0; r < ul_row_count; ++r) {
        const ul_row_default& d = ul_row_defaults[r];
        ul_channel_setting& row = s.channel[r];
        row.power = 0.0;
        row.type = static_cast<int16_t>(ul_group_of_row(r) + 1);
        row.rate = d.rate;
        row.no = d.no;
        row.iq = d.iq;
        row.data = d.data;
        row.seed = d.seed;
        row.stat = r == 0 ? state_on : state_off;
    }
    for (int place = 0; place < ul_row_count; ++place) s.channel_index[place] = place == 0 ? 0 : -1;
    s.scrambling_no = 0;
    s.data_num = default_data_num;
    s.total_multiples = 1;
}

}  // namespace settings
