// Settings records of both links and the channel-group layout of their channel tables.
//
// Include-only and standard layout: the window program owns the one settings_rec instance and lends its
// address to the file library, which reads and writes the fields in place. Both sides compile this header, so
// the records use the compiler's natural alignment; the static_asserts below pin sizes and key offsets so a
// change of field order or width cannot slip through unnoticed.
//
// Coded values: a state or row stat is 1 OFF, 2 ON; a list choice is its list position + 1.
// Rate code r: 7.5 x 2^(r-1) ksps, spreading factor 512 / 2^(r-1) (3GPP TS 25.211, 25.213).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// One link's general settings. The field names are the keys of the link settings file.
struct link_general_rec {
    double freq_error;         // MHz, -96 to 96; applied when freq_offset_type is 2
    double if_conversion;      // MHz, -96 to 96; applied when freq_offset_type is 3
    int16_t filter_type;       // 1 raised cosine, 2 root raised cosine (roll-off 0.22)
    int16_t filter_len;        // chips, 5 to 100
    int16_t over_sample;       // samples per chip, 4 to 50
    int16_t signal_length;     // radio frames of 38,400 chips, 1 to 4
    int16_t iq_inverse;        // 1 off, 2 on
    int16_t freq_offset_type;  // 1 none, 2 frequency error, 3 IF conversion
    int16_t marker1_sw;        // 1 off, 2 positive, 3 negative
    int32_t marker1_st;        // samples, 0 to data_num
    int32_t marker1_hi;        // samples, 0 to data_num
    int16_t marker2_sw;        // as marker1_sw
    int32_t marker2_st;        // samples, 0 to data_num
    int32_t marker2_hi;        // samples, 0 to data_num
};

// One channel group's switch and size. While ON the group's rows in use are its first `multiples` rows;
// multiples is kept while the group is OFF.
struct channel_type_setting {
    int16_t state;      // 1 OFF, 2 ON
    int16_t multiples;  // 1 to the group's largest count
};

// One uplink table row.
struct ul_channel_setting {
    double power;  // dB; the cells enter -60 to 0, the total-power adjustment may leave it outside
    int16_t type;  // 1 DPCCH, 2 HS-DPCCH, 3 DPDCH
    int16_t rate;  // rate code 1 to 8
    int16_t no;    // channelisation code number, 0 to SF - 1
    int16_t iq;    // 1 I branch, 2 Q branch
    int16_t data;  // 0 none, 1 PN9, 2 PN15, 3 PN19, 4 PN20, 5 PN23, 6 all zeros, 7 all ones
    int32_t seed;  // PN register start value, 1 to 2^n - 1 for PN order n
    int16_t stat;  // 1 OFF, 2 ON
};

// One downlink table row.
struct dl_channel_setting {
    double power;    // dB, as the uplink
    int16_t type;    // 1 P-CPICH, 2 SCH, 3 PCCPCH, 4 SCCPCH, 5 PICH, 6 HS-SCCH, 7 HS-PDSCH, 8 DPCH
    int16_t rate;    // rate code 1 to 8
    int16_t no;      // channelisation code number, 0 to SF - 1
    int16_t timing;  // timing offset in units of 256 chips, 0 to 149
    int16_t data;    // data pattern, as the uplink
    int32_t seed;    // PN register start value
    int16_t mod;     // 1 QPSK, 2 16QAM (HS-PDSCH rows)
    int16_t orth;    // 1 no code conflict, 2 conflict found by the last orthogonality check
    int16_t stat;    // 1 OFF, 2 ON
};

// The uplink's channel section.
struct ul_section_rec {
    double sample_rate;                     // Hz = over_sample x 3,840,000
    channel_type_setting channel_type[3];   // group g holds channel type g + 1
    ul_channel_setting channel[8];          // DPCCH, HS-DPCCH, DPDCH1 to DPDCH6
    int16_t channel_index[8];               // active rows ascending, then -1
    int32_t scrambling_no;                  // 0 to 0xFFFFFF
    int32_t data_num;                       // samples = over_sample x 38,400 x signal_length
    int16_t total_multiples;                // number of active rows
};

// The downlink's channel section.
struct dl_section_rec {
    double sample_rate;                     // Hz = over_sample x 3,840,000
    channel_type_setting channel_type[8];   // group g holds channel type g + 1
    dl_channel_setting channel[153];        // rows in fixed ranges per group, see settings::dl_channel_groups
    int16_t channel_index[153];             // active rows ascending, then -1
    int32_t scrambling_no;                  // 0 to 0x3FFFE
    int32_t data_num;                       // samples = over_sample x 38,400 x signal_length
    int16_t total_multiples;                // number of active rows; a synthesis request carries at most 128
};

// The settings of both links in one block.
struct settings_rec {
    link_general_rec general[2];  // index 0 downlink, 1 uplink
    ul_section_rec uplink;
    dl_section_rec downlink;
};

namespace settings {

inline constexpr int link_downlink = 0;
inline constexpr int link_uplink = 1;

inline constexpr int16_t state_off = 1;
inline constexpr int16_t state_on = 2;

inline constexpr int dl_row_count = 153;
inline constexpr int ul_row_count = 8;
inline constexpr int dl_group_count = 8;
inline constexpr int ul_group_count = 3;

// One synthesis request carries at most this many downlink channels.
inline constexpr int max_dl_request_channels = 128;

inline constexpr int chips_per_frame = 38'400;
inline constexpr double chip_rate_hz = 3'840'000.0;

// Downlink channel type codes; the group index is the code minus 1.
inline constexpr int16_t dl_type_p_cpich = 1;
inline constexpr int16_t dl_type_sch = 2;
inline constexpr int16_t dl_type_pccpch = 3;
inline constexpr int16_t dl_type_sccpch = 4;
inline constexpr int16_t dl_type_pich = 5;
inline constexpr int16_t dl_type_hs_scch = 6;
inline constexpr int16_t dl_type_hs_pdsch = 7;
inline constexpr int16_t dl_type_dpch = 8;

// Uplink channel type codes; the group index is the code minus 1.
inline constexpr int16_t ul_type_dpcch = 1;
inline constexpr int16_t ul_type_hs_dpcch = 2;
inline constexpr int16_t ul_type_dpdch = 3;

// Layout of a channel group in its link's table: rows first_row to first_row + largest_count - 1.
struct channel_group {
    int16_t first_row;
    int16_t largest_count;  // the group's number of rows, and the largest multiples it can take
    constexpr int16_t last_row() const { return static_cast<int16_t>(first_row + largest_count - 1); }
};

// Index g is the group of channel type g + 1.
inline constexpr std::array<channel_group, dl_group_count> dl_channel_groups{{
    {0, 1},     // P-CPICH
    {1, 1},     // SCH
    {2, 1},     // PCCPCH
    {3, 1},     // SCCPCH
    {4, 1},     // PICH
    {5, 4},     // HS-SCCH
    {9, 16},    // HS-PDSCH
    {25, 128},  // DPCH
}};

inline constexpr std::array<channel_group, ul_group_count> ul_channel_groups{{
    {0, 1},  // DPCCH
    {1, 1},  // HS-DPCCH
    {2, 6},  // DPDCH1 to DPDCH6
}};

// The group that holds a table row, or -1 for a row outside the table.
constexpr int dl_group_of_row(int row) {
    for (int g = 0; g < dl_group_count; ++g) {
        if (row >= dl_channel_groups[g].first_row && row <= dl_channel_groups[g].last_row()) return g;
    }
    return -1;
}
constexpr int ul_group_of_row(int row) {
    for (int g = 0; g < ul_group_count; ++g) {
        if (row >= ul_channel_groups[g].first_row && row <= ul_channel_groups[g].last_row()) return g;
    }
    return -1;
}

namespace layout_check {
// The groups tile each table without gaps or overlap.
constexpr bool tiles(const channel_group* groups, int count, int rows) {
    int next = 0;
    for (int g = 0; g < count; ++g) {
        if (groups[g].first_row != next || groups[g].largest_count < 1) return false;
        next += groups[g].largest_count;
    }
    return next == rows;
}
static_assert(tiles(dl_channel_groups.data(), dl_group_count, dl_row_count));
static_assert(tiles(ul_channel_groups.data(), ul_group_count, ul_row_count));
}  // namespace layout_check

}  // namespace settings

static_assert(std::is_standard_layout_v<settings_rec>);
static_assert(std::is_trivially_copyable_v<settings_rec>);

static_assert(sizeof(link_general_rec) == 56);
static_assert(offsetof(link_general_rec, filter_type) == 16);
static_assert(offsetof(link_general_rec, freq_offset_type) == 26);
static_assert(offsetof(link_general_rec, marker1_st) == 32);
static_assert(offsetof(link_general_rec, marker2_sw) == 40);
static_assert(offsetof(link_general_rec, marker2_hi) == 48);

static_assert(sizeof(channel_type_setting) == 4);

static_assert(sizeof(ul_channel_setting) == 32);
static_assert(offsetof(ul_channel_setting, type) == 8);
static_assert(offsetof(ul_channel_setting, data) == 16);
static_assert(offsetof(ul_channel_setting, seed) == 20);
static_assert(offsetof(ul_channel_setting, stat) == 24);

static_assert(sizeof(dl_channel_setting) == 32);
static_assert(offsetof(dl_channel_setting, timing) == 14);
static_assert(offsetof(dl_channel_setting, seed) == 20);
static_assert(offsetof(dl_channel_setting, mod) == 24);
static_assert(offsetof(dl_channel_setting, stat) == 28);

static_assert(sizeof(ul_section_rec) == 312);
static_assert(offsetof(ul_section_rec, channel_type) == 8);
static_assert(offsetof(ul_section_rec, channel) == 24);
static_assert(offsetof(ul_section_rec, channel_index) == 280);
static_assert(offsetof(ul_section_rec, scrambling_no) == 296);
static_assert(offsetof(ul_section_rec, total_multiples) == 304);

static_assert(sizeof(dl_section_rec) == 5256);
static_assert(offsetof(dl_section_rec, channel_type) == 8);
static_assert(offsetof(dl_section_rec, channel) == 40);
static_assert(offsetof(dl_section_rec, channel_index) == 4936);
static_assert(offsetof(dl_section_rec, scrambling_no) == 5244);
static_assert(offsetof(dl_section_rec, total_multiples) == 5252);

static_assert(sizeof(settings_rec) == 5680);
static_assert(offsetof(settings_rec, uplink) == 112);
static_assert(offsetof(settings_rec, downlink) == 424);
