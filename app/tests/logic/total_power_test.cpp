// "Adjust Total Power": the active channels' powers move together to a total of 0 dB.
#include "logic/total_power.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "message_box.h"

namespace app {
namespace {

// Records the guard of Log10 and answers OK.
struct recording_box : settings::message_box {
    // Counts how often the Log10 guard asked for confirmation.
    int asked = 0;
    void critical(const std::string&, const std::string&) override {}
    settings::box_button ok_cancel(const std::string&) override
    {
        ++asked;
        // Answering OK lets the guarded path run on past the question.
        return settings::box_button::ok;
    }
    void end_program() override {}
};

class total_power : public ::testing::Test {
protected:
    // The box is installed before each test and removed after it, so the guard never reaches a box
    // that has gone away.
    void SetUp() override { settings::set_message_box(&box); }
    void TearDown() override { settings::set_message_box(nullptr); }

    // Downlink rows at the given powers, listed in channel_index; every other row at -20 dB.
    dl_section_rec downlink(const std::vector<std::pair<int16_t, double>>& rows)
    {
        dl_section_rec d{};
        // All rows start at -20 dB, so an unlisted row that changes is easy to spot.
        for (auto& row : d.channel) row.power = -20.0;
        std::fill(std::begin(d.channel_index), std::end(d.channel_index), int16_t{-1});
        for (std::size_t i = 0; i < rows.size(); ++i) {
            d.channel_index[i] = rows[i].first;
            d.channel[rows[i].first].power = rows[i].second;
        }
        d.total_multiples = static_cast<int16_t>(rows.size());
        return d;
    }

    recording_box box;
};

// Powers are summed in linear terms and each one is shifted by minus ten times log10 of the sum.
// Two rows at 0 dB sum to 2, giving -3.0103 each. 0 and -10 dB sum to 1.1, a shift of -0.4139.
// Four at 0 dB and one at -60 dB sum to about 4.000001, a shift of -6.0206.
TEST_F(total_power, active_downlink_powers_move_to_a_zero_db_total)
{
    const struct {
        const char* name;
        std::vector<std::pair<int16_t, double>> rows;
        std::vector<double> expected;
    } cases[] = {
        {"one channel", {{3, -17.25}}, {0.0}},
        {"two at 0 dB", {{0, 0.0}, {25, 0.0}}, {-3.0103, -3.0103}},
        {"0 and -10 dB", {{0, 0.0}, {1, -10.0}}, {-0.4139, -10.4139}},
        {"four at 0 and one at -60 dB",
         {{0, 0.0}, {25, 0.0}, {26, 0.0}, {27, 0.0}, {28, -60.0}},
         {-6.0206, -6.0206, -6.0206, -6.0206, -66.0206}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dl_section_rec d = downlink(c.rows);
        // A non-empty result lists the rows that were shifted.
        ASSERT_FALSE(adjust_total_power(d).empty());
        double total = 0.0;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const double p = d.channel[c.rows[i].first].power;
            EXPECT_NEAR(p, c.expected[i], 5e-5);
            // After the shift the linear powers must add up to 1, that is, 0 dB.
            total += std::pow(10.0, p / 10.0);
        }
        EXPECT_NEAR(total, 1.0, 1e-12);
        EXPECT_EQ(d.channel[152].power, -20.0) << "an inactive row keeps its power";
        // A second press changes nothing beyond rounding.
        const double first = d.channel[c.rows[0].first].power;
        ASSERT_FALSE(adjust_total_power(d).empty());
        // The sum is already 1, so the second shift is zero to within rounding.
        EXPECT_NEAR(d.channel[c.rows[0].first].power, first, 1e-12);
    }
    EXPECT_EQ(box.asked, 0);
}

// Four listed rows at 0 dB give a shift of -6.0206. Rows 5 to 7 are not listed yet take the first
// DPDCH's new power. The return value still names only the listed rows. Row 1 is unlisted and
// keeps -5 dB.
TEST_F(total_power, uplink_dpdch_rows_after_the_first_take_its_power)
{
    ul_section_rec u{};
    std::fill(std::begin(u.channel_index), std::end(u.channel_index), int16_t{-1});
    const int16_t active[] = {0, 2, 3, 4};  // DPCCH and DPDCH1 to DPDCH3
    for (int i = 0; i < 4; ++i) u.channel_index[i] = active[i];
    for (auto& row : u.channel) row.power = 0.0;
    u.channel[1].power = -5.0;  // HS-DPCCH, OFF
    u.total_multiples = 4;
    EXPECT_EQ(adjust_total_power(u), (std::vector<int>{0, 2, 3, 4})) << "the shifted rows, in list order";
    for (int row : {0, 2, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(row);
        EXPECT_NEAR(u.channel[row].power, -6.0206, 5e-5);
    }
    EXPECT_EQ(u.channel[1].power, -5.0);
}

// In every case the call returns an empty list and leaves every row's power as it was. Powers near
// -4000 dB underflow to a linear sum of zero, which is refused without the guard. A NaN or an
// infinity reaches the guard once, and even with OK answered nothing changes.
TEST_F(total_power, without_an_offset_nothing_changes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        std::vector<std::pair<int16_t, double>> rows;
        int guard_asks;
    } cases[] = {
        {"no active row", {}, 0},
        {"powers that underflow to a zero sum", {{0, -4000.0}, {1, -5000.0}}, 0},
        {"a power that is not a number", {{0, 0.0}, {1, nan}}, 1},
        {"an infinite sum", {{0, 4000.0}}, 1},
        {"an infinite power", {{0, inf}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box.asked = 0;
        dl_section_rec d = downlink(c.rows);
        const dl_section_rec before = d;
        EXPECT_TRUE(adjust_total_power(d).empty());
        for (int row = 0; row < 153; ++row) {
            const double was = before.channel[row].power;
            const double now = d.channel[row].power;
            // NaN never equals itself, so a row holding NaN is compared with isnan instead.
            EXPECT_TRUE(now == was || (std::isnan(now) && std::isnan(was))) << "row " << row;
        }
        EXPECT_EQ(box.asked, c.guard_asks);
    }
}

TEST_F(total_power, listed_rows_outside_the_table_are_passed_over)
{
    dl_section_rec d = downlink({{0, 0.0}, {1, 0.0}});
    // Place 1 now names row 400 and place 2 names row -3, both outside the table. Both are
    // skipped, so only row 0 counts, and as a single channel it stays at 0 dB.
    d.channel_index[1] = 400;
    d.channel_index[2] = -3;
    d.total_multiples = 3;
    EXPECT_EQ(adjust_total_power(d), std::vector<int>{0});
    EXPECT_NEAR(d.channel[0].power, 0.0, 1e-12);
    // The list has 0 at place 0, then 400 and -3, then -1 entries, so row 0 is again the only row
    // in the table.
    d.total_multiples = 32767;  // beyond the list: only the list's places are read
    EXPECT_FALSE(adjust_total_power(d).empty());
    d.total_multiples = -1;
    // A negative total reads no entry, so nothing is shifted.
    EXPECT_TRUE(adjust_total_power(d).empty());
}

}  // namespace
}  // namespace app
