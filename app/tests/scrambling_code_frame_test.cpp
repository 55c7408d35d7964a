// The scrambling-code boxes of both links driven through the real controls: every commit stores the number and
// shows it in every box of its link.
#include <gtest/gtest.h>

#include <string>

#include "link_pages_fixture.h"

namespace app {
namespace {

// Fixture over the link pages that reads the stored scrambling numbers and the text of every
// scrambling box of both links, so each step can check the record and the display together.
class scrambling_code_frame_test : public test::link_pages_fixture {
protected:
    // References into the program state, so a test can read the stored number and, as in the show
    // test, set it directly.
    int32_t& downlink_no() { return state_.settings_rec.downlink.scrambling_no; }
    int32_t& uplink_no() { return state_.settings_rec.uplink.scrambling_no; }

    // HEX, DEC( X 16 ), OFFSET and DEC( = HEX ) as shown.
    std::string downlink_boxes() const
    {
        return form_->DL_Scrambling_Code_HEX_Text->Text() + " " + form_->DL_Scrambling_Code_DEC16_Text[0]->Text() +
               " " + form_->DL_Scrambling_Code_DEC16_Text[1]->Text() + " " + form_->DL_Scrambling_Code_DEC_Text->Text();
    }
    // The uplink has only two boxes, hexadecimal and decimal, joined by a space.
    std::string uplink_boxes() const { return form_->SC_UL[0]->Text() + " " + form_->SC_UL[1]->Text(); }

    // Any name other than hex, quotient or offset selects the decimal box, so a misspelt row name
    // silently drives the DEC box.
    ui::text_box* downlink_box(const std::string& name) const
    {
        if (name == "hex") return form_->DL_Scrambling_Code_HEX_Text;
        if (name == "quotient") return form_->DL_Scrambling_Code_DEC16_Text[0];
        if (name == "offset") return form_->DL_Scrambling_Code_DEC16_Text[1];
        return form_->DL_Scrambling_Code_DEC_Text;
    }
};

TEST_F(scrambling_code_frame_test, downlink_entries_store_a_number_within_3fffe_and_show_it_in_every_box)
{
    show_page(0, 1);
    // Kept so the end of the test can check that downlink entries never reach the uplink.
    const int32_t uplink_before = uplink_no();
    const struct {
        const char* box;
        const char* typed;  // typed over the box's text; boxes take at most their length
        bool enter;
        int32_t stored;
        const char* shown;  // HEX QUOTIENT OFFSET DEC
    } rows[] = {
        {"hex", "3FFFF", true, 262'142, "3FFFE 16383 14 262142"},
        {"hex", "1f", false, 31, "1F 1 15 31"},
        {"hex", "G1", true, 31, "1F 1 15 31"},
        {"hex", "", false, 31, "1F 1 15 31"},
        {"hex", "3FFFFF", false, 262'142, "3FFFE 16383 14 262142"},  // cut to five characters
        {"dec", "-5", true, 0, "0 0 0 0"},
        {"dec", "262143", false, 262'142, "3FFFE 16383 14 262142"},
        {"dec", "2621430", true, 262'142, "3FFFE 16383 14 262142"},  // cut to six characters
        {"dec", "12.5", false, 12, "C 0 12 12"},
        {"dec", "x", true, 12, "C 0 12 12"},
        {"quotient", "100", true, 1612, "64C 100 12 1612"},
        {"offset", "20", false, 1615, "64F 100 15 1615"},
        {"quotient", "16383", true, 262'142, "3FFFE 16383 14 262142"},  // the offset 15 becomes 14
        {"offset", "15", false, 262'142, "3FFFE 16383 14 262142"},
        {"offset", "3", true, 262'131, "3FFF3 16383 3 262131"},
        {"quotient", "abc", false, 262'131, "3FFF3 16383 3 262131"},
        {"offset", "-1", true, 262'128, "3FFF0 16383 0 262128"},
    };
    // Rows run in order and each starts from the number the previous row left; invalid or empty
    // text keeps it, as with G1 after 1F leaving 31.
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.box) + " '" + r.typed + (r.enter ? "' Enter" : "' leave"));
        ui::text_box* box = downlink_box(r.box);
        // Enter and leaving the box both commit, so each row exercises one of the two paths.
        r.enter ? type_and_enter(box, r.typed) : type_and_leave(box, r.typed);
        // Quotient and offset are the number divided by 16 and its remainder: 262142 is 16383
        // times 16 plus 14, shown in hex as 3FFFE.
        EXPECT_EQ(downlink_no(), r.stored);
        EXPECT_EQ(downlink_boxes(), r.shown);
    }
    EXPECT_EQ(uplink_no(), uplink_before);
    EXPECT_EQ(uplink_boxes(), "0 0");
}

TEST_F(scrambling_code_frame_test, downlink_spins_step_the_number_in_their_own_form)
{
    show_page(0, 1);
    // A commit moves the hexadecimal spin to the number, so that its step starts from what is shown.
    type_and_leave(form_->DL_Scrambling_Code_HEX_Text, "100");
    // 100 hex is 256, so one step up gives 257, shown as quotient 16 and offset 1.
    step_up(form_->DL_Scrambling_Code_UpDown[0]);
    EXPECT_EQ(downlink_no(), 257);
    EXPECT_EQ(downlink_boxes(), "101 16 1 257");
    // A quotient step adds 16: 257 becomes 273.
    step_up(form_->DL_Scrambling_Code_UpDown[1]);  // the quotient
    EXPECT_EQ(downlink_no(), 273);
    EXPECT_EQ(downlink_boxes(), "111 17 1 273");
    step_down(form_->DL_Scrambling_Code_UpDown[2]);  // the offset
    EXPECT_EQ(downlink_no(), 272);
    step_down(form_->DL_Scrambling_Code_UpDown[2]);  // at 0 it stops
    EXPECT_EQ(downlink_no(), 272);
    step_up(form_->DL_Scrambling_Code_UpDown[3]);  // the decimal number
    EXPECT_EQ(downlink_no(), 273);
    EXPECT_EQ(downlink_boxes(), "111 17 1 273");
    // The hex spin steps from 273, set by the decimal spin, down to 272, so every spin follows the
    // number rather than its own last value.
    step_down(form_->DL_Scrambling_Code_UpDown[0]);
    EXPECT_EQ(downlink_boxes(), "110 17 0 272");

    // A commit at the top of the range checks that the spins clamp there instead of passing
    // 262142.
    type_and_enter(form_->DL_Scrambling_Code_DEC_Text, "262142");
    step_up(form_->DL_Scrambling_Code_UpDown[0]);
    EXPECT_EQ(downlink_no(), 262'142) << "the spin stops at the top";
    step_up(form_->DL_Scrambling_Code_UpDown[2]);
    EXPECT_EQ(downlink_no(), 262'142) << "the offset 15 at the last quotient comes back as 14";
    EXPECT_EQ(downlink_boxes(), "3FFFE 16383 14 262142");
}

// The uplink number is clamped to 0 through FFFFFF (16777215); a negative hex entry keeps the
// number, while a negative decimal one stores 0.
TEST_F(scrambling_code_frame_test, uplink_entries_and_spins_keep_a_24_bit_number)
{
    show_page(1, 1);
    const int32_t downlink_before = downlink_no();
    const struct {
        int box;  // 0 hexadecimal, 1 decimal
        const char* typed;
        bool enter;
        int32_t stored;
        const char* shown;
    } rows[] = {
        {1, "99999999", true, 16'777'215, "FFFFFF 16777215"},
        {0, "ff", false, 255, "FF 255"},
        {0, "FFFFFFF", true, 16'777'215, "FFFFFF 16777215"},  // cut to six characters
        {0, "-1", false, 16'777'215, "FFFFFF 16777215"},
        {1, "-1", true, 0, "0 0"},
        {1, "2.5", false, 2, "2 2"},
        {1, "abc", true, 2, "2 2"},
        {0, "", false, 2, "2 2"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.box) + " '" + r.typed + (r.enter ? "' Enter" : "' leave"));
        r.enter ? type_and_enter(form_->SC_UL[r.box], r.typed) : type_and_leave(form_->SC_UL[r.box], r.typed);
        EXPECT_EQ(uplink_no(), r.stored);
        EXPECT_EQ(uplink_boxes(), r.shown);
    }
    // 4095 is FFF, so one step up carries the hex display to 1000.
    type_and_enter(form_->SC_UL[1], "4095");
    step_up(form_->UL_Scrambling_Code_UpDown[0]);
    EXPECT_EQ(uplink_boxes(), "1000 4096");
    step_up(form_->UL_Scrambling_Code_UpDown[1]);
    EXPECT_EQ(uplink_boxes(), "1001 4097");
    EXPECT_EQ(uplink_no(), 4097);
    EXPECT_EQ(downlink_no(), downlink_before);
    // The downlink boxes show 0 throughout, proving the uplink commits never touched them.
    EXPECT_EQ(downlink_boxes(), "0 0 0 0");
}

// The show procedures only write text: the stored numbers stay at 7 and 0 after both calls.
TEST_F(scrambling_code_frame_test, show_procedures_write_every_box_and_store_nothing)
{
    downlink_no() = 7;
    form_->Show_DL_Scrambling_Code(262'142);
    EXPECT_EQ(downlink_boxes(), "3FFFE 16383 14 262142");
    // 0xABCDEF is 11259375 in decimal, which the uplink's decimal box shows.
    form_->Show_UL_Scrambling_Code(0xABCDEF);
    EXPECT_EQ(uplink_boxes(), "ABCDEF 11259375");
    EXPECT_EQ(downlink_no(), 7);
    EXPECT_EQ(uplink_no(), 0);
}

}  // namespace
}  // namespace app

TORVEX_GUI_TEST_MAIN()
