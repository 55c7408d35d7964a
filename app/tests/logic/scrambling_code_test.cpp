// The scrambling-code boxes' rules: display forms and the commits of each kind of box.
#include "logic/scrambling_code.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

TEST(scrambling_code, downlink_forms_split_the_number_by_sixteen)
{
    const struct {
        int32_t code;
        const char *hex, *quotient, *offset, *dec;
    } rows[] = {
        {0, "0", "0", "0", "0"},
        {31, "1F", "1", "15", "31"},
        {262'142, "3FFFE", "16383", "14", "262142"},
        {1615, "64F", "100", "15", "1615"},
        {-1, "-1", "-1", "15", "-1"},  // only a settings file holds one: the boxes still give it back
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        const dl_scrambling_forms f = dl_scrambling_forms_of(r.code);
        EXPECT_EQ(f.hex, r.hex);
        EXPECT_EQ(f.quotient, r.quotient);
        EXPECT_EQ(f.offset, r.offset);
        EXPECT_EQ(f.dec, r.dec);
    }
    EXPECT_EQ(ul_scrambling_forms_of(16'777'215).hex, "FFFFFF");
    EXPECT_EQ(ul_scrambling_forms_of(16'777'215).dec, "16777215");
}

TEST(scrambling_code, decimal_and_hexadecimal_commits_clamp_to_the_link_range)
{
    const struct {
        const char* text;
        bool hex;
        int32_t max, stored, expected;
    } rows[] = {
        {"3FFFF", true, dl_scrambling_max, 5, 262'142},
        {"1f", true, dl_scrambling_max, 5, 31},
        {"G1", true, dl_scrambling_max, 5, 5},
        {"", true, dl_scrambling_max, 5, 5},
        {"-1", true, dl_scrambling_max, 5, 5},
        {"FFFFFFFFFFFFFFFFFFFF", true, dl_scrambling_max, 5, 262'142},
        {"-5", false, dl_scrambling_max, 5, 0},
        {"262143", false, dl_scrambling_max, 5, 262'142},
        {"12.5", false, dl_scrambling_max, 5, 12},
        {"1e30", false, dl_scrambling_max, 5, 262'142},
        {"abc", false, dl_scrambling_max, 5, 5},
        {"99999999", false, ul_scrambling_max, 5, 16'777'215},
        {"ff", true, ul_scrambling_max, 5, 255},
        {"1000000", true, ul_scrambling_max, 5, 16'777'215},
        // A stored number out of range (from a settings file) comes back within the range.
        {"abc", false, dl_scrambling_max, 300'000, 262'142},
        {"zz", true, ul_scrambling_max, -4, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.text) + (r.hex ? " hex" : " dec"));
        const int32_t got = r.hex ? commit_scrambling_hexadecimal(r.text, r.stored, r.max)
                                  : commit_scrambling_decimal(r.text, r.stored, r.max);
        EXPECT_EQ(got, r.expected);
    }
}

TEST(scrambling_code, quotient_and_offset_never_pass_262142)
{
    const struct {
        int box;
        const char *quotient, *offset;
        int32_t stored, expected;
    } rows[] = {
        {1, "100", "20", 0, 1615},       // the offset is clamped to 15
        {1, "16383", "15", 0, 262'142},  // offset limit 14 at the last quotient
        {0, "16383", "15", 0, 262'142},  // also when the quotient is committed
        {0, "99999", "3", 0, 262'131},   // quotient clamped to 16,383
        {0, "-2", "3", 0, 3},
        {0, "12.5", "0", 0, 192},     // halves to even
        {0, "abc", "3", 1615, 1615},  // the committed box holds no number: the stored number stays
        {1, "100", "", 1615, 1615},
        {0, "7", "x", 1615, 7 * 16 + 15},   // the other box without a number gives the stored offset
        {1, "x", "4", 1615, 100 * 16 + 4},  // or the stored quotient
        {0, "abc", "", 300'000, 262'142},   // a stored number out of range comes back within it
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string("box ") + std::to_string(r.box) + ": " + r.quotient + " / " + r.offset);
        EXPECT_EQ(commit_dl_quotient_offset(r.box, r.quotient, r.offset, r.stored), r.expected);
    }
}

}  // namespace
}  // namespace app
