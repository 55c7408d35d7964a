// The "General Settings" pages of both links driven through the real controls: signal length, filter, oversampling,
// I/Q inversion, frequency offset, the sample labels, the markers and Auto Setup.
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <cstring>
#include <string>

#include "link_pages_fixture.h"
#include "settings_defaults.h"

namespace app {
namespace {

// Link 0 is the downlink and link 1 the uplink, as the record accessors below choose. Each
// accessor reads the live settings record, so every value is current at the moment of the check.
class general_page_test : public test::link_pages_fixture {
protected:
    // Returns a reference so that the display tests can write codes straight into the record
    // before redrawing a page.
    link_general_rec& general(int link) { return state_.settings_rec.general[link]; }
    int32_t data_num(int link) const
    {
        return link == 0 ? state_.settings_rec.downlink.data_num : state_.settings_rec.uplink.data_num;
    }
    double sample_rate(int link) const
    {
        return link == 0 ? state_.settings_rec.downlink.sample_rate : state_.settings_rec.uplink.sample_rate;
    }
    // Entries 0, 1 and 2 of each group store freq_offset_type 1, 2 and 3, as the frequency test
    // shows.
    ui::option_group& offset_options(int link)
    {
        return link == 0 ? form_->DL_Freq_Ofs_Option : form_->UL_Freq_Ofs_Option;
    }
    // Both pages share one rate label and one size label, and the labels show the link being
    // edited.
    std::string rate_label() const { return form_->Sample_Freq_Label->Caption(); }
    std::string size_label() const { return form_->DataSize_Label->Caption(); }

    // The other link's record and controls must not move while link is edited.
    struct other_link_snapshot {
        // Copied whole and compared byte for byte in expect_unchanged, so a change to any field of
        // the other link's record counts.
        link_general_rec general;
        int32_t data_num;
        double sample_rate;
        std::string filter_length, over_sample, marker1_start;
    };
    other_link_snapshot snapshot(int link)
    {
        return {general(link),
                data_num(link),
                sample_rate(link),
                form_->Filter_Length_Text[link]->Text(),
                form_->Over_Sample_Text[link]->Text(),
                form_->Marker1_Start_Text[link]->Text()};
    }
    // Checks the record, both derived values and three of the link's boxes against a snapshot
    // taken before the other link was edited.
    void expect_unchanged(int link, const other_link_snapshot& before)
    {
        SCOPED_TRACE("the other link");
        EXPECT_EQ(std::memcmp(&general(link), &before.general, sizeof before.general), 0);
        EXPECT_EQ(data_num(link), before.data_num);
        EXPECT_EQ(sample_rate(link), before.sample_rate);
        EXPECT_EQ(form_->Filter_Length_Text[link]->Text(), before.filter_length);
        EXPECT_EQ(form_->Over_Sample_Text[link]->Text(), before.over_sample);
        EXPECT_EQ(form_->Marker1_Start_Text[link]->Text(), before.marker1_start);
    }
};

// The defaults give 25 × 38,400 × 1 frame = 960,000 samples, and 25 × 3.84 MHz = 96.00 MHz.
TEST_F(general_page_test, start_up_shows_the_defaults_on_both_pages)
{
    for (int link = 0; link < link_count; ++link) {
        SCOPED_TRACE(link);
        EXPECT_EQ(form_->Signal_Length_Combo[link]->Text(), "1 Frame");
        EXPECT_EQ(form_->Filter_Type_Combo[link]->Text(), "Root Nyquist (Roll Off 0.22)");
        EXPECT_EQ(form_->IQ_Inverse_Combo[link]->Text(), "OFF");
        EXPECT_EQ(form_->Marker1_Combo[link]->Text(), "OFF");
        EXPECT_EQ(form_->Marker2_Combo[link]->Text(), "OFF");
        EXPECT_EQ(form_->Filter_Length_Text[link]->Text(), "51");
        EXPECT_EQ(form_->Over_Sample_Text[link]->Text(), "25");
        EXPECT_TRUE(offset_options(link)[0]->Value());
        for (ui::text_box* box : {form_->Frequency_Error_Text[link], form_->IF_Conversion_Text[link]}) {
            EXPECT_EQ(box->Text(), "0.00");
            EXPECT_FALSE(box->Enabled());
        }
        for (ui::text_box* box : {form_->Marker1_Start_Text[link], form_->Marker1_High_Text[link],
                                  form_->Marker2_Start_Text[link], form_->Marker2_High_Text[link]}) {
            EXPECT_EQ(box->Text(), "0");
            EXPECT_FALSE(box->Enabled());
        }
        for (ui::spin_button* spin : {form_->Marker1_Start_UpDown[link], form_->Marker1_High_UpDown[link],
                                      form_->Marker2_Start_UpDown[link], form_->Marker2_High_UpDown[link]}) {
            // Every marker spin's maximum equals the signal's sample count, 960,000 at start-up.
            EXPECT_EQ(spin->Max(), 960'000);
            EXPECT_EQ(spin->Min(), 0);
        }
        EXPECT_EQ(form_->Oversample_UpDown[link]->Max(), 50);
        EXPECT_EQ(form_->Filter_Length_UpDown[link]->Max(), 100);
        EXPECT_EQ(form_->Filter_Length_UpDown[link]->Min(), 5);
        // The code is the list index plus one: code 2 is entry 1, "Root Nyquist (Roll Off 0.22)".
        EXPECT_EQ(general(link).filter_type, 2);
        EXPECT_EQ(data_num(link), 960'000);
    }
    EXPECT_EQ(rate_label(), "96.00MHz");
    EXPECT_EQ(size_label(), "960,000Points");
}

// Rows run in order, and a row whose text is no number keeps the value left by the row before it.
// Halves round to even: 6.5 gives 6, 7.5 gives 8 and 24.5 gives 24. Filter length is clamped to
// 5..100 and oversampling to 4..50, so "3" gives 4 for oversampling, and "1e" is refused and keeps
// 10.
TEST_F(general_page_test, filter_length_and_oversampling_entries_are_rounded_and_clamped)
{
    const struct {
        const char* box;
        const char* typed;
        bool enter;
        int16_t stored;
        const char* shown;
    } rows[] = {
        {"filter", "abc", false, 51, "51"},  {"filter", "", true, 51, "51"},    {"filter", "3", false, 5, "5"},
        {"filter", "999", true, 100, "100"}, {"filter", "6.5", false, 6, "6"},  {"filter", "7.5", true, 8, "8"},
        {"filter", "-1", false, 5, "5"},     {"over", "3", false, 4, "4"},      {"over", "60", true, 50, "50"},
        {"over", "-9", false, 4, "4"},       {"over", "ab", true, 4, "4"},      {"over", "10", true, 10, "10"},
        {"over", "1e", false, 10, "10"},     {"over", "24.5", false, 24, "24"},
    };
    // Each link is edited on its own page while a snapshot of the other link checks that nothing
    // spills over.
    for (int link = 0; link < link_count; ++link) {
        show_page(link, 0);
        const auto other = snapshot(1 - link);
        for (const auto& r : rows) {
            SCOPED_TRACE(std::to_string(link) + " " + r.box + " '" + r.typed + (r.enter ? "' Enter" : "' leave"));
            const bool filter = std::strcmp(r.box, "filter") == 0;
            ui::text_box* box = filter ? form_->Filter_Length_Text[link] : form_->Over_Sample_Text[link];
            // For these boxes, Enter and leaving the box commit the value in the same way.
            r.enter ? type_and_enter(box, r.typed) : type_and_leave(box, r.typed);
            EXPECT_EQ(box->Text(), r.shown);
            EXPECT_EQ(filter ? general(link).filter_len : general(link).over_sample, r.stored);
        }
        expect_unchanged(1 - link, other);
    }
}

TEST_F(general_page_test, spins_step_from_the_box_and_stop_at_their_limits)
{
    // "7.5" rounds to 8, and the step adds one to that, giving 9. The spin steps from the box's
    // value, not from a position of its own.
    show_page(0, 0);
    type_and_leave(form_->Filter_Length_Text[0], "7.5");
    step_up(form_->Filter_Length_UpDown[0]);
    EXPECT_EQ(form_->Filter_Length_Text[0]->Text(), "9");
    EXPECT_EQ(general(0).filter_len, 9);
    // 49 plus one step gives 50. A second step stays at the maximum, and the rate becomes 50 ×
    // 3.84 MHz = 192.00 MHz.
    type_and_enter(form_->Over_Sample_Text[0], "49");
    step_up(form_->Oversample_UpDown[0]);
    EXPECT_EQ(general(0).over_sample, 50);
    step_up(form_->Oversample_UpDown[0]);
    EXPECT_EQ(form_->Over_Sample_Text[0]->Text(), "50");
    EXPECT_EQ(general(0).over_sample, 50);
    EXPECT_EQ(rate_label(), "192.00MHz");
    // A step down stores 49 and derives both the rate and the sample count again, here at one
    // frame.
    step_down(form_->Oversample_UpDown[0]);
    EXPECT_EQ(general(0).over_sample, 49);
    EXPECT_EQ(sample_rate(0), 49 * 3'840'000.0);
    EXPECT_EQ(data_num(0), 49 * 38'400);
}

// Signal-length entry 1 stores code 2, meaning two frames: 10 × 38,400 × 2 = 768,000 points, and
// the rate is 10 × 3.84 MHz = 38.40 MHz.
TEST_F(general_page_test, sample_clock_follows_oversampling_and_signal_length)
{
    for (int link = 0; link < link_count; ++link) {
        SCOPED_TRACE(link);
        show_page(link, 0);
        const auto other = snapshot(1 - link);
        type_and_enter(form_->Over_Sample_Text[link], "10");
        pick(form_->Signal_Length_Combo[link], 1);
        EXPECT_EQ(general(link).signal_length, 2);
        EXPECT_EQ(sample_rate(link), 10 * 3'840'000.0);
        EXPECT_EQ(data_num(link), 10 * 38'400 * 2);
        EXPECT_EQ(rate_label(), "38.40MHz");
        EXPECT_EQ(size_label(), "768,000Points");

        // Entry 3 is four frames: 50 × 38,400 × 4 = 7,680,000 points. The marker spins' maximum
        // follows the new count.
        type_and_leave(form_->Over_Sample_Text[link], "50");
        pick(form_->Signal_Length_Combo[link], 3);
        EXPECT_EQ(size_label(), "7,680,000Points");
        EXPECT_EQ(form_->Marker2_High_UpDown[link]->Max(), 7'680'000);
        // A signal-length change leaves the sample rate as it was.
        const double rate = sample_rate(link);
        // Back to one frame the count is 50 × 38,400 = 1,920,000, while the rate stays that of
        // oversampling 50.
        pick(form_->Signal_Length_Combo[link], 0);
        EXPECT_EQ(sample_rate(link), rate);
        EXPECT_EQ(data_num(link), 50 * 38'400);
        EXPECT_EQ(size_label(), "1,920,000Points");
        expect_unchanged(1 - link, other);
    }
}

// Both lists store the picked index plus one: filter entry 0 stores 1, I/Q entries 0 and 1 store 1
// and 2.
TEST_F(general_page_test, filter_type_and_iq_inversion_store_the_picked_entry)
{
    for (int link = 0; link < link_count; ++link) {
        SCOPED_TRACE(link);
        show_page(link, 0);
        const auto other = snapshot(1 - link);
        pick(form_->Filter_Type_Combo[link], 0);
        EXPECT_EQ(general(link).filter_type, 1);
        pick(form_->IQ_Inverse_Combo[link], 1);
        EXPECT_EQ(general(link).iq_inverse, 2);
        pick(form_->IQ_Inverse_Combo[link], 0);
        EXPECT_EQ(general(link).iq_inverse, 1);
        expect_unchanged(1 - link, other);
    }
}

// Values are clamped to ±96 and keep full precision in the record, while the box shows two
// decimals. For example, 0.125 is stored as is and shown as "0.13", and -0.125 is shown as
// "-0.12". "abc", "" and "-3,5" are refused and keep the previous value. "1e400" overflows and
// clamps to 96.
TEST_F(general_page_test, frequency_boxes_clamp_show_two_decimals_and_keep_the_fraction_on_spin_steps)
{
    const struct {
        const char* typed;
        double stored;
        const char* shown;
    } rows[] = {
        {"100", 96.0, "96.00"},      {"-200", -96.0, "-96.00"},   {"0.125", 0.125, "0.13"},
        {"-0.125", -0.125, "-0.12"}, {"95.999", 95.999, "96.00"}, {"abc", 95.999, "96.00"},
        {"", 95.999, "96.00"},       {"1e400", 96.0, "96.00"},    {"-3,5", 96.0, "96.00"},
    };
    for (int link = 0; link < link_count; ++link) {
        show_page(link, 0);
        const auto other = snapshot(1 - link);
        // Entry 1 selects the frequency-error mode: only its box and spin are enabled, and IF
        // conversion is disabled.
        click_option(offset_options(link)[1]);
        EXPECT_EQ(general(link).freq_offset_type, 2);
        ASSERT_TRUE(form_->Frequency_Error_Text[link]->Enabled());
        EXPECT_TRUE(form_->Frequency_Error_UpDown[link]->Enabled());
        EXPECT_FALSE(form_->IF_Conversion_Text[link]->Enabled());
        EXPECT_FALSE(form_->IF_Conversion_UpDown[link]->Enabled());
        for (const auto& r : rows) {
            SCOPED_TRACE(std::to_string(link) + " '" + r.typed + "'");
            type_and_leave(form_->Frequency_Error_Text[link], r.typed);
            EXPECT_EQ(general(link).freq_error, r.stored);
            EXPECT_EQ(form_->Frequency_Error_Text[link]->Text(), r.shown);
        }
        // Leaving the box does not move the spin; Enter moves it to the whole megahertz, and a step keeps the
        // fraction.
        type_and_leave(form_->Frequency_Error_Text[link], "10.25");
        // The spin still reads 0 because only Enter moves it.
        EXPECT_EQ(form_->Frequency_Error_UpDown[link]->Value(), 0);
        type_and_enter(form_->Frequency_Error_Text[link], "10.25");
        // Enter sets the spin to the whole megahertz, 10, while the record keeps 10.25.
        EXPECT_EQ(form_->Frequency_Error_UpDown[link]->Value(), 10);
        EXPECT_EQ(general(link).freq_error, 10.25);
        // A step adds one to the stored value, 10.25 + 1 = 11.25, so the fraction survives.
        step_up(form_->Frequency_Error_UpDown[link]);
        EXPECT_EQ(general(link).freq_error, 11.25);
        EXPECT_EQ(form_->Frequency_Error_Text[link]->Text(), "11.25");

        // Entry 2 stores code 3 and swaps which pair is enabled. The frequency error stays in the
        // record.
        click_option(offset_options(link)[2]);
        EXPECT_EQ(general(link).freq_offset_type, 3);
        EXPECT_FALSE(form_->Frequency_Error_Text[link]->Enabled());
        EXPECT_FALSE(form_->Frequency_Error_UpDown[link]->Enabled());
        ASSERT_TRUE(form_->IF_Conversion_Text[link]->Enabled());
        EXPECT_EQ(general(link).freq_error, 11.25) << "the other frequency stays";
        // -0.5 sets the spin to 0, the whole part. A step down then gives -0.5 - 1 = -1.5, shown
        // with two decimals.
        type_and_enter(form_->IF_Conversion_Text[link], "-0.5");
        EXPECT_EQ(form_->IF_Conversion_UpDown[link]->Value(), 0);
        step_down(form_->IF_Conversion_UpDown[link]);
        EXPECT_EQ(general(link).if_conversion, -1.5);
        EXPECT_EQ(form_->IF_Conversion_Text[link]->Text(), "-1.50");
        // Two steps up: -1.5 + 2 = 0.5.
        step_up(form_->IF_Conversion_UpDown[link]);
        step_up(form_->IF_Conversion_UpDown[link]);
        EXPECT_EQ(general(link).if_conversion, 0.5);

        // Entry 0 stores code 1, disables both pairs and keeps both values.
        click_option(offset_options(link)[0]);
        EXPECT_EQ(general(link).freq_offset_type, 1);
        EXPECT_FALSE(form_->IF_Conversion_Text[link]->Enabled());
        EXPECT_EQ(general(link).if_conversion, 0.5);
        expect_unchanged(1 - link, other);
    }
}

// Entries are clamped to 0..960,000, the current sample count. Halves round to even (12.5 gives
// 12, 13.5 gives 14), and refused text keeps the previous row's 14.
TEST_F(general_page_test, marker_entries_clamp_to_the_signal_and_follow_the_mode)
{
    const struct {
        const char* typed;
        bool enter;
        int32_t stored;
    } rows[] = {
        {"2000000", false, 960'000}, {"-5", true, 0}, {"12.5", false, 12},        {"13.5", true, 14},
        {"abc", false, 14},          {"", true, 14},  {"960000", false, 960'000},
    };
    for (int link = 0; link < link_count; ++link) {
        show_page(link, 0);
        const auto other = snapshot(1 - link);
        // Entry 1 stores code 2 and entry 2 stores code 3. Any mode other than OFF enables that
        // marker's boxes and spins.
        pick(form_->Marker1_Combo[link], 1);
        EXPECT_EQ(general(link).marker1_sw, 2);
        pick(form_->Marker2_Combo[link], 2);
        EXPECT_EQ(general(link).marker2_sw, 3);
        ASSERT_TRUE(form_->Marker1_Start_Text[link]->Enabled());
        EXPECT_TRUE(form_->Marker2_High_UpDown[link]->Enabled());
        for (const auto& r : rows) {
            SCOPED_TRACE(std::to_string(link) + " '" + r.typed + (r.enter ? "' Enter" : "' leave"));
            auto commit = [&](ui::text_box* box) {
                r.enter ? type_and_enter(box, r.typed) : type_and_leave(box, r.typed);
            };
            commit(form_->Marker1_Start_Text[link]);
            EXPECT_EQ(general(link).marker1_st, r.stored);
            // The box is rewritten with the clamped, rounded integer.
            EXPECT_EQ(form_->Marker1_Start_Text[link]->Text(), std::to_string(r.stored));
            commit(form_->Marker2_High_Text[link]);
            EXPECT_EQ(general(link).marker2_hi, r.stored);
        }
        // Start and width each within the signal are both accepted, even when together they run past it.
        EXPECT_EQ(general(link).marker1_st, 960'000);
        // The width is checked against the signal alone, so 960,000 is accepted next to a start of
        // 960,000.
        type_and_leave(form_->Marker1_High_Text[link], "960000");
        EXPECT_EQ(general(link).marker1_hi, 960'000);

        // The marker 2 width spin stores at once and leaves marker 1 alone.
        type_and_leave(form_->Marker2_High_Text[link], "100");
        // The step adds one to the box's 100, giving 101.
        step_up(form_->Marker2_High_UpDown[link]);
        EXPECT_EQ(general(link).marker2_hi, 101);
        EXPECT_EQ(form_->Marker2_High_Text[link]->Text(), "101");
        EXPECT_EQ(general(link).marker1_hi, 960'000);

        // OFF disables the marker's boxes and spins and keeps the values; Positive gives them back.
        pick(form_->Marker2_Combo[link], 0);
        EXPECT_EQ(general(link).marker2_sw, 1);
        EXPECT_FALSE(form_->Marker2_High_Text[link]->Enabled());
        // Marker 2's spins are disabled along with its boxes, while marker 1 stays enabled because
        // its mode was not touched.
        EXPECT_FALSE(form_->Marker2_Start_UpDown[link]->Enabled());
        EXPECT_TRUE(form_->Marker1_High_Text[link]->Enabled());
        pick(form_->Marker2_Combo[link], 1);
        EXPECT_TRUE(form_->Marker2_High_Text[link]->Enabled());
        EXPECT_EQ(form_->Marker2_High_Text[link]->Text(), "101");
        EXPECT_EQ(general(link).marker2_hi, 101);
        expect_unchanged(1 - link, other);
    }
}

// At the defaults Auto Setup sets both widths to 480,000, half of the 960,000 samples, and both
// starts to 0. It leaves the marker modes as they were.
TEST_F(general_page_test, auto_setup_and_a_shorter_signal_bring_the_markers_within_it)
{
    for (int link = 0; link < link_count; ++link) {
        SCOPED_TRACE(link);
        show_page(link, 0);
        const auto other = snapshot(1 - link);
        QTest::mouseClick(form_->SetSeqMakerAuto[link], Qt::LeftButton);
        EXPECT_EQ(general(link).marker1_hi, 480'000);
        EXPECT_EQ(general(link).marker2_hi, 480'000);
        EXPECT_EQ(form_->Marker1_Start_Text[link]->Text(), "0");
        EXPECT_EQ(form_->Marker2_High_Text[link]->Text(), "480000");
        EXPECT_EQ(general(link).marker1_sw, 1) << "the modes stay OFF";
        EXPECT_FALSE(form_->Marker1_Start_Text[link]->Enabled());

        // 4 frames at oversampling 25, a start of 2,000,000, then back to 1 frame: the start follows.
        pick(form_->Marker1_Combo[link], 1);
        // Four frames at oversampling 25 give 3,840,000 samples, so a start of 2,000,000 is
        // accepted as typed.
        pick(form_->Signal_Length_Combo[link], 3);
        type_and_leave(form_->Marker1_Start_Text[link], "2000000");
        EXPECT_EQ(general(link).marker1_st, 2'000'000);
        // Shrinking to one frame re-clamps the start to the new count of 960,000. Marker 2's width
        // of 480,000 already fits and stays, and the spins' maximum follows the count.
        pick(form_->Signal_Length_Combo[link], 0);
        EXPECT_EQ(data_num(link), 960'000);
        EXPECT_EQ(general(link).marker1_st, 960'000);
        EXPECT_EQ(form_->Marker1_Start_Text[link]->Text(), "960000");
        EXPECT_EQ(general(link).marker2_hi, 480'000);
        EXPECT_EQ(form_->Marker1_Start_UpDown[link]->Max(), 960'000);
        expect_unchanged(1 - link, other);
    }
}

// Only the uplink's page is redrawn from its record, while the downlink is edited and snapshotted.
TEST_F(general_page_test, display_writes_one_links_settings_into_its_page_only)
{
    show_page(0, 0);
    const auto downlink = snapshot(0);
    link_general_rec& g = general(1);
    g.filter_type = 1;
    g.filter_len = 33;
    g.iq_inverse = 2;
    g.freq_offset_type = 3;
    g.freq_error = 1.125;
    g.if_conversion = -7.5;
    g.marker1_sw = 3;
    g.marker1_st = 5'000'000;
    g.marker1_hi = 20;
    g.marker2_sw = 1;
    g.marker2_st = 30;
    g.marker2_hi = 40;
    g.signal_length = 2;
    g.over_sample = 8;
    state_.settings_rec.uplink.data_num = 1;  // stale: the display derives it again
    form_->Display_General_Settings(1);

    // Filter code 1 selects entry 0, and I/Q code 2 shows "ON".
    EXPECT_EQ(form_->Filter_Type_Combo[1]->Text(), "Nyquist (Roll Off 0.22)");
    EXPECT_EQ(form_->Filter_Length_Text[1]->Text(), "33");
    EXPECT_EQ(form_->IQ_Inverse_Combo[1]->Text(), "ON");
    EXPECT_TRUE(form_->UL_Freq_Ofs_Option[2]->Value());
    EXPECT_TRUE(form_->IF_Conversion_Text[1]->Enabled());
    EXPECT_FALSE(form_->Frequency_Error_Text[1]->Enabled());
    // The record keeps 1.125; only the box shows two decimals.
    EXPECT_EQ(form_->Frequency_Error_Text[1]->Text(), "1.13");
    EXPECT_EQ(form_->IF_Conversion_Text[1]->Text(), "-7.50");
    EXPECT_EQ(form_->Marker1_Combo[1]->Text(), "Negative");
    EXPECT_TRUE(form_->Marker1_Start_Text[1]->Enabled());
    EXPECT_FALSE(form_->Marker2_Start_Text[1]->Enabled());
    EXPECT_EQ(form_->Signal_Length_Combo[1]->Text(), "2 Frame");
    EXPECT_EQ(form_->Over_Sample_Text[1]->Text(), "8");
    // The count is derived again: 8 × 38,400 × 2 frames = 614,400. The start of 5,000,000 is
    // clamped to that.
    EXPECT_EQ(state_.settings_rec.uplink.data_num, 8 * 38'400 * 2);
    EXPECT_EQ(g.marker1_st, 8 * 38'400 * 2) << "re-clamped to the signal";
    EXPECT_EQ(form_->Marker1_Start_Text[1]->Text(), "614400");
    EXPECT_EQ(g.marker2_hi, 40);
    EXPECT_EQ(g.freq_error, 1.125);
    EXPECT_EQ(form_->Marker1_High_UpDown[1]->Max(), 614'400);
    // The labels belong to the downlink, the link being edited.
    EXPECT_EQ(size_label(), "960,000Points");
    expect_unchanged(0, downlink);
}

// Codes with no matching entry leave every list at index -1 and the option group with no
// selection. The stored codes are not rewritten, and the boxes stay disabled.
TEST_F(general_page_test, display_of_codes_outside_their_lists_selects_no_entry_and_keeps_them)
{
    show_page(1, 0);
    link_general_rec& g = general(1);
    g.filter_type = 0;
    g.iq_inverse = 3;
    g.freq_offset_type = 7;
    g.marker1_sw = -2;
    g.marker2_sw = 4;
    g.signal_length = 9;
    g.over_sample = 99;
    g.marker1_st = 99;
    state_.settings_rec.uplink.data_num = 1000;
    form_->Display_General_Settings(1);

    for (ui::list_box* list : {form_->Filter_Type_Combo[1], form_->IQ_Inverse_Combo[1], form_->Marker1_Combo[1],
                               form_->Marker2_Combo[1], form_->Signal_Length_Combo[1]}) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_EQ(list->ListIndex(), -1);
    }
    EXPECT_EQ(form_->UL_Freq_Ofs_Option.selected(), -1);
    EXPECT_FALSE(form_->Frequency_Error_Text[1]->Enabled());
    EXPECT_FALSE(form_->IF_Conversion_Text[1]->Enabled());
    EXPECT_FALSE(form_->Marker1_Start_Text[1]->Enabled());
    EXPECT_FALSE(form_->Marker2_Start_Text[1]->Enabled());
    EXPECT_EQ(g.filter_type, 0);
    EXPECT_EQ(g.iq_inverse, 3);
    EXPECT_EQ(g.freq_offset_type, 7);
    EXPECT_EQ(g.marker1_sw, -2);
    EXPECT_EQ(g.signal_length, 9);
    EXPECT_EQ(g.over_sample, 99);
    // Oversampling 99 is shown as stored even though it is above the spin's maximum of 50.
    EXPECT_EQ(form_->Over_Sample_Text[1]->Text(), "99");
    // No sample count is derived from codes out of range; the stored one stays and bounds the markers.
    EXPECT_EQ(state_.settings_rec.uplink.data_num, 1000);
    EXPECT_EQ(size_label(), "1,000Points");
    // 99 already lies within the stored 1,000, so the start is not moved.
    EXPECT_EQ(g.marker1_st, 99);

    // The next entry the user picks is stored as usual.
    pick(form_->Signal_Length_Combo[1], 0);
    EXPECT_EQ(g.signal_length, 1);
    type_and_enter(form_->Over_Sample_Text[1], "4");
    EXPECT_EQ(state_.settings_rec.uplink.data_num, 153'600);
}

// Both the C locale and Qt's default locale are German while values are captured, and both are
// reset to C before any comparison, so the rest of the run keeps the C locale.
TEST_F(general_page_test, numbers_do_not_follow_a_decimal_comma_locale)
{
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is not installed";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    show_page(0, 0);
    type_and_enter(form_->Over_Sample_Text[0], "10");
    pick(form_->Signal_Length_Combo[0], 1);
    const std::string rate = rate_label();
    const std::string size = size_label();
    click_option(form_->DL_Freq_Ofs_Option[1]);
    type_and_leave(form_->Frequency_Error_Text[0], "0.125");
    const double stored = general(0).freq_error;
    const std::string shown = form_->Frequency_Error_Text[0]->Text();
    // "0,5" is refused and the stored 0.125 stays.
    type_and_leave(form_->Frequency_Error_Text[0], "0,5");
    const double after_comma = general(0).freq_error;
    // "6.5" still parses with a point and rounds to even, giving 6.
    type_and_enter(form_->Filter_Length_Text[0], "6.5");
    const int16_t filter_len = general(0).filter_len;
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());

    EXPECT_EQ(rate, "38.40MHz");
    EXPECT_EQ(size, "768,000Points");
    EXPECT_EQ(stored, 0.125);
    EXPECT_EQ(shown, "0.13");
    EXPECT_EQ(after_comma, 0.125) << "a comma is not a decimal point";
    EXPECT_EQ(filter_len, 6);
}

}  // namespace
}  // namespace app

TORVEX_GUI_TEST_MAIN()
