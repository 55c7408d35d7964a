// The whole program as a user works with it: start, choose the downlink, apply a test model, change a power and
// the oversampling, write both output files, "Save and Quit", start again and write the same waveform again.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QTabBar>
#include <filesystem>
#include <string>
#include <vector>

#include "file_contents.h"
#include "logic/generation_request.h"
#include "logic/test_model_preset.h"
#include "omsilo.h"
#include "program_run.h"
#include "settings_defaults.h"
#include "test_models.h"

namespace app {
namespace {

using test::program_folder;
using test::program_run;

// Index of the preset in the TM1 table. It is used both as the number of Down presses from Home in
// the test model list and as the table index for the direct run, so the list order must match the
// table order.
constexpr int tm1_64_codes = 2;  // "TestModel1 DPCH 64codes"
// The same row index names the edited text box (CH_POWER_DL, row 30) and the channel record it
// must change.
constexpr int changed_row = 30;  // a DPCH row of the preset
constexpr double changed_power_db = -20.0;

using test::without_date;

// The I/Q text file of a downlink straight from the libraries.
std::string direct_text_file(const settings_rec& rec, const std::string& path)
{
    // Both libraries are loaded from the test executable's folder. If either fails to load, the
    // empty string returned cannot equal the program's text file, which is required to be
    // non-empty.
    const std::string folder = QCoreApplication::applicationDirPath().toStdString();
    void* synthesis = dlopen((folder + "/libomsilo.so").c_str(), RTLD_NOW);
    void* files = dlopen((folder + "/libQUIMBEL.so").c_str(), RTLD_NOW);
    if (synthesis == nullptr || files == nullptr) return {};
    const auto bs = reinterpret_cast<tg_omsilo_bs_fn>(dlsym(synthesis, "tg_omsilo_bs"));
    const auto save_ascii = reinterpret_cast<save_ASCII_data_file_fn>(dlsym(files, "save_ASCII_data_file"));
    generation_request request;
    EXPECT_TRUE(pack_generation_request(rec, settings::link_downlink, false, request));
    const synth_params& p = request.params;
    // The I/Q buffer holds over_sample samples per chip for signal_length frames. The reference
    // buffer holds one per chip, so with over_sample 2 the I/Q buffer is twice as long.
    std::vector<iq_pair> iq(static_cast<std::size_t>(p.over_sample) * settings::chips_per_frame * p.signal_length);
    std::vector<iq_pair> ref(static_cast<std::size_t>(settings::chips_per_frame) * p.signal_length);
    std::vector<double> work(OMSILO_WORK_AREA_DOUBLES);
    int32_t count = 0;
    // Zero means the synthesis succeeded. It writes count pairs, and only those count pairs are
    // saved to the file below.
    EXPECT_EQ(bs(&p, request.dl_channel_recs.data(), &count, iq.data(), ref.data(), work.data()), 0);
    EXPECT_EQ(save_ascii(path.c_str(), iq.data(), count), 0);
    // The file is read back so that the comparison covers the bytes written to disk, not the
    // samples in memory.
    return test::read_file(path);
}

// Writes both output files of the link being edited into folder, answering the save dialogs.
void make_both_files(program_run& run, const std::string& folder)
{
    std::filesystem::create_directory(folder);
    // Each dialog answer is set before the click whose save dialog takes it.
    run.platform.answer_file_dialog(folder + "/wave.csv");
    program_run::click(run.window->Make_Floating_Command);
    run.platform.answer_file_dialog(folder + "/wave.zqf");
    program_run::click(run.window->Make_AWG_Command);
    // Any message box shown during either write fails the test.
    EXPECT_TRUE(run.messages_shown().empty());
}

TEST(WholeProgram, SavedWorkGivesTheSameWaveformAfterARestart)
{
    // One program folder serves both runs, so the second run reads the work saved by the first.
    program_folder folder;
    QTemporaryDir outputs;
    ASSERT_TRUE(outputs.isValid());
    const std::string first = outputs.filePath("first").toStdString();
    const std::string second = outputs.filePath("second").toStdString();
    // Kept outside the first run's scope because the direct library run below needs the value
    // after the first window is gone.
    int16_t over_sample = 0;
    {
        program_run run(folder);
        ASSERT_TRUE(test::show_and_activate(*run.window));
        program_run::click(run.window->Link_Selection_Option[0]);
        ASSERT_TRUE(run.window->Downlink_Tab->isVisible());
        // Tab 1 is where the test model list and the channel power rows are used below.
        program_run::click_tab(run.window->Downlink_Tab, 1);

        ui::list_box* list = run.window->TestModel;
        // The preset is chosen by position: Home, then two Down presses. The text check guards
        // that position.
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < tm1_64_codes; ++i) QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->Text(), "TestModel1 DPCH 64codes");
        program_run::click(run.window->SetTestModel);

        auto* power = test::find_control<ui::text_box>(*run.window, "CH_POWER_DL", changed_row);
        ASSERT_NE(power, nullptr);
        ASSERT_TRUE(power->isVisible());
        power->setFocus();
        // Ctrl+A selects the old value so the typed text replaces it, and Return commits it to the
        // settings state.
        QTest::keyClick(power, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(power, "-20");
        QTest::keyClick(power, Qt::Key_Return);
        EXPECT_EQ(run.state.settings_rec.downlink.channel[changed_row].power, changed_power_db);

        program_run::click_tab(run.window->Downlink_Tab, 0);
        const int16_t before = run.state.settings_rec.general[0].over_sample;
        // One click on the down arrow must lower the oversampling by exactly one.
        program_run::click(run.window->Oversample_UpDown[0]->down_arrow());
        over_sample = run.state.settings_rec.general[0].over_sample;
        EXPECT_EQ(over_sample, before - 1);

        make_both_files(run, first);
        // Ends the first run after saving. The second run must then come back on the downlink at
        // tab 0.
        run.exit_with(0);
        ASSERT_FALSE(run.window->isVisible());
    }
    {
        program_run run(folder);
        EXPECT_EQ(run.state.current_link, settings::link_downlink);
        EXPECT_TRUE(run.window->Downlink_Tab->isVisible());
        EXPECT_EQ(run.window->Downlink_Tab->Tab(), 0);
        make_both_files(run, second);
    }
    const std::string text = test::read_file(first + "/wave.csv");
    EXPECT_FALSE(text.empty());
    // The text files must match byte for byte. The waveform files are compared with their date
    // removed, since the two runs write them at different times.
    EXPECT_TRUE(text == test::read_file(second + "/wave.csv")) << "the text files differ";
    const std::string waveform = test::read_file(first + "/wave.zqf");
    EXPECT_FALSE(waveform.empty());
    EXPECT_TRUE(without_date(waveform) == without_date(test::read_file(second + "/wave.zqf")))
        << "the waveform files differ";

    // The same preset with the same two changes, straight through the libraries.
    settings_rec rec{};
    // Rebuilds the same settings without the window: downlink defaults, the TM1 preset and its
    // channel count, the changed power and the lowered oversampling.
    settings::Set_DL_Default_Settings(rec);
    settings::test_model_table presets{};
    settings::Set_Test_Model_Table_TM1(presets);
    copy_test_model(rec.downlink, presets[tm1_64_codes]);
    rec.downlink.total_multiples = presets[tm1_64_codes].count;
    rec.downlink.channel[changed_row].power = changed_power_db;
    link_general_rec& g = rec.general[settings::link_downlink];
    g.over_sample = over_sample;
    // Both derived values follow the oversampling. With over_sample 3, the sample rate is three
    // times the chip rate, and data_num equals the I/Q buffer size used in direct_text_file.
    rec.downlink.sample_rate = over_sample * settings::chip_rate_hz;
    rec.downlink.data_num = over_sample * settings::chips_per_frame * g.signal_length;
    // Compared with the first run's text file. The window must pass the library nothing that
    // changes the samples.
    EXPECT_TRUE(direct_text_file(rec, outputs.filePath("direct.csv").toStdString()) == text)
        << "the samples differ from a direct library call";
}

}  // namespace
}  // namespace app

TORVEX_GUI_TEST_MAIN()
