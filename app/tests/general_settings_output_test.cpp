// Everything set on the general-settings page, a scrambling code and the markers, entered through the window,
// reaches "Make AWG File": the file equals the one a direct call of both libraries with those settings writes.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "file_contents.h"
#include "link_pages_fixture.h"
#include "omsilo.h"
#include "quimbel.h"

namespace app {
namespace {

// One marker as save_AWG_data_file takes it. Mode, start and width come from the case, and the
// length after the high span is derived in write_direct_waveform.
struct marker_record {
    int32_t mode, start, width, polarity;  // polarity 1 positive, 2 negative; mode 1 off
};

// The waveform file that the libraries, called directly, write for one request and its single channel.
void write_direct_waveform(const synth_params& request, const void* channel, bool downlink, marker_record m1,
                           marker_record m2, const std::string& path)
{
    // Both libraries are loaded from the test binary's own folder. A failed load or result ends
    // this helper through ASSERT, and the test then fails.
    const std::string folder = QCoreApplication::applicationDirPath().toStdString();
    void* omsilo = dlopen((folder + "/libomsilo.so").c_str(), RTLD_NOW);
    void* quimbel = dlopen((folder + "/libQUIMBEL.so").c_str(), RTLD_NOW);
    ASSERT_NE(omsilo, nullptr);
    ASSERT_NE(quimbel, nullptr);
    const auto bs = reinterpret_cast<tg_omsilo_bs_fn>(dlsym(omsilo, "tg_omsilo_bs"));
    const auto ms = reinterpret_cast<tg_omsilo_ms_fn>(dlsym(omsilo, "tg_omsilo_ms"));
    const auto crest = reinterpret_cast<CalcCrestFactor_fn>(dlsym(quimbel, "CalcCrestFactor"));
    const auto save = reinterpret_cast<save_AWG_data_file_fn>(dlsym(quimbel, "save_AWG_data_file"));

    // n counts samples. The markers of the downlink case span it exactly: 100 + 200 + 306900 =
    // 307200.
    const int32_t n = request.over_sample * settings::chips_per_frame * request.signal_length;
    std::vector<iq_pair> iq(static_cast<std::size_t>(n));
    // The reference buffer holds one entry per chip, so it is not multiplied by over_sample.
    std::vector<iq_pair> ref(static_cast<std::size_t>(settings::chips_per_frame) * request.signal_length);
    std::vector<double> work(OMSILO_WORK_AREA_DOUBLES);
    int32_t count = 0;
    // The downlink call and the uplink call take different channel records, so the untyped channel
    // pointer is cast to match the call chosen.
    ASSERT_EQ(
        downlink
            ? bs(&request, static_cast<const dl_channel_rec*>(channel), &count, iq.data(), ref.data(), work.data())
            : ms(&request, static_cast<const ul_channel_rec*>(channel), &count, iq.data(), ref.data(), work.data()),
        0);
    // The library must fill exactly n samples, the length the crest factors and the save call
    // below are given.
    ASSERT_EQ(count, n);
    double ci = 0, cq = 0, ciq = 0;
    // The I, Q and IQ crest factors over all n samples go into the file header through the save
    // call.
    crest(iq.data(), n, &ci, &cq, &ciq);
    // The samples left after the marker's high span, or 0 for an off marker. For the downlink
    // marker 2 this is 307200 - 7 - 153600 = 153593, as in its expected header record.
    auto rest = [n](const marker_record& m) { return m.mode == 1 ? 0 : n - m.start - m.width; };
    // The sample rate passed is over_sample times the chip rate.
    ASSERT_EQ(save(path.c_str(), iq.data(), ci, cq, ciq, request.over_sample * settings::chip_rate_hz, n, 0, m1.mode,
                   m1.start, m1.width, rest(m1), m1.polarity, m2.mode, m2.start, m2.width, rest(m2), m2.polarity),
              0);
}

using test::read_file;
using test::without_date;

class general_settings_output_test : public test::link_pages_fixture {};

TEST_F(general_settings_output_test, awg_file_follows_every_setting_made_in_the_window)
{
    const dl_channel_rec pcpich{1, 2, 0, 0.0, 0, 0, 0, 1};
    const ul_channel_rec dpcch{1, 2, 0, 2, 0.0, 0, 0};
    // Each case pairs what a user does in the window with the request, channel and markers that a
    // direct library call needs to write the same file.
    const struct {
        const char* name;
        int link;
        std::function<void()> enter;  // what the user does on the link's pages
        synth_params request;
        const void* channel;
        marker_record m1, m2;
        const char* marker_records;
    } cases[] = {
        {"downlink: Nyquist over 21 chips, 4 samples per chip, 2 frames, I/Q inverted, frequency error, code 1F",
         0,
         [&] {
             pick(form_->Signal_Length_Combo[0], 1);
             pick(form_->Filter_Type_Combo[0], 0);
             type_and_enter(form_->Filter_Length_Text[0], "21");
             type_and_leave(form_->Over_Sample_Text[0], "4");
             pick(form_->IQ_Inverse_Combo[0], 1);
             click_option(form_->DL_Freq_Ofs_Option[1]);
             type_and_enter(form_->Frequency_Error_Text[0], "1.5");
             pick(form_->Marker1_Combo[0], 1);
             pick(form_->Marker2_Combo[0], 2);
             QTest::mouseClick(form_->SetSeqMakerAuto[0], Qt::LeftButton);
             type_and_leave(form_->Marker1_Start_Text[0], "100");
             type_and_enter(form_->Marker1_High_Text[0], "200");
             type_and_leave(form_->Marker2_Start_Text[0], "7");
             // The scrambling code is on the link's second page. The lowercase "1f" must reach the
             // request as 31.
             show_page(0, 1);
             type_and_leave(form_->DL_Scrambling_Code_HEX_Text, "1f");
         },
         {31, 1, 1, 21, 4, 2, 2, 0, 2, 1.5},
         &pcpich,
         {2, 100, 200, 1},
         {3, 7, 153'600, 2},
         "{MARKER1:ON;POS;100;200;306900;1}\n{MARKER2:ON;NEG;7;153600;153593;1}\n"},
        {"uplink: root Nyquist over 5 chips, 5 samples per chip, IF conversion, marker 1 only, code FFFFFF",
         1,
         [&] {
             type_and_leave(form_->Filter_Length_Text[1], "2");
             type_and_enter(form_->Over_Sample_Text[1], "5");
             click_option(form_->UL_Freq_Ofs_Option[2]);
             type_and_leave(form_->IF_Conversion_Text[1], "-2.25");
             pick(form_->Marker1_Combo[1], 2);
             type_and_leave(form_->Marker1_High_Text[1], "1000");
             show_page(1, 1);
             // The typed value is larger than 24 bits, yet the request expects 16'777'215, the
             // code FFFFFF the case names.
             type_and_enter(form_->SC_UL[1], "99999999");
         },
         {16'777'215, 1, 2, 5, 5, 1, 1, 0, 3, -2.25},
         &dpcch,
         {3, 0, 1000, 2},
         {1, 0, 0, 0},
         "{MARKER1:ON;NEG;0;1000;191000;1}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show_page(c.link, 0);
        c.enter();
        const std::string chosen = folder_ + "/chosen.zqf";
        // The scripted platform answers the save dialog with this path before the command opens
        // it.
        platform_.answer_file_dialog(chosen);
        QTest::mouseClick(form_->Make_AWG_Command, Qt::LeftButton);
        // A critical message would mean the window refused the command, and then there would be no
        // file to compare.
        ASSERT_TRUE(platform_.shown_of(ui::scripted_platform::kind::critical_message).empty());

        const std::string expected_path = folder_ + "/expected.zqf";
        write_direct_waveform(c.request, c.channel, c.link == 0, c.m1, c.m2, expected_path);
        const std::string written = read_file(chosen);
        const std::string expected = read_file(expected_path);
        // Without this check, two missing files would read as equal empty strings and pass.
        ASSERT_FALSE(expected.empty());
        EXPECT_NE(written.find(c.marker_records), std::string::npos) << "the markers are missing from the header";
        // The size is checked on the whole text because the comparison below drops the date.
        EXPECT_EQ(written.size(), expected.size());
        // The two files are written at different moments, so their dates can differ while every
        // setting and sample matches.
        EXPECT_TRUE(without_date(written) == without_date(expected))
            << "the header or the samples differ from a direct call of the libraries";
    }
}

}  // namespace
}  // namespace app

// The QApplication must exist before any test builds a window.
TORVEX_GUI_TEST_MAIN()
