// "Make AWG File" and "Make Floating File" driven through the real main window, with the save dialog answered
// by the scripted platform and both libraries loaded from the program's folder.
#include <dlfcn.h>
#include <unistd.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QAbstractItemView>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "file_contents.h"
#include "forms/form1.h"
#include "forms/form2.h"
#include "gui_test_support.h"
#include "lock_holder.h"
#include "logic/file_names.h"
#include "logic/papr_display.h"
#include "program_state.h"
#include "omsilo.h"
#include "quimbel.h"
#include "ui/scripted_platform.h"
#include "ui/settings_message_box.h"

namespace {

using app::ui::scripted_platform;
using kind = scripted_platform::kind;

// Runs "Make AWG File" and "Make Floating File" end to end through a Form1: each test sets
// program_state, queues the save dialog's answer on the scripted platform, clicks the command
// button, and then checks the files written, the dialogs and messages the platform recorded, the
// busy pointer and any leftover temporary files. The expected files come from calling the
// synthesis and file functions directly, resolved with dlopen and dlsym from libomsilo.so and
// libQUIMBEL.so beside the test executable, and waveform files are compared with their dates
// removed. The fixture routes settings messages through a message box bound to the platform and
// builds a new form for each test; TearDown destroys the form before it unhooks that box.
constexpr const char* awg_title = "Make AWG File";
constexpr const char* floating_title = "Make Floating File";
using settings::chips_per_frame;

// The libraries, loaded by path from the folder of this executable, as the program finds them.
struct libraries {
    // Every pointer starts as null; if either library fails to open, all of them stay null, and a
    // symbol that dlsym cannot find leaves just its own member null.
    tg_omsilo_bs_fn bs = nullptr;
    tg_omsilo_ms_fn ms = nullptr;
    CalcCrestFactor_fn crest = nullptr;
    save_AWG_data_file_fn save_awg = nullptr;
    save_ASCII_data_file_fn save_ascii = nullptr;
};

const libraries& direct()
{
    // A function-local static runs the loader once, on the first call, for the whole process; no
    // handle is ever closed, so the resolved pointers stay valid.
    static const libraries loaded = [] {
        const std::string folder = QCoreApplication::applicationDirPath().toStdString();
        void* omsilo = dlopen((folder + "/libomsilo.so").c_str(), RTLD_NOW);
        void* quimbel = dlopen((folder + "/libQUIMBEL.so").c_str(), RTLD_NOW);
        libraries l;
        // If only one library opened, its handle stays open but nothing is resolved from either
        // one.
        if (omsilo == nullptr || quimbel == nullptr) return l;
        l.bs = reinterpret_cast<tg_omsilo_bs_fn>(dlsym(omsilo, "tg_omsilo_bs"));
        l.ms = reinterpret_cast<tg_omsilo_ms_fn>(dlsym(omsilo, "tg_omsilo_ms"));
        l.crest = reinterpret_cast<CalcCrestFactor_fn>(dlsym(quimbel, "CalcCrestFactor"));
        l.save_awg = reinterpret_cast<save_AWG_data_file_fn>(dlsym(quimbel, "save_AWG_data_file"));
        l.save_ascii = reinterpret_cast<save_ASCII_data_file_fn>(dlsym(quimbel, "save_ASCII_data_file"));
        return l;
    }();
    return loaded;
}

using app::test::read_file;
using app::test::without_date;

std::size_t line_count(const std::string& path)
{
    const std::string text = read_file(path);
    // Counts newline characters, so a final line with no newline after it is not counted.
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

struct crest_factors {
    // Filled by CalcCrestFactor in this order: I, Q, then the combined I/Q value.
    double i = 0, q = 0, iq = 0;
};

// Synthesises the request straight through the library and writes the waveform file the command should write.
crest_factors write_expected_waveform(const synth_params& request, const void* records, bool downlink,
                                      const std::string& path)
{
    // samples is over_sample × chips_per_frame × signal_length; for the default 25 samples per
    // chip over one frame that is 25 × chips_per_frame.
    const auto samples = static_cast<std::size_t>(request.over_sample) * chips_per_frame * request.signal_length;
    std::vector<iq_pair> iq(samples);
    // The reference buffer holds one entry per chip, with no oversampling.
    std::vector<iq_pair> ref(static_cast<std::size_t>(chips_per_frame) * request.signal_length);
    std::vector<double> work(OMSILO_WORK_AREA_DOUBLES);
    int32_t count = 0;
    // The records must match the link: downlink casts them to dl_channel_rec for bs, uplink casts
    // them to ul_channel_rec for ms.
    const int32_t result = downlink ? direct().bs(&request, static_cast<const dl_channel_rec*>(records), &count,
                                                  iq.data(), ref.data(), work.data())
                                    : direct().ms(&request, static_cast<const ul_channel_rec*>(records), &count,
                                                  iq.data(), ref.data(), work.data());
    // These are non-fatal checks, so the file is still written and compared when the synthesis
    // result is off.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(static_cast<std::size_t>(count), samples);
    crest_factors c;
    direct().crest(iq.data(), count, &c.i, &c.q, &c.iq);
    // The sample rate written into the header is over_sample × chip_rate_hz, the same rate
    // set_signal stores.
    EXPECT_EQ(direct().save_awg(path.c_str(), iq.data(), c.i, c.q, c.iq, request.over_sample * settings::chip_rate_hz,
                                count, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0),
              0);
    // The returned factors let a test compare the PAPR window's boxes with what the library
    // computes.
    return c;
}

// Synthesises the request straight through the library, which must deliver the chip-rate reference, and writes
// the reference text file the command should write.
void write_expected_reference(const synth_params& request, const ul_channel_rec* records, const std::string& path)
{
    // ASSERT needs a void function, which is why this helper returns nothing; a failure ends only
    // the helper, and the test goes on.
    const auto chips = static_cast<std::size_t>(chips_per_frame) * request.signal_length;
    std::vector<iq_pair> iq(chips * request.over_sample);
    std::vector<iq_pair> ref(chips);
    std::vector<double> work(OMSILO_WORK_AREA_DOUBLES);
    int32_t count = 0;
    // Without a reference request the ref buffer would not hold the chip-rate copy this file is
    // meant to contain.
    ASSERT_EQ(request.ref_output, 1);
    ASSERT_EQ(direct().ms(&request, records, &count, iq.data(), ref.data(), work.data()), 0);
    // chips is chips_per_frame × signal_length, so the file gets one line per chip.
    ASSERT_EQ(direct().save_ascii(path.c_str(), ref.data(), static_cast<int32_t>(chips)), 0);
}

class OutputCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // direct() resolves nothing unless both libraries opened, so a null bs means at least one
        // of them is missing.
        ASSERT_NE(direct().bs, nullptr) << "libomsilo.so or libQUIMBEL.so missing beside the test";
        ASSERT_NE(direct().save_ascii, nullptr);
        ASSERT_TRUE(dir_.isValid());
        // The message box goes in before the form exists and comes out only after the form is
        // gone, so the form never uses it while it is unset.
        settings::set_message_box(&messages_);
        form_ = std::make_unique<app::Form1>(platform_, state_);
        form_->Form_Load();
        // Set after Form_Load; this is the InitDir the tests expect the dialog to open in.
        state_.current_path = folder_ + "/";
        ASSERT_TRUE(app::test::show_and_activate(*form_));
    }

    void TearDown() override
    {
        // The form is destroyed while the platform, state and message box it uses still exist.
        form_.reset();
        settings::set_message_box(nullptr);
    }

    void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void click_awg() { click(form_->Make_AWG_Command); }
    void click_floating() { click(form_->Make_Floating_Command); }

    // Oversampling and frames of one link, with the sample clock kept as the editors keep it.
    void set_signal(int link, int16_t over_sample, int16_t frames)
    {
        settings_rec& s = state_.settings_rec;
        // The editors keep these in step: data_num is over_sample × chips_per_frame × frames and
        // sample_rate is over_sample × chip_rate_hz; set_signal(1, 4, 1) gives 4 × chips_per_frame
        // samples at 4 × chip_rate_hz on the uplink.
        s.general[link].over_sample = over_sample;
        s.general[link].signal_length = frames;
        const int32_t samples = over_sample * chips_per_frame * frames;
        const double rate = over_sample * settings::chip_rate_hz;
        // Link 0 writes the downlink section, and any other value writes the uplink section.
        if (link == 0) {
            s.downlink.data_num = samples;
            s.downlink.sample_rate = rate;
        } else {
            s.uplink.data_num = samples;
            s.uplink.sample_rate = rate;
        }
    }

    // Downlink rows switched on in the order given, as the channel-group commands leave them.
    void set_active_downlink(const std::vector<int16_t>& rows)
    {
        dl_section_rec& d = state_.settings_rec.downlink;
        // Every slot is reset to -1 and every row to off, so only the rows given are active
        // afterwards.
        std::fill(std::begin(d.channel_index), std::end(d.channel_index), int16_t{-1});
        for (auto& row : d.channel) row.stat = settings::state_off;
        // rows.size() must not exceed the length of channel_index, and each row number must index
        // channel; the 129-row cases rely on both holding at least 129.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            d.channel_index[i] = rows[i];
            d.channel[rows[i]].stat = settings::state_on;
        }
        // Duplicate row numbers would be counted twice here.
        d.total_multiples = static_cast<int16_t>(rows.size());
    }

    std::vector<std::string> files_in_folder() const
    {
        std::vector<std::string> names;
        // Lists only the top level of the folder, and folders count as entries alongside files.
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The temporary files of this run left in the program's folder (each run names its own).
    std::vector<std::string> leftover_temporaries() const
    {
        // The prefix ends with this process's id and a dash, and rfind at position 0 is a
        // starts-with test, so temporary files of other processes are never counted.
        const std::string prefix = app::temporary_file_path(QCoreApplication::applicationDirPath().toStdString()) +
                                   "." + std::to_string(::getpid()) + "-";
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(QCoreApplication::applicationDirPath().toStdString())) {
            if (entry.path().string().rfind(prefix, 0) == 0) names.push_back(entry.path().string());
        }
        return names;
    }

    // A plain folder standing in for the instrument's share mounted at share_dir_/waveform, listed in a mount
    // table of its own; the instrument's address resolved to "instrument".
    std::string mount_stand_in_share()
    {
        // Creates the waveform folder inside share_dir_ and writes a one-line table mounting
        // //instrument/waveform there; the instrument test expects the dialog to open in that
        // folder for the remote folder name \\instrument\waveform.
        const std::string mounted = share_dir_.path().toStdString() + "/waveform";
        std::filesystem::create_directory(mounted);
        state_.mount_table_path = share_dir_.path().toStdString() + "/mounts";
        std::ofstream(state_.mount_table_path) << "//instrument/waveform " << mounted << " cifs rw,relatime 0 0\n";
        state_.runtime_folder = share_dir_.path().toStdString();
        state_.remote_waveform_folder = "\\\\instrument\\waveform";
        return mounted;
    }

    void expect_command_ended_cleanly(QWidget* button)
    {
        // Checked after every command, whether it succeeded, failed or was cancelled: the button
        // is enabled again, the pointer is not busy and no temporary file of this run is left.
        EXPECT_TRUE(button->isEnabled());
        EXPECT_FALSE(platform_.busy);
        EXPECT_TRUE(leftover_temporaries().empty());
    }

    QTemporaryDir dir_;
    // Initialised from dir_, so it must stay declared after dir_.
    std::string folder_ = dir_.path().toStdString();
    QTemporaryDir share_dir_;
    app::program_state state_;
    scripted_platform platform_;
    // Declared after platform_, which it is built from.
    app::ui::settings_message_box messages_{platform_};
    std::unique_ptr<app::Form1> form_;
};

TEST_F(OutputCommands, BuffersHoldTheLargestSignalAndAreAllocatedOnce)
{
    // 50 samples per chip over 4 frames, 4 frames of chips, and the work area with indices 0 to 0x9FFFFF.
    EXPECT_GE(state_.iq_buffer.size(), std::size_t{50} * 4 * chips_per_frame);
    // The buffers belong to state_, so a second Form1 loading the same state must find them at the
    // same addresses, which shows they were not allocated again.
    EXPECT_GE(state_.ref_buffer.size(), std::size_t{4} * chips_per_frame);
    EXPECT_GE(state_.synth_work_area.size(), std::size_t{0xA00000});
    const iq_pair* iq = state_.iq_buffer.data();
    const iq_pair* ref = state_.ref_buffer.data();
    const double* work = state_.synth_work_area.data();
    form_.reset();
    form_ = std::make_unique<app::Form1>(platform_, state_);
    form_->Form_Load();
    EXPECT_EQ(state_.iq_buffer.data(), iq);
    EXPECT_EQ(state_.ref_buffer.data(), ref);
    EXPECT_EQ(state_.synth_work_area.data(), work);
}

TEST_F(OutputCommands, DefaultDownlinkWaveformMatchesTheLibrary)
{
    state_.current_link = 0;
    const std::string chosen = folder_ + "/dl.zqf";
    // The answer is queued before the click, and the dialog the command opens takes it.
    platform_.answer_file_dialog(chosen);
    click_awg();

    const auto dialogs = platform_.shown_of(kind::file_dialog);
    // Exactly one dialog: the command asked once and did not open a second one.
    ASSERT_EQ(dialogs.size(), 1u);
    const auto& dialog = dialogs[0].dialog;
    EXPECT_EQ(dialogs[0].dialog_kind, app::ui::file_dialog_kind::save);
    EXPECT_EQ(dialog.DialogTitle, "AWG Data Save");
    EXPECT_EQ(dialog.Filter,
              "AWG(*.zqf)|*.zqf|data files(*.dat)|*.dat|csv files(*.csv)|*.csv|text files(*.txt)|*.txt|"
              "all files(*.*)|*.*");
    // FilterIndex 1 selects the first filter, AWG (*.zqf); the Flags value is compared exactly as
    // the command passes it.
    EXPECT_EQ(dialog.FilterIndex, 1);
    EXPECT_EQ(dialog.Flags, 0x28080A);
    EXPECT_EQ(dialog.InitDir, folder_ + "/");
    EXPECT_TRUE(dialog.FileName.empty());

    // The default downlink: P-CPICH alone, root raised cosine over 51 chips, 25 samples per chip, one frame.
    const synth_params request{0, 1, 2, 51, 25, 1, 1, 0, 1, 0.0};
    const dl_channel_rec pcpich{1, 2, 0, 0.0, 0, 0, 0, 1};
    const std::string expected_path = folder_ + "/expected.zqf";
    // Written beside the output, which is why expected.zqf appears in the folder listing below.
    const crest_factors crest = write_expected_waveform(request, &pcpich, true, expected_path);

    const std::string written = read_file(chosen);
    const std::string header = "{COMMENT:3GPPWaveform}\n";
    ASSERT_GE(written.size(), header.size());
    EXPECT_EQ(written.substr(0, header.size()), header);
    // The sampling frequency, output and data records must follow one another in this order, and
    // with the markers at their defaults no MARKER record is written.
    EXPECT_NE(written.find("\n{SAMPLINGFREQ:9.600000e+007}\n{IQOUTPUT:FIX}\n{WAVEDATA:7680000;"), std::string::npos);
    EXPECT_EQ(written.find("MARKER"), std::string::npos);
    const std::size_t data_start = written.find("{WAVEDATA:7680000;") + std::string("{WAVEDATA:7680000;").size();
    // The file ends with 7'680'000 bytes of sample data and one closing brace, so no line ending
    // follows.
    EXPECT_EQ(written.size(), data_start + 7'680'000 + 1);
    EXPECT_EQ(written.back(), '}');
    // The comparison runs inside EXPECT_TRUE so a failure prints the message rather than both
    // large files.
    EXPECT_TRUE(without_date(written) == without_date(read_file(expected_path)))
        << "the samples or header differ from a direct call of the libraries";

    app::Form2& papr = form_->form2();
    EXPECT_EQ(papr.PAPR[0]->Text(), app::format_crest_factor(crest.iq));
    EXPECT_EQ(papr.PAPR[1]->Text(), app::format_crest_factor(crest.i));
    EXPECT_EQ(papr.PAPR[2]->Text(), app::format_crest_factor(crest.q));
    EXPECT_TRUE(papr.isVisible());
    EXPECT_EQ(platform_.shown_of(kind::modeless_window).size(), 1u);
    EXPECT_TRUE(platform_.shown_of(kind::critical_message).empty());

    EXPECT_EQ(state_.current_path, folder_ + "/");
    // The pointer turns busy once and back once, and events are processed at least twice while the
    // command runs.
    EXPECT_EQ(platform_.busy_changes, (std::vector<bool>{true, false}));
    EXPECT_GE(platform_.pending_event_runs, 2);
    expect_command_ended_cleanly(form_->Make_AWG_Command);
    EXPECT_EQ(files_in_folder(), (std::vector<std::string>{"dl.zqf", "expected.zqf"})) << "no reference file";

    // OK hides the PAPR window; its boxes keep their text.
    click(papr.PAPR_Command);
    // Hidden, not destroyed: the boxes keep the crest factors.
    EXPECT_FALSE(papr.isVisible());
    EXPECT_EQ(papr.PAPR[1]->Text(), app::format_crest_factor(crest.i));
}

TEST_F(OutputCommands, DefaultUplinkWaveformMatchesTheLibrary)
{
    ASSERT_EQ(state_.current_link, 1) << "the window starts on the uplink";
    const std::string sub = folder_ + "/sub.dir";
    std::filesystem::create_directory(sub);
    const std::string chosen = sub + "/ul";  // no extension: used exactly as chosen
    platform_.answer_file_dialog(chosen);
    click_awg();

    // The default uplink: DPCCH alone on Q, code 0.
    const synth_params request{0, 1, 2, 51, 25, 1, 1, 0, 1, 0.0};
    // Uses the same synthesis request as the downlink test; only the channel record and the link
    // differ.
    const ul_channel_rec dpcch{1, 2, 0, 2, 0.0, 0, 0};
    const std::string expected_path = folder_ + "/expected.zqf";
    write_expected_waveform(request, &dpcch, false, expected_path);

    const std::string written = read_file(chosen);
    // Sizes are compared first, so a length mismatch fails with readable numbers before the
    // whole-file comparison.
    EXPECT_EQ(written.size(), read_file(expected_path).size());
    EXPECT_TRUE(without_date(written) == without_date(read_file(expected_path)));
    // The remembered folder follows the chosen file, here the subfolder with a slash added.
    EXPECT_EQ(state_.current_path, sub + "/");
    EXPECT_TRUE(platform_.shown_of(kind::critical_message).empty());
    expect_command_ended_cleanly(form_->Make_AWG_Command);
}

TEST_F(OutputCommands, MarkersReachTheWaveformHeader)
{
    // In these cases mode 1 leaves a marker out, 2 writes POS and 3 writes NEG; only the
    // MARKERMODE record and the records of markers that are on appear.
    const struct {
        const char* name;
        int16_t mode1, mode2;
        const char* records;  // expected between the IQOFFSET and SAMPLINGFREQ records
    } cases[] = {
        {"marker 2 positive only", 1, 2, "{MARKERMODE:SEQ}\n{MARKER2:ON;POS;100;50;153450;1}\n"},
        {"marker 1 negative, marker 2 positive", 3, 2,
         "{MARKERMODE:SEQ}\n{MARKER1:ON;NEG;7;153600;-7;1}\n{MARKER2:ON;POS;100;50;153450;1}\n"},
        {"both off", 1, 1, ""},
    };
    set_signal(1, 4, 1);
    link_general_rec& g = state_.settings_rec.general[1];
    g.marker1_st = 7;
    // The last number but one is the samples left after start and width: for marker 2, 100 + 50 +
    // 153450 fill the signal, and marker 1's 7 + 153600 run 7 past its end, which gives -7.
    g.marker1_hi = 153'600;  // start + width run past the end: a negative rest
    g.marker2_st = 100;
    g.marker2_hi = 50;
    // Each case writes the same file again, so only the current case's header is read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.marker1_sw = c.mode1;
        g.marker2_sw = c.mode2;
        const std::string chosen = folder_ + "/markers.zqf";
        platform_.answer_file_dialog(chosen);
        click_awg();
        const std::string written = read_file(chosen);
        const std::string before = "{IQOFFSET:0.0;0.0}\n";
        // Only the records between IQOFFSET and SAMPLINGFREQ are compared, so the rest of the
        // header does not affect this test.
        const std::size_t start = written.find(before) + before.size();
        EXPECT_EQ(written.substr(start, written.find("{SAMPLINGFREQ:") - start), c.records);
    }
}

TEST_F(OutputCommands, FloatingFileHoldsOneTextLinePerSample)
{
    set_signal(1, 4, 2);
    // A remote folder that does not exist shows that the text file is written locally even in save
    // mode 2.
    state_.output_destination = 2;  // the instrument save mode does not apply to text files
    state_.remote_waveform_folder = "/nonexistent/waveform";
    const std::string chosen = folder_ + "/ul.csv";
    platform_.answer_file_dialog(chosen);
    click_floating();

    const auto dialogs = platform_.shown_of(kind::file_dialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].dialog.DialogTitle, "Floating Data Save");
    EXPECT_EQ(dialogs[0].dialog.Filter,
              "AWG(*.zqf)|*.zqf|data files(*.dat)|*.dat|CSV files(*.csv)|*.csv|text files(*.txt)|*.txt|"
              "all files(*.*)|*.*");
    // The floating command selects the CSV filter, the third one, and its filter spells "CSV" in
    // capitals where the AWG dialog has "csv".
    EXPECT_EQ(dialogs[0].dialog.FilterIndex, 3);
    EXPECT_EQ(dialogs[0].dialog.Flags, 0x28080A);
    EXPECT_EQ(dialogs[0].dialog.InitDir, folder_ + "/");

    // One line per sample: 4 samples per chip × chips_per_frame × 2 frames.
    EXPECT_EQ(line_count(chosen), 4u * chips_per_frame * 2);
    const std::string text = read_file(chosen);
    // Lines end with a carriage return and a line feed, the last line included.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_TRUE(platform_.copies.empty()) << "text files never go through the temporary file";
    EXPECT_TRUE(platform_.shown_of(kind::modeless_window).empty()) << "no PAPR window";
    EXPECT_EQ(state_.current_path, folder_ + "/");
    EXPECT_EQ(platform_.busy_changes, (std::vector<bool>{true, false}));
    expect_command_ended_cleanly(form_->Make_Floating_Command);
}

TEST_F(OutputCommands, CancelledDialogChangesNothing)
{
    for (bool awg : {true, false}) {
        SCOPED_TRACE(awg ? awg_title : floating_title);
        // Reset on each pass, so the check below shows that a cancel does not change the
        // remembered folder.
        state_.current_path = "/remembered/";
        platform_.cancel_file_dialog();
        awg ? click_awg() : click_floating();
        EXPECT_EQ(state_.current_path, "/remembered/");
        // busy_changes is never cleared inside the loop, so empty after both passes means neither
        // command touched the pointer.
        EXPECT_TRUE(platform_.busy_changes.empty()) << "the pointer never changed";
        EXPECT_TRUE(platform_.shown_of(kind::critical_message).empty());
        EXPECT_TRUE(platform_.shown_of(kind::modeless_window).empty());
        expect_command_ended_cleanly(awg ? form_->Make_AWG_Command : form_->Make_Floating_Command);
    }
    // shown is not cleared either, so it holds both passes' dialogs, exactly one for each command.
    EXPECT_EQ(platform_.shown_of(kind::file_dialog).size(), 2u);
    EXPECT_TRUE(files_in_folder().empty());
}

TEST_F(OutputCommands, DownlinkRefusalsShowTheirMessageAndWriteNothing)
{
    const struct {
        const char* name;
        std::vector<int16_t> rows;
        std::vector<int16_t> flagged;
        const char* message;
    } cases[] = {
        {"code conflict on two DPCH rows",
         {0, 25, 26},
         {25, 26},
         "Error: Orthogonality between channles is not satisfied!"},
        {"129 active rows", {}, {}, "Error: Multiple number must be lower than or equal to 128."},
        {"129 active rows with a conflict: the conflict is reported first",
         {},
         {3, 100},
         "Error: Orthogonality between channles is not satisfied!"},
    };
    for (const auto& c : cases) {
        for (bool awg : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (awg ? ", AWG" : ", floating"));
            platform_.shown.clear();
            state_.current_link = 0;
            std::vector<int16_t> rows = c.rows;
            // An empty list means rows 0 to 128, one more than the 128 allowed.
            if (rows.empty()) {
                for (int16_t r = 0; r < 129; ++r) rows.push_back(r);
            }
            set_active_downlink(rows);
            // Every row is first set to orth 1, and only the flagged rows get 2; in the third case
            // rows 3 and 100 are flagged among the 129.
            for (auto& row : state_.settings_rec.downlink.channel) row.orth = 1;
            for (int16_t r : c.flagged) state_.settings_rec.downlink.channel[r].orth = 2;

            awg ? click_awg() : click_floating();

            const auto messages = platform_.shown_of(kind::critical_message);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, c.message);
            EXPECT_EQ(messages[0].caption, awg ? awg_title : floating_title);
            // The refusal comes before the save dialog, and the pointer never turns busy, so
            // nothing is written.
            EXPECT_TRUE(platform_.shown_of(kind::file_dialog).empty());
            EXPECT_EQ(platform_.unanswered, 0);
            EXPECT_TRUE(platform_.busy_changes.empty());
            expect_command_ended_cleanly(awg ? form_->Make_AWG_Command : form_->Make_Floating_Command);
        }
    }
    EXPECT_TRUE(files_in_folder().empty());
}

TEST_F(OutputCommands, UplinkIsNeverChecked)
{
    // Conflict flags and an oversized count in the downlink do not stop an uplink command.
    set_active_downlink({0, 25, 26});
    // In the downlink, row 25 is flagged and the count is 129, both of which refuse a downlink
    // command; the uplink command below still writes its file.
    state_.settings_rec.downlink.channel[25].orth = 2;
    state_.settings_rec.downlink.total_multiples = 129;
    set_signal(1, 4, 1);
    platform_.answer_file_dialog(folder_ + "/ul.txt");
    click_floating();
    EXPECT_TRUE(platform_.shown_of(kind::critical_message).empty());
    EXPECT_EQ(line_count(folder_ + "/ul.txt"), 4u * chips_per_frame);
}

TEST_F(OutputCommands, OneHundredTwentyEightDownlinkChannelsAreSynthesised)
{
    state_.current_link = 0;
    set_signal(0, 4, 1);
    std::vector<int16_t> rows;
    // Rows 25 to 152 make exactly 128, the largest count allowed.
    for (int16_t r = 25; r < 153; ++r) rows.push_back(r);
    set_active_downlink(rows);
    platform_.answer_file_dialog(folder_ + "/dl128.txt");
    click_floating();
    EXPECT_TRUE(platform_.shown_of(kind::critical_message).empty());
    EXPECT_EQ(line_count(folder_ + "/dl128.txt"), 4u * chips_per_frame);
}

// A downlink set up in the table as a user does it: the link chosen, groups switched on, a count typed, a power,
// a code, a timing and a rate entered; "Make Floating File" then writes what the library makes of that list.
TEST_F(OutputCommands, DownlinkSetUpInTheTableReachesTheFloatingFile)
{
    // Called before set_signal, so the signal settings set below are the ones in use.
    form_->Init_Settings_And_Controls();
    set_signal(0, 4, 1);
    QTest::mouseClick(form_->Link_Selection_Option[0], Qt::LeftButton);
    ASSERT_EQ(state_.current_link, 0);
    QTabBar* tabs = form_->Downlink_Tab->tabBar();
    // A click in the centre of the second tab's rectangle, as a user picks the tab.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    // An ASSERT that fails inside this lambda returns only from the lambda, and the test goes on.
    const auto type = [this](app::ui::text_box* box, const char* text) {
        ASSERT_TRUE(box->isVisible());
        box->setFocus(Qt::MouseFocusReason);
        // Ctrl+A selects the whole entry, so the typed text replaces it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromLatin1(text));
        QTest::keyClick(box, Qt::Key_Return);
    };
    click(form_->CH_STAT_DL[7]);  // DPCH
    // A count of 2 creates two DPCH rows, 25 and 26, which the entries below fill.
    type(form_->CH_MULTI_DL[7], "2");
    click(form_->CH_STAT_DL[1]);  // SCH
    type(form_->CH_POWER_DL[25], "-3.5");
    type(form_->CH_NO_DL[25], "3");
    type(form_->CH_TIMING_DL[25], "10");
    type(form_->CH_NO_DL[26], "5");
    app::ui::list_box* rate = form_->CH_RATE_DL[26];
    rate->showPopup();
    // The popup opens asynchronously; the wait gives up after 5000 ms.
    ASSERT_TRUE(QTest::qWaitFor([rate] { return rate->view()->isVisible(); }, 5000));
    rate->view()->setCurrentIndex(rate->view()->model()->index(2, 0));  // "30"
    QTest::keyClick(rate->view(), Qt::Key_Return);
    // Choosing the third entry, "30", stores 3 as the row's rate.
    ASSERT_EQ(state_.settings_rec.downlink.channel[26].rate, 3);

    const std::string chosen = folder_ + "/table.csv";
    platform_.answer_file_dialog(chosen);
    click_floating();
    ASSERT_TRUE(platform_.shown_of(kind::critical_message).empty());

    // The same list straight through the libraries: P-CPICH, SCH, then the two DPCH rows.
    const synth_params request{0, 4, 2, 51, 4, 1, 1, 0, 1, 0.0};
    // The four records follow the order of the comment above: P-CPICH, SCH, row 25 with its -3.5
    // power, code 3 and timing 10, then row 26 with code 5.
    const dl_channel_rec channels[] = {
        {1, 2, 0, 0.0, 0, 0, 0, 1},
        {2, 2, 0, 0.0, 0, 0, 0, 1},
        {8, 2, 3, -3.5, 10, 1, 1, 1},
        {8, 3, 5, 0.0, 0, 1, 1, 1},
    };
    std::vector<iq_pair> iq(std::size_t{4} * chips_per_frame);
    std::vector<iq_pair> ref(chips_per_frame);
    std::vector<double> work(OMSILO_WORK_AREA_DOUBLES);
    int32_t count = 0;
    ASSERT_EQ(direct().bs(&request, channels, &count, iq.data(), ref.data(), work.data()), 0);
    const std::string expected = folder_ + "/expected.csv";
    // Writes all count samples of the direct synthesis as text, to compare with what the command
    // wrote.
    ASSERT_EQ(direct().save_ascii(expected.c_str(), iq.data(), count), 0);
    EXPECT_EQ(line_count(chosen), 4u * chips_per_frame);
    // Text files carry no date, so the whole files are compared without removing anything.
    EXPECT_TRUE(read_file(chosen) == read_file(expected)) << "the samples differ from a direct library call";
    expect_command_ended_cleanly(form_->Make_Floating_Command);
}

TEST_F(OutputCommands, InstrumentModeGoesThroughTheTemporaryFile)
{
    state_.output_destination = 2;
    // The dialog's answer below names a file inside the mounted folder.
    const std::string share = mount_stand_in_share();
    // With LoginSucceeded set, the command also writes a .ref file beside the waveform, so there
    // are two files to copy.
    state_.LoginSucceeded = true;
    set_signal(1, 4, 1);
    const std::string chosen = share + "/remote.zqf";
    platform_.answer_file_dialog(chosen);
    click_awg();

    const auto dialogs = platform_.shown_of(kind::file_dialog);
    ASSERT_EQ(dialogs.size(), 1u);
    // In save mode 2 the dialog opens in the mounted folder, and the local current_path stays as
    // it was.
    EXPECT_EQ(dialogs[0].dialog.InitDir, share) << "the dialog opens in the mounted share";
    EXPECT_EQ(state_.current_path, folder_ + "/") << "the local folder is kept in the instrument save mode";

    // Each file: written to this run's temporary file in the program's folder, copied onto its target (which the
    // copy replaces only once whole) and deleted.
    const std::string prefix = app::temporary_file_path(QCoreApplication::applicationDirPath().toStdString()) + "." +
                               std::to_string(::getpid());
    // Each recorded copy reads "temporary -> target", with the temporary path starting with this
    // process's prefix and a dash.
    ASSERT_EQ(platform_.copies.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(platform_.copies[k]);
        const std::string target = share + (k == 0 ? "/remote.zqf" : "/remote.ref");
        EXPECT_EQ(platform_.copies[k].rfind(prefix + "-", 0), 0u);
        EXPECT_NE(platform_.copies[k].find(" -> " + target), std::string::npos);
        // The k-th deletion removes the temporary file of the k-th copy; at() throws when there
        // are too few deletions, and gtest reports the throw as a failure.
        EXPECT_EQ(platform_.deletions.at(k), platform_.copies[k].substr(0, platform_.copies[k].find(" -> ")));
    }
    EXPECT_EQ(platform_.deletions.size(), 2u);
    const std::string written = read_file(chosen);
    const std::string data_record = "{WAVEDATA:1228800;";
    ASSERT_NE(written.find(data_record), std::string::npos);
    // At 4 samples per chip over one frame the data record is 1'228'800 bytes, followed by a
    // single closing brace.
    EXPECT_EQ(written.size(), written.find(data_record) + data_record.size() + 1'228'800 + 1);
    EXPECT_EQ(line_count(share + "/remote.ref"), std::size_t{chips_per_frame});
    std::vector<std::string> in_share;
    for (const auto& entry : std::filesystem::directory_iterator(share)) {
        in_share.push_back(entry.path().filename().string());
    }
    std::sort(in_share.begin(), in_share.end());
    EXPECT_EQ(in_share, (std::vector<std::string>{"remote.ref", "remote.zqf"}));
    // Nothing is written into the local folder in this mode.
    EXPECT_TRUE(files_in_folder().empty());
    EXPECT_EQ(platform_.shown_of(kind::modeless_window).size(), 1u);
    expect_command_ended_cleanly(form_->Make_AWG_Command);
}

TEST_F(OutputCommands, TesterModeWritesTheReferenceBesideTheOutput)
{
    state_.LoginSucceeded = true;
    set_signal(1, 4, 3);
    // The default uplink (DPCCH alone) at 4 samples per chip over 3 frames, with the reference requested.
    QTemporaryDir expected_dir;
    // Kept apart from folder_, so the listing at the end holds only the commands' files.
    const std::string expected_path = expected_dir.path().toStdString() + "/expected.ref";
    const synth_params request{0, 1, 2, 51, 4, 3, 1, 1, 1, 0.0};
    const ul_channel_rec dpcch{1, 2, 0, 2, 0.0, 0, 0};
    write_expected_reference(request, &dpcch, expected_path);
    const std::string expected = read_file(expected_path);
    for (bool awg : {true, false}) {
        SCOPED_TRACE(awg ? awg_title : floating_title);
        // Leftovers of an earlier signal in the reference buffer must not reach the file.
        std::fill(state_.ref_buffer.begin(), state_.ref_buffer.end(), iq_pair{0.125, -0.125});
        // The floating output name has two dots, to show which part of the name Change_Extension
        // replaces.
        const std::string chosen = folder_ + (awg ? "/sig.zqf" : "/sig.v2.csv");
        platform_.answer_file_dialog(chosen);
        awg ? click_awg() : click_floating();
        std::string reference = chosen;
        // Only the last extension changes: "sig.zqf" becomes "sig.ref" and "sig.v2.csv" becomes
        // "sig.v2.ref".
        app::Change_Extension(reference, "ref");
        // One line per chip, with no oversampling: 3 × chips_per_frame.
        EXPECT_EQ(line_count(reference), 3u * chips_per_frame);
        EXPECT_TRUE(read_file(reference) == expected) << "the reference is not the synthesis's chip-rate copy";
    }
    // Both outputs and both references, and nothing else.
    EXPECT_EQ(files_in_folder(), (std::vector<std::string>{"sig.ref", "sig.v2.csv", "sig.v2.ref", "sig.zqf"}));
}

TEST_F(OutputCommands, FileThatCannotBeWrittenIsReported)
{
    set_signal(1, 4, 1);
    // A folder already holds the chosen name, so no file can be created there (root may write anywhere else).
    const std::string taken = folder_ + "/taken.zqf";
    // The same folder serves both passes, and neither command can replace it.
    std::filesystem::create_directory(taken);
    for (bool awg : {true, false}) {
        SCOPED_TRACE(awg ? awg_title : floating_title);
        platform_.shown.clear();
        platform_.answer_file_dialog(taken);
        awg ? click_awg() : click_floating();
        const auto messages = platform_.shown_of(kind::critical_message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, awg ? awg_title : floating_title);
        // The message names the path that could not be written.
        EXPECT_THAT(messages[0].text, ::testing::HasSubstr(taken));
        EXPECT_TRUE(platform_.shown_of(kind::modeless_window).empty()) << "no PAPR window after a failure";
        expect_command_ended_cleanly(awg ? form_->Make_AWG_Command : form_->Make_Floating_Command);
    }
}

// A save waits for another program's lock on the file it replaces and, when the lock outlasts the wait, says who
// stands in its way; the file stays as the other program has it.
TEST_F(OutputCommands, FileAnotherProgramHoldsLockedIsReportedAsLocked)
{
    set_signal(1, 4, 1);
    const std::string held = folder_ + "/held.csv";
    // Written before the lock is taken, so its content can be checked once the save has given up.
    std::ofstream(held, std::ios::binary) << "another program's data\n";
    app::lock_holder other_program(held, app::lock_kind::flock_exclusive);
    ASSERT_TRUE(other_program.held());
    platform_.answer_file_dialog(held);
    click_floating();
    const auto messages = platform_.shown_of(kind::critical_message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, floating_title);
    EXPECT_THAT(messages[0].text, ::testing::HasSubstr(held));
    // The message must end with this sentence, after the path.
    EXPECT_THAT(messages[0].text,
                ::testing::EndsWith("\nAnother program holds a lock on this file; the file is left as it was."));
    // The command gave up, and the other program's data is unchanged.
    EXPECT_EQ(read_file(held), "another program's data\n");
    expect_command_ended_cleanly(form_->Make_Floating_Command);
}

// A data_num that does not match the signal (only a hand-edited settings file holds one) must not make a
// command write samples the synthesis did not produce.
TEST_F(OutputCommands, SampleCountBeyondTheSignalIsRefused)
{
    for (bool awg : {true, false}) {
        SCOPED_TRACE(awg ? awg_title : floating_title);
        platform_.shown.clear();
        // set_signal restores a consistent signal, and only data_num is then raised to one more
        // sample than the synthesis makes.
        set_signal(1, 4, 1);
        state_.settings_rec.uplink.data_num = 4 * chips_per_frame + 1;
        platform_.answer_file_dialog(folder_ + "/long.zqf");
        awg ? click_awg() : click_floating();
        const auto messages = platform_.shown_of(kind::critical_message);
        ASSERT_EQ(messages.size(), 1u);
        // The same message for both commands, and it comes without a PAPR window.
        EXPECT_EQ(messages[0].text, "Error: invalid data.");
        EXPECT_EQ(messages[0].caption, awg ? awg_title : floating_title);
        EXPECT_TRUE(platform_.shown_of(kind::modeless_window).empty());
        expect_command_ended_cleanly(awg ? form_->Make_AWG_Command : form_->Make_Floating_Command);
    }
    // Neither pass created long.zqf.
    EXPECT_TRUE(files_in_folder().empty());
}

TEST_F(OutputCommands, FailedCopyToTheInstrumentLeavesNoTemporaryFile)
{
    state_.output_destination = 2;
    const std::string share = mount_stand_in_share();
    set_signal(1, 4, 1);
    // The platform reports the copy onto the share as failed.
    platform_.fail_copy = true;
    platform_.answer_file_dialog(share + "/remote.zqf");
    click_awg();
    const auto messages = platform_.shown_of(kind::critical_message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, awg_title);
    EXPECT_THAT(messages[0].text, ::testing::HasSubstr(share + "/remote.zqf"));
    // The share is empty afterwards, and expect_command_ended_cleanly confirms that the temporary
    // file was deleted as well.
    EXPECT_TRUE(std::filesystem::is_empty(share)) << "nothing, not even the copy's new file, stays in the share";
    expect_command_ended_cleanly(form_->Make_AWG_Command);
}

TEST_F(OutputCommands, MissingLibraryIsReportedAndTheButtonComesBack)
{
    // The override sends the library lookup to a folder with no libraries in it.
    platform_.program_folder_override = folder_;  // no libraries here
    for (bool awg : {true, false}) {
        SCOPED_TRACE(awg ? awg_title : floating_title);
        platform_.shown.clear();
        platform_.answer_file_dialog(folder_ + "/out.zqf");
        awg ? click_awg() : click_floating();
        const auto messages = platform_.shown_of(kind::critical_message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, awg ? awg_title : floating_title);
        // The message names libQUIMBEL.so.
        EXPECT_THAT(messages[0].text, ::testing::HasSubstr("libQUIMBEL.so"));
        // After the failure the button is enabled again and the pointer is no longer busy.
        EXPECT_TRUE((awg ? form_->Make_AWG_Command : form_->Make_Floating_Command)->isEnabled());
        EXPECT_FALSE(platform_.busy);
    }
    EXPECT_TRUE(files_in_folder().empty());
}

}  // namespace

TORVEX_GUI_TEST_MAIN()
