// The markers' rules: clamping of starts and widths to the signal, and Auto Setup.
#include "logic/markers.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(markers, positions_round_half_to_even_and_clamp_to_the_signal)
{
    const struct {
        const char* text;
        int32_t data_num;
        int32_t expected;
    } rows[] = {
        {"2000000", 960'000, 960'000}, {"-5", 960'000, 0},     {"12.5", 960'000, 12},
        {"13.5", 960'000, 14},         {"abc", 960'000, 77},   {"", 960'000, 77},
        {"1e300", 960'000, 960'000},   {"-1e300", 960'000, 0}, {"960000", 960'000, 960'000},
        {" 42 ", 960'000, 42},         {"5", -10, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        // Text is read as a number, rounded half to even (12.5 to 12, 13.5 to 14) and clamped to
        // 0..data_num. Empty or non-numeric text keeps the stored 77, huge exponents clamp instead
        // of overflowing, and a negative data_num gives 0.
        EXPECT_EQ(commit_marker_position(r.text, 77, r.data_num), r.expected);
    }
}

TEST(markers, auto_setup_gives_half_the_signal_and_keeps_the_modes)
{
    link_general_rec g{};
    g.marker1_sw = marker_off;
    g.marker2_sw = marker_negative;
    g.marker1_st = 5;
    g.marker2_st = 6;
    // Auto Setup sets each marker's start to 0 and its width to half the signal, 960,000 / 2 =
    // 480,000, and leaves the modes as they were.
    auto_setup_markers(g, 960'000);
    EXPECT_EQ(g.marker1_st, 0);
    EXPECT_EQ(g.marker1_hi, 480'000);
    EXPECT_EQ(g.marker2_st, 0);
    EXPECT_EQ(g.marker2_hi, 480'000);
    EXPECT_EQ(g.marker1_sw, marker_off);
    EXPECT_EQ(g.marker2_sw, marker_negative);
    EXPECT_FALSE(marker_is_on(marker_off));
    EXPECT_TRUE(marker_is_on(marker_positive));
    EXPECT_TRUE(marker_is_on(marker_negative));
    // Only the positive and negative modes count as on; off and a stored 0 do not.
    EXPECT_FALSE(marker_is_on(0));
}

}  // namespace
}  // namespace app
