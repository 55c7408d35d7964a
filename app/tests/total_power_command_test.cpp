// "Adjust Total Power" pressed on each link's channel-table page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "link_pages_fixture.h"

namespace app {
namespace {

using kind = ui::scripted_platform::kind;

class total_power_command_test : public test::link_pages_fixture {
protected:
    // Downlink rows switched on at the given powers, as the channel-group commands leave them.
    void set_active_downlink(const std::vector<std::pair<int16_t, double>>& rows)
    {
        // The helper clears every slot to -1 and switches every row off, then gives slot i to
        // rows[i]. For example, {{0,0.0},{28,-60.0}} sets channel_index to 0, 28, -1, and so on,
        // with total_multiples 2. The row numbers must be valid and must fit in channel_index.
        dl_section_rec& d = state_.settings_rec.downlink;
        std::fill(std::begin(d.channel_index), std::end(d.channel_index), int16_t{-1});
        for (auto& row : d.channel) row.stat = settings::state_off;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            d.channel_index[i] = rows[i].first;
            d.channel[rows[i].first].stat = settings::state_on;
            d.channel[rows[i].first].power = rows[i].second;
        }
        d.total_multiples = static_cast<int16_t>(rows.size());
    }

    // Link 0 is the downlink and link 1 the uplink, as in the tests below.
    void press(int link) { QTest::mouseClick(form_->Adjust_Total_Power[link], Qt::LeftButton); }
};

// The four rows at 0 dB and one at -60 dB give a linear sum of 4 + 10^-6, and 10·log10 of that is
// about 6.0206 dB. That amount is taken off each active row, so 0 becomes -6.0206 and -60 becomes
// -66.0206.
TEST_F(total_power_command_test, downlink_press_shifts_only_the_active_downlink_rows)
{
    show_page(0, 1);
    set_active_downlink({{0, 0.0}, {25, 0.0}, {26, 0.0}, {27, 0.0}, {28, -60.0}});
    state_.settings_rec.downlink.channel_type[settings::dl_type_dpch - 1] = {settings::state_on, 4};
    // Row 30 is not in channel_index, so its -12 dB must survive the press.
    state_.settings_rec.downlink.channel[30].power = -12.0;  // OFF
    // This copy of the uplink proves that a downlink press leaves every uplink power as it was.
    const ul_section_rec uplink = state_.settings_rec.uplink;
    press(0);
    const dl_section_rec& d = state_.settings_rec.downlink;
    for (int row : {0, 25, 26, 27}) {
        SCOPED_TRACE(row);
        EXPECT_NEAR(d.channel[row].power, -6.0206, 5e-5);
        // The text box shows two decimals, while the spin holds the rounded whole number.
        EXPECT_EQ(form_->CH_POWER_DL[row]->Text(), "-6.02");
        EXPECT_EQ(form_->CH_POWER_UD_DL[row]->Value(), -6);
    }
    EXPECT_NEAR(d.channel[28].power, -66.0206, 5e-5) << "kept below the editors' range";
    EXPECT_EQ(form_->CH_POWER_DL[28]->Text(), "-66.02");
    EXPECT_EQ(form_->CH_POWER_UD_DL[28]->Value(), -60) << "the spin shows its nearest bound";
    EXPECT_EQ(d.channel[30].power, -12.0);
    for (int row = 0; row < settings::ul_row_count; ++row) {
        EXPECT_EQ(state_.settings_rec.uplink.channel[row].power, uplink.channel[row].power);
    }
    EXPECT_TRUE(platform_.shown.empty());
}

TEST_F(total_power_command_test, a_redraw_keeps_powers_below_the_editors_range)
{
    show_page(0, 1);
    set_active_downlink({{0, 0.0}, {25, 0.0}, {26, 0.0}, {27, 0.0}, {28, -60.0}});
    state_.settings_rec.downlink.channel_type[settings::dl_type_dpch - 1] = {settings::state_on, 4};
    // The table is drawn once before the press, so the later redraw is compared with a table that
    // was already on screen.
    form_->Display_All_Rows(0);
    press(0);
    // A loaded file may hold such a power too, on a row whose spin shows another value.
    state_.settings_rec.downlink.channel[27].power = -70.5;
    // A whole-table redraw, as loading a file or applying a test model does, shows the record and changes nothing.
    form_->Display_All_Rows(0);
    const dl_section_rec& d = state_.settings_rec.downlink;
    EXPECT_NEAR(d.channel[28].power, -66.0206, 5e-5);
    EXPECT_EQ(form_->CH_POWER_DL[28]->Text(), "-66.02");
    EXPECT_EQ(d.channel[27].power, -70.5);
    EXPECT_EQ(form_->CH_POWER_DL[27]->Text(), "-70.50");
    EXPECT_EQ(form_->CH_POWER_UD_DL[27]->Value(), -60) << "the spin shows its nearest bound";
}

// The four active rows at 0 dB sum to 4 linear, which gives the same -6.0206 dB. Rows 5 to 7 are
// not in channel_index, yet they are expected to take the first DPDCH's power as well.
TEST_F(total_power_command_test, uplink_press_gives_every_dpdch_the_first_ones_power)
{
    show_page(1, 1);
    ul_section_rec& u = state_.settings_rec.uplink;
    std::fill(std::begin(u.channel_index), std::end(u.channel_index), int16_t{-1});
    const int16_t active[] = {0, 2, 3, 4};  // DPCCH and DPDCH1 to DPDCH3
    for (int i = 0; i < 4; ++i) u.channel_index[i] = active[i];
    for (auto& row : u.channel) row.power = 0.0;
    u.total_multiples = 4;
    // This is saved to show that an uplink press leaves the downlink untouched.
    const double downlink_power = state_.settings_rec.downlink.channel[0].power;
    press(1);
    for (int row : {0, 2, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(row);
        EXPECT_NEAR(u.channel[row].power, -6.0206, 5e-5);
        EXPECT_EQ(form_->CH_POWER_UL[row]->Text(), "-6.02");
    }
    EXPECT_EQ(form_->CH_POWER_UL_UD[0]->Value(), -6);
    EXPECT_EQ(form_->CH_POWER_UL_UD[2]->Value(), -6);
    EXPECT_EQ(u.channel[1].power, 0.0) << "the HS-DPCCH is OFF";
    EXPECT_EQ(state_.settings_rec.downlink.channel[0].power, downlink_power);
}

// No offset follows in three cases: an empty sum of 0, -5000 dB, whose linear value of 10^-500 is
// below the smallest double and becomes 0, and a NaN power, which brings exactly one OK/Cancel
// box, answered OK.
TEST_F(total_power_command_test, without_an_offset_the_powers_stay_and_only_the_log_guard_may_ask)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::vector<std::pair<int16_t, double>> rows;
        std::size_t guard_boxes;
    } cases[] = {
        {"no active downlink row", {}, 0},
        {"powers whose sum underflows to 0", {{0, -5000.0}}, 0},
        {"a power that is not a number", {{0, 0.0}, {25, nan}}, 1},
    };
    show_page(0, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This clears shown per case so that each case counts only its own boxes.
        platform_.shown.clear();
        set_active_downlink(c.rows);
        const dl_section_rec before = state_.settings_rec.downlink;
        // The reply is queued before the press because the box appears during the click.
        if (c.guard_boxes > 0) platform_.answer_message(ui::message_answer::ok);
        press(0);
        for (int row = 0; row < settings::dl_row_count; ++row) {
            const double was = before.channel[row].power;
            const double now = state_.settings_rec.downlink.channel[row].power;
            // NaN never compares equal to itself, so a row that held NaN passes only if it still
            // holds NaN.
            EXPECT_TRUE(now == was || (std::isnan(now) && std::isnan(was))) << "row " << row;
        }
        EXPECT_EQ(platform_.shown.size(), c.guard_boxes);
        EXPECT_EQ(platform_.shown_of(kind::ok_cancel_message).size(), c.guard_boxes);
    }
}

}  // namespace
}  // namespace app

TORVEX_GUI_TEST_MAIN()
