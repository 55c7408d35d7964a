// The general settings' rules: list positions of stored codes, the sample clock and the sample labels.
#include "logic/general_settings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <optional>
#include <string>

namespace app {
namespace {

TEST(general_settings, list_positions_select_no_entry_for_codes_outside_the_list)
{
    const struct {
        int code, entries, position;
    } rows[] = {{1, 2, 0}, {2, 2, 1}, {0, 2, -1}, {3, 2, -1}, {-1, 4, -1}, {4, 4, 3}, {32767, 4, -1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        // A stored code c within 1..entries sits at list position c - 1. Zero, negative codes and
        // codes past the count select no entry, shown as -1.
        EXPECT_EQ(list_position_of(r.code, r.entries), r.position);
    }
    EXPECT_EQ(code_of_list_position(0), std::optional<int16_t>(1));
    EXPECT_EQ(code_of_list_position(3), std::optional<int16_t>(4));
    // The reverse mapping adds one, and position -1, meaning nothing is selected, gives no code.
    EXPECT_EQ(code_of_list_position(-1), std::nullopt);
}

TEST(general_settings, sample_count_follows_oversampling_and_frames_within_their_ranges)
{
    const struct {
        int over_sample, frames;
        std::optional<int32_t> samples;
    } rows[] = {
        {25, 1, 960'000},      {10, 2, 768'000},      {50, 4, 7'680'000},       {4, 1, 153'600},
        {3, 1, std::nullopt},  {51, 1, std::nullopt}, {32767, 4, std::nullopt}, {-25, 1, std::nullopt},
        {25, 0, std::nullopt}, {25, 5, std::nullopt},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.over_sample) + " x " + std::to_string(r.frames));
        // Accepted counts are over_sample × frames × 38,400, e.g. 25 × 1 × 38,400 = 960,000. With
        // 50 as the third argument, over_sample 4 and 50 are accepted and 3 and 51 are refused,
        // and frames must be 1 to 4.
        EXPECT_EQ(sample_count_of(r.over_sample, r.frames, 50), r.samples);
    }
    // The rate is the oversampling factor times 3.84 MHz: 10 × 3.84 MHz = 38.4 MHz.
    EXPECT_EQ(sample_rate_of(10), 38'400'000.0);
}

TEST(general_settings, sample_labels_use_a_point_and_commas_whatever_the_locale)
{
    const struct {
        double rate_hz;
        int32_t samples;
        const char* rate_text;
        const char* count_text;
    } rows[] = {
        {96e6, 960'000, "96.00MHz", "960,000Points"},
        {38.4e6, 768'000, "38.40MHz", "768,000Points"},
        {192e6, 7'680'000, "192.00MHz", "7,680,000Points"},
        {15.36e6, 153'600, "15.36MHz", "153,600Points"},
        {0.0, 0, "0.00MHz", "0Points"},
        {1e3, 999, "0.00MHz", "999Points"},
        {0.0, 1000, "0.00MHz", "1,000Points"},
        {0.0, -1'234'567, "0.00MHz", "-1,234,567Points"},
    };
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        // The German locale uses a decimal comma and a thousands point, so running every row under
        // it shows the labels ignore the global locale. A missing locale is only a non-fatal
        // failure, and the rows then run under the previous locale.
        const bool set = std::setlocale(LC_ALL, locale) != nullptr;
        if (!set) ADD_FAILURE() << locale << " is not installed";
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(locale) + " " + r.count_text);
            // Rates print in MHz with two decimals, so 1 kHz shows as 0.00MHz. Counts group
            // thousands with commas and keep their sign.
            EXPECT_EQ(sample_rate_text(r.rate_hz), r.rate_text);
            EXPECT_EQ(sample_count_text(r.samples), r.count_text);
        }
    }
    // setlocale changes process-wide state, so it is put back to C for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace app
