// Range and consistency checks over settings records, shared by the defaults and preset tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings_rec.h"

namespace settings::testing {

// rate 1 → 512, 2 → 256, 3 → 128, down to rate 8 → 4, so a code number runs from 0 to this value
// minus 1.
inline int spreading_factor(int rate) { return 512 >> (rate - 1); }

// Largest seed of each data pattern: PN9, PN15, PN19, PN20, PN23; the fixed patterns use none.
inline int32_t max_seed(int data) {
    // Indexed by data pattern 0 to 7; the only caller reads it just for patterns 1 to 5.
    static constexpr int32_t max_by_pattern[] = {0, 511, 32'767, 524'287, 1'048'575, 8'388'607, 0, 0};
    return max_by_pattern[data];
}

inline void expect_in(double value, double lo, double hi, const std::string& what) {
    // Both bounds sit in one test, so NaN, which fails every comparison, is reported too.
    EXPECT_TRUE(value >= lo && value <= hi) << what << " = " << value << " outside " << lo << " to " << hi;
}

inline void expect_general_in_range(const link_general_rec& g, int32_t data_num) {
    expect_in(g.freq_error, -96, 96, "freq_error");
    expect_in(g.if_conversion, -96, 96, "if_conversion");
    expect_in(g.filter_type, 1, 2, "filter_type");
    expect_in(g.filter_len, 5, 100, "filter_len");
    expect_in(g.over_sample, 4, 50, "over_sample");
    expect_in(g.signal_length, 1, 4, "signal_length");
    expect_in(g.iq_inverse, 1, 2, "iq_inverse");
    expect_in(g.freq_offset_type, 1, 3, "freq_offset_type");
    expect_in(g.marker1_sw, 1, 3, "marker1_sw");
    // Marker positions are bounded by the section's sample count, which the caller passes in.
    expect_in(g.marker1_st, 0, data_num, "marker1_st");
    expect_in(g.marker1_hi, 0, data_num, "marker1_hi");
    expect_in(g.marker2_sw, 1, 3, "marker2_sw");
    expect_in(g.marker2_st, 0, data_num, "marker2_st");
    expect_in(g.marker2_hi, 0, data_num, "marker2_hi");
}

// Fields that every row has, whatever its link.
template <typename Row>
void expect_row_in_range(const Row& r, int group, const std::string& where) {
    expect_in(r.power, -60, 0, where + " power");
    EXPECT_EQ(r.type, group + 1) << where << " type";
    expect_in(r.rate, 1, 8, where + " rate");
    // The code check is skipped for a rate outside 1 to 8, which has already failed, so the shift
    // is never applied to such a rate.
    if (r.rate >= 1 && r.rate <= 8) expect_in(r.no, 0, spreading_factor(r.rate) - 1, where + " no");
    expect_in(r.data, 0, 7, where + " data");
    // Patterns 0, 6 and 7 may keep any seed; the defaults give pattern 0 a seed of 0.
    if (r.data >= 1 && r.data <= 5) expect_in(r.seed, 1, max_seed(r.data), where + " seed");
    expect_in(r.stat, 1, 2, where + " stat");
}

// The sample clock, the group/row/list bookkeeping and every field's range of one section.
template <typename Section, std::size_t Groups>
void expect_section_consistent(const Section& s, const link_general_rec& g,
                               const std::array<channel_group, Groups>& groups, int32_t max_scrambling_no) {
    // channel_index is checked over as many places as channel has rows.
    constexpr int rows = static_cast<int>(sizeof(s.channel) / sizeof(s.channel[0]));
    EXPECT_DOUBLE_EQ(s.sample_rate, g.over_sample * chip_rate_hz);
    // Both values follow from the general settings, so changing over_sample or signal_length
    // requires updating the section as well.
    EXPECT_EQ(s.data_num, g.over_sample * chips_per_frame * g.signal_length);
    expect_in(s.scrambling_no, 0, max_scrambling_no, "scrambling_no");
    expect_general_in_range(g, s.data_num);

    std::vector<int> active;
    int total = 0;
    for (std::size_t gi = 0; gi < Groups; ++gi) {
        const channel_type_setting& ct = s.channel_type[gi];
        const std::string where = "group " + std::to_string(gi);
        expect_in(ct.state, 1, 2, where + " state");
        expect_in(ct.multiples, 1, groups[gi].largest_count, where + " multiples");
        // An ON group uses its first multiples rows and an OFF group uses none, yet an OFF group's
        // multiples must still be at least 1. For the downlink defaults, only group 0 is ON with
        // 1, so row 0 alone is in use.
        const int in_use = ct.state == state_on ? ct.multiples : 0;
        total += in_use;
        // Every row up to largest_count is checked, in use or not, so unused rows must also hold
        // in-range values and stat OFF.
        for (int k = 0; k < groups[gi].largest_count; ++k) {
            const int row = groups[gi].first_row + k;
            expect_row_in_range(s.channel[row], static_cast<int>(gi), "row " + std::to_string(row));
            EXPECT_EQ(s.channel[row].stat, k < in_use ? state_on : state_off) << "row " << row;
            // Rows in use are collected in group order, then row order. channel_index must list
            // exactly these, then -1; for the defaults that is index[0] = 0, with every other
            // place -1.
            if (k < in_use) active.push_back(row);
        }
    }
    // The ON groups' multiples must add up to total_multiples.
    EXPECT_EQ(s.total_multiples, total);
    for (int place = 0; place < rows; ++place) {
        const int expected = place < static_cast<int>(active.size()) ? active[static_cast<std::size_t>(place)] : -1;
        EXPECT_EQ(s.channel_index[place], expected) << "place " << place;
    }
}

inline void expect_downlink_consistent(const settings_rec& rec) {
    expect_section_consistent(rec.downlink, rec.general[link_downlink], dl_channel_groups, 0x3FFFE);
    // Timing, modulation and orthogonality are checked on every downlink row, including rows not
    // in use.
    for (int r = 0; r < dl_row_count; ++r) {
        const dl_channel_setting& row = rec.downlink.channel[r];
        expect_in(row.timing, 0, 149, "row " + std::to_string(r) + " timing");
        expect_in(row.mod, 1, 2, "row " + std::to_string(r) + " mod");
        expect_in(row.orth, 1, 2, "row " + std::to_string(r) + " orth");
    }
}

inline void expect_uplink_consistent(const settings_rec& rec) {
    expect_section_consistent(rec.uplink, rec.general[link_uplink], ul_channel_groups, 0xFFFFFF);
    // The branch of every uplink row must be 1 or 2.
    for (int r = 0; r < ul_row_count; ++r) expect_in(rec.uplink.channel[r].iq, 1, 2, "row " + std::to_string(r) + " iq");
}

}  // namespace settings::testing
