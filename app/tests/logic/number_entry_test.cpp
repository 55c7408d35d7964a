// The number rules of the entry boxes, as tables of typed texts.
#include "logic/number_entry.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

namespace app {
namespace {

// Each row gives the text typed into a box bounded -60..0 with -7.5 stored. A number beyond the
// bounds, even one as large as 1e999, is clamped to the nearer bound rather than treated as not a
// number. A text is taken only when all of it is a plain decimal: "-5,5", "0x10", "inf" and "nan"
// keep the stored value. Spaces around the number are accepted.
TEST(number_entry, decimal_commits_clamp_any_size_and_keep_the_stored_value_for_non_numbers)
{
    struct row {
        const char* text;
        double expected;
    };
    // Bounds -60..0, stored -7.5.
    const row rows[] = {
        {"-75", -60.0}, {"3", 0.0},        {"-10.125", -10.125}, {"abc", -7.5},  {"", -7.5},
        {"1e999", 0.0}, {"-1e300", -60.0}, {"-1e-400", 0.0},     {" -5 ", -5.0}, {"-5,5", -7.5},
        {"--5", -7.5},  {"-.5", -0.5},     {"-5.", -5.0},        {"inf", -7.5},  {"nan", -7.5},
        {"0x10", -7.5}, {"-2e1", -20.0},   {"-2e", -7.5},        {".", -7.5},    {"+", -7.5},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        // The argument order is text, stored value, lower bound, upper bound.
        EXPECT_EQ(commit_decimal(r.text, -7.5, -60.0, 0.0), r.expected);
    }
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, 14.5 gives 14 and 0.5 gives 0. A
// fraction below one half, as in 2.4999, rounds down.
TEST(number_entry, whole_commits_round_half_to_even_and_clamp)
{
    struct row {
        const char* text;
        std::int64_t expected;
    };
    // Bounds 0..15, stored 7.
    const row rows[] = {
        {"300", 15}, {"-4", 0},     {"2.5", 2},    {"3.5", 4},   {"2.4999", 2}, {"abc", 7},
        {"", 7},     {"1e999", 15}, {"-1e300", 0}, {"14.5", 14}, {"0.5", 0},    {"1.5", 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(commit_whole(r.text, 7, 0, 15), r.expected);
    }
    // A 16-bit field never overflows.
    EXPECT_EQ(commit_whole("70000", 1, 0, 32767), 32767);
    // The lower bound clamps as the upper one does. -70000 lands on -32768 rather than wrapping in
    // a 16-bit value.
    EXPECT_EQ(commit_whole("-70000", 1, -32768, 32767), -32768);
}

// A text with any non-hex character is refused whole: "1G" keeps the stored 5 and is not read as
// 1. A sign and a "0x" prefix are refused too. Twenty F's, far past 64 bits, still clamp to 511.
// Surrounding spaces are trimmed, so " a " gives 10.
TEST(number_entry, hexadecimal_commits_take_either_case_and_clamp)
{
    struct row {
        const char* text;
        std::int64_t expected;
    };
    // Bounds 1..511 (PN9), stored 5.
    const row rows[] = {
        {"FFF", 511}, {"0", 1},   {"1G", 5},
        {"1ff", 511}, {"1F", 31}, {"", 5},
        {"-1", 5},    {"0x1", 5}, {"FFFFFFFFFFFFFFFFFFFF", 511},
        {" a ", 10},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(commit_hexadecimal(r.text, 5, 1, 511), r.expected);
    }
    // A value exactly at the upper bound is kept unchanged.
    EXPECT_EQ(commit_hexadecimal("7fffff", 1, 1, 8388607), 8388607);
}

// "Half up" means toward larger values. So the exact half -10.125 shows "-10.12" while 0.125 shows
// "0.13". A value that rounds to zero never shows a minus sign, whether it is -0.004 or -0.0.
TEST(number_entry, levels_are_shown_rounded_half_up_in_value)
{
    struct row {
        double value;
        const char* shown;
    };
    const row rows[] = {
        {-10.125, "-10.12"}, {-10.135, "-10.13"}, {-0.004, "0.00"}, {-0.006, "-0.01"}, {0.125, "0.13"},
        {-60.0, "-60.00"},   {0.0, "0.00"},       {-0.0, "0.00"},   {96.0, "96.00"},   {-3.0103, "-3.01"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.shown);
        EXPECT_EQ(format_level(r.value), r.shown);
    }
}

TEST(number_entry, hexadecimal_and_spin_texts)
{
    // Hex texts are upper case with no leading zeros. Zero is shown as a single "0".
    EXPECT_EQ(format_hexadecimal(511), "1FF");
    EXPECT_EQ(format_hexadecimal(0), "0");
    EXPECT_EQ(format_hexadecimal(8388607), "7FFFFF");
    // A spin step keeps the stored fraction.
    EXPECT_EQ(spin_level_text(-11, -10.25), "-11.25");
    EXPECT_EQ(spin_level_text(-9, -10.25), "-9.25");
    EXPECT_EQ(spin_level_text(-1, -0.25), "-1.25");
    EXPECT_EQ(spin_level_text(-5, -5.0), "-5");
    // whole_part truncates toward zero. So -0.25 gives 0, not -1.
    EXPECT_EQ(whole_part(-10.25), -10);
    EXPECT_EQ(whole_part(-0.25), 0);
}

TEST(number_entry, numbers_do_not_follow_a_decimal_comma_locale)
{
    // A null locale argument only queries the current locale.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The query result is copied into a string because the next setlocale call may overwrite the
    // text it points to.
    const std::string saved = previous ? previous : "C";
    // A failed setlocale leaves the locale unchanged, so skipping here needs no restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no decimal-comma locale installed";
    EXPECT_EQ(commit_decimal("-10.5", 0.0, -60.0, 0.0), -10.5);
    // Under a decimal-comma locale the comma text is still refused, so the stored -1.0 remains.
    EXPECT_EQ(commit_decimal("-10,5", -1.0, -60.0, 0.0), -1.0);
    EXPECT_EQ(format_level(-10.125), "-10.12");
    EXPECT_EQ(spin_level_text(-11, -10.25), "-11.25");
    // Restoring runs even after failed expectations, since EXPECT_* does not leave the test.
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace app
