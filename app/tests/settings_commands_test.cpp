// "Load Settings", "Save Settings", "Default Settings" and "Set Test Model" driven through the real main window,
// with the file dialogs answered by the scripted platform and the file library loaded from the program's folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLabel>
#include <QScrollBar>
#include <QTabBar>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "handlers/file_prompts.h"
#include "lock_holder.h"
#include "logic/test_model_preset.h"
#include "program_run.h"
#include "result_messages.h"
#include "settings_defaults.h"
#include "test_models.h"
#include "ui/static_controls.h"

namespace app {
namespace {

using test::default_settings;
using test::program_folder;
using test::program_run;
using kind = ui::scripted_platform::kind;

constexpr const char* settings_filter =
    "Uplink config files(*.ucf)|*.ucf|Downlink config files(*.dcf)|*.dcf|all files(*.*)|*.*";

// An uplink away from its defaults but consistent in itself.
settings_rec changed_uplink()
{
    settings_rec rec = default_settings();
    link_general_rec& ul = rec.general[settings::link_uplink];
    ul.over_sample = 10;
    ul.signal_length = 3;
    ul.filter_type = 1;
    ul.marker1_sw = 2;
    ul.marker1_st = 100;
    ul.marker1_hi = 200;
    rec.uplink.sample_rate = 10 * settings::chip_rate_hz;
    rec.uplink.data_num = 10 * settings::chips_per_frame * 3;
    rec.uplink.scrambling_no = 0xABCDE;
    rec.uplink.channel[0].power = -12.25;
    return rec;
}

class SettingsCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(test::file_library().save_Config, nullptr) << "libQUIMBEL.so missing beside the test";
        ASSERT_TRUE(files_.isValid());
        run_ = std::make_unique<program_run>(folder_);
        ASSERT_EQ(run_->state.current_link, settings::link_uplink) << "the window starts on the uplink";
    }
    void TearDown() override { run_.reset(); }

    std::string file(const char* name) const { return files_.filePath(name).toStdString(); }

    // The link's part of rec as the link settings file holds it.
    std::string link_bytes(const settings_rec& rec, int link)
    {
        return test::link_file_bytes(rec, link, 0, file("compare.tmp"));
    }

    void load(const std::string& path)
    {
        run_->platform.answer_file_dialog(path);
        program_run::click(run_->window->Load_Settings_Command);
    }

    // "Save Settings" onto path, answered through the stand-in, by an ordinary user: under root, the save runs as
    // nobody, whom file and folder modes bind.
    void save_as_ordinary_user(const std::string& path)
    {
        const bool root = geteuid() == 0;
        if (root) {
            ASSERT_TRUE(setegid(65534) == 0 && seteuid(65534) == 0);
        }
        run_->platform.answer_file_dialog(path);
        program_run::click(run_->window->Save_Settings_Command);
        if (root) {
            ASSERT_TRUE(seteuid(0) == 0 && setegid(0) == 0);
        }
    }

    void expect_command_ended(QWidget* button)
    {
        EXPECT_TRUE(button->isEnabled());
        EXPECT_FALSE(run_->platform.busy);
        EXPECT_FALSE(run_->state.command_busy);
    }

    program_folder folder_;
    QTemporaryDir files_;
    std::unique_ptr<program_run> run_;
};

// Makes the downlink the link being edited and shows its channel table, as a user does.
void show_downlink_table(program_run& run)
{
    program_run::click(run.window->Link_Selection_Option[0]);
    ASSERT_TRUE(run.window->Downlink_Tab->isVisible());
    program_run::click_tab(run.window->Downlink_Tab, 1);
}

// Picks entry `position` of the test-model list with the keyboard and presses "Set Test Model".
void apply_test_model(program_run& run, int position)
{
    program_run::choose_by_keys(run.window->TestModel, position);
    program_run::click(run.window->SetTestModel);
}

TEST_F(SettingsCommands, LoadAsksForAFileOfTheLinkBeingEditedAndCancelChangesNothing)
{
    const std::string before = link_bytes(run_->state.settings_rec, 1);
    run_->platform.cancel_file_dialog();
    program_run::click(run_->window->Load_Settings_Command);

    const auto dialogs = run_->platform.shown_of(kind::file_dialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].dialog_kind, ui::file_dialog_kind::open);
    EXPECT_EQ(dialogs[0].caption, "Uplink Config Data Load");
    EXPECT_EQ(dialogs[0].dialog.Filter, settings_filter);
    EXPECT_EQ(dialogs[0].dialog.FilterIndex, 1);
    EXPECT_EQ(dialogs[0].dialog.Flags, 0x28020A);
    EXPECT_EQ(dialogs[0].dialog.InitDir, program_run::current_folder);
    EXPECT_EQ(dialogs[0].dialog.FileName, "");

    EXPECT_EQ(run_->state.current_path, program_run::current_folder);
    EXPECT_EQ(link_bytes(run_->state.settings_rec, 1), before);
    EXPECT_TRUE(run_->platform.busy_changes.empty());
    EXPECT_TRUE(run_->messages_shown().empty());
    expect_command_ended(run_->window->Load_Settings_Command);
}

TEST_F(SettingsCommands, LoadReadsTheFileIntoTheUplinkAndShowsItsPage)
{
    const settings_rec saved = changed_uplink();
    std::filesystem::create_directory(file("sub"));
    const std::string path = file("sub") + "/mine.ucf";
    ASSERT_EQ(test::file_library().save_Config(path.c_str(), &saved, 1, 2), 0);
    const std::string downlink_before = link_bytes(run_->state.settings_rec, 0);

    load(path);
    EXPECT_EQ(link_bytes(run_->state.settings_rec, 1), link_bytes(saved, 1));
    EXPECT_EQ(link_bytes(run_->state.settings_rec, 0), downlink_before) << "the other link is untouched";
    EXPECT_EQ(run_->state.ul_active_tab, 2);
    EXPECT_EQ(run_->window->Uplink_Tab->Tab(), 2);
    // The pages show the loaded record.
    EXPECT_EQ(run_->window->Over_Sample_Text[1]->Text(), "10");
    EXPECT_EQ(run_->window->SC_UL[1]->Text(), std::to_string(0xABCDE));
    EXPECT_EQ(run_->window->CH_POWER_UL[0]->Text(), "-12.25");
    EXPECT_EQ(run_->state.current_path, file("sub") + "/");
    EXPECT_TRUE(run_->messages_shown().empty());
    EXPECT_EQ(run_->platform.busy_changes, (std::vector<bool>{true, false}));
    EXPECT_GE(run_->platform.pending_event_runs, 2);
    expect_command_ended(run_->window->Load_Settings_Command);
}

TEST_F(SettingsCommands, FailedLoadKeepsTheSettingsAndThePageAndTheFolderFollowsTheFile)
{
    const settings_rec saved = changed_uplink();
    const std::string good = file("good.ucf");
    ASSERT_EQ(test::file_library().save_Config(good.c_str(), &saved, 1, 2), 0);
    const std::string text = test::read_file(good);
    const std::string downlink_file = file("other.dcf");
    ASSERT_EQ(test::file_library().save_Config(downlink_file.c_str(), &saved, 0, 2), 0);
    std::filesystem::create_directory(file("cut"));
    test::write_file(file("cut") + "/cut.ucf", text.substr(0, text.find("channel[6]_power")));
    std::filesystem::create_directory(file("gone"));
    // A value the writer would refuse, late in the file: its fixed-point line would not fit a line of the file.
    std::filesystem::create_directory(file("huge"));
    const std::size_t power = text.find("channel[7]_power:");
    test::write_file(file("huge") + "/huge.ucf",
                     text.substr(0, power) + "channel[7]_power:1e250" + text.substr(text.find('\n', power)));

    const struct {
        const char* name;
        std::string path;
        int code;
    } cases[] = {
        {"a downlink file", downlink_file, 4},
        {"a file cut in the channel rows", file("cut") + "/cut.ucf", 3},
        {"a file that is not there", file("gone") + "/none.ucf", 5},
        {"a power that could not be saved again", file("huge") + "/huge.ucf", 3},
    };
    program_run::click_tab(run_->window->Uplink_Tab, 1);
    const std::string before = link_bytes(run_->state.settings_rec, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run_->platform.shown.clear();
        load(c.path);
        const auto messages = run_->messages_shown();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, "Load Settings");
        EXPECT_EQ(messages[0].text, settings::error_message(c.code));
        EXPECT_EQ(link_bytes(run_->state.settings_rec, 1), before) << "the previous settings are back";
        EXPECT_EQ(run_->state.ul_active_tab, 1);
        EXPECT_EQ(run_->window->Uplink_Tab->Tab(), 1);
        const std::string folder = std::filesystem::path(c.path).parent_path().string() + "/";
        EXPECT_EQ(run_->state.current_path, folder);
        expect_command_ended(run_->window->Load_Settings_Command);

        // The next dialog opens in the folder of the file chosen last.
        run_->platform.cancel_file_dialog();
        program_run::click(run_->window->Save_Settings_Command);
        EXPECT_EQ(run_->platform.shown_of(kind::file_dialog).back().dialog.InitDir, folder);
    }

    // The same with the downlink being edited: an uplink file is refused on its first line.
    show_downlink_table(*run_);
    apply_test_model(*run_, 3);
    const std::string downlink_before = link_bytes(run_->state.settings_rec, 0);
    run_->platform.shown.clear();
    load(good);
    const auto dialogs = run_->platform.shown_of(kind::file_dialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "Downlink Config Data Load");
    EXPECT_EQ(dialogs[0].dialog.FilterIndex, 2);
    const auto messages = run_->messages_shown();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Load Settings");
    EXPECT_EQ(messages[0].text, "Error: invalid file.");
    EXPECT_EQ(link_bytes(run_->state.settings_rec, 0), downlink_before);
    EXPECT_EQ(run_->window->Downlink_Tab->Tab(), 1);
}

TEST_F(SettingsCommands, SaveWritesTheLinkBeingEditedAsTyped)
{
    load([&] {
        const settings_rec saved = changed_uplink();
        const std::string path = file("start.ucf");
        test::file_library().save_Config(path.c_str(), &saved, 1, 0);
        return path;
    }());
    program_run::click_tab(run_->window->Uplink_Tab, 2);
    std::filesystem::create_directory(file("out"));
    const std::string chosen = file("out") + "/mine";  // no extension: used as typed
    run_->platform.answer_file_dialog(chosen);
    program_run::click(run_->window->Save_Settings_Command);

    const auto dialogs = run_->platform.shown_of(kind::file_dialog);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].dialog_kind, ui::file_dialog_kind::save);
    EXPECT_EQ(dialogs[1].caption, "Uplink Config Data Save");
    EXPECT_EQ(dialogs[1].dialog.Filter, settings_filter);
    EXPECT_EQ(dialogs[1].dialog.FilterIndex, 1);
    EXPECT_EQ(dialogs[1].dialog.Flags, 0x28020A);
    EXPECT_EQ(dialogs[1].dialog.InitDir, files_.path().toStdString() + "/");

    ASSERT_TRUE(std::filesystem::is_regular_file(chosen));
    EXPECT_EQ(test::read_file(chosen), test::link_file_bytes(changed_uplink(), 1, 2, file("expected")));
    EXPECT_THAT(test::read_file(chosen), ::testing::StartsWith("3GPP_Uplink_Configuration_File\n"));
    EXPECT_EQ(run_->state.current_path, file("out") + "/");
    EXPECT_TRUE(run_->messages_shown().empty());
    expect_command_ended(run_->window->Save_Settings_Command);

    // A name that cannot be created: message 6, the settings as they were.
    std::filesystem::create_directory(file("taken.ucf"));
    run_->platform.answer_file_dialog(file("taken.ucf"));
    program_run::click(run_->window->Save_Settings_Command);
    const auto messages = run_->messages_shown();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Save Settings");
    EXPECT_EQ(messages[0].text, settings::error_message(6));
    EXPECT_EQ(link_bytes(run_->state.settings_rec, 1), link_bytes(changed_uplink(), 1));
    expect_command_ended(run_->window->Save_Settings_Command);
}

TEST_F(SettingsCommands, DefaultSettingsResetOnlyTheLinkBeingEdited)
{
    // The uplink with three DPDCH on: the HS-DPCCH code follows their count.
    const settings_rec saved = changed_uplink();
    const std::string path = file("start.ucf");
    ASSERT_EQ(test::file_library().save_Config(path.c_str(), &saved, 1, 2), 0);
    load(path);
    const std::string downlink_before = link_bytes(run_->state.settings_rec, 0);
    auto* dpdch_count = test::find_control<ui::text_box>(*run_->window, "CH_MULTI_UL", 2);
    ASSERT_NE(dpdch_count, nullptr);
    program_run::click(test::find_control<ui::command_button>(*run_->window, "CH_STAT_UL", 2));
    ASSERT_TRUE(test::show_and_activate(*run_->window));
    dpdch_count->setFocus();
    QTest::keyClick(dpdch_count, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dpdch_count, "3");
    QTest::keyClick(dpdch_count, Qt::Key_Return);
    ASSERT_EQ(run_->state.settings_rec.uplink.total_multiples, 4);
    ASSERT_NE(run_->state.settings_rec.uplink.channel[1].no, 33);

    program_run::click(run_->window->Default_Setting_Command);
    EXPECT_EQ(link_bytes(run_->state.settings_rec, 1), link_bytes(default_settings(), 1));
    EXPECT_EQ(link_bytes(run_->state.settings_rec, 0), downlink_before);
    EXPECT_EQ(run_->window->Uplink_Tab->Tab(), 2) << "the page stays";
    EXPECT_EQ(run_->window->Over_Sample_Text[1]->Text(), "25");
    EXPECT_EQ(run_->window->CH_NO_UL[1]->Text(), "33");
    EXPECT_EQ(run_->window->CH_IQ_UL[1]->Text(), "Q");
    EXPECT_FALSE(run_->window->CH_POWER_UL[2]->Visible()) << "only the DPCCH row is shown";
    EXPECT_TRUE(run_->window->CH_POWER_UL[0]->Visible());
    EXPECT_EQ(run_->platform.shown_of(kind::file_dialog).size(), 1u) << "no confirmation";
    EXPECT_TRUE(run_->messages_shown().empty());
    expect_command_ended(run_->window->Default_Setting_Command);

    // The downlink: a test model first, then the defaults leave the P-CPICH row and one index cell.
    show_downlink_table(*run_);
    apply_test_model(*run_, 2);
    const std::string uplink_before = link_bytes(run_->state.settings_rec, 1);
    program_run::click(run_->window->Default_Setting_Command);
    EXPECT_EQ(link_bytes(run_->state.settings_rec, 0), link_bytes(default_settings(), 0));
    EXPECT_EQ(link_bytes(run_->state.settings_rec, 1), uplink_before);
    EXPECT_TRUE(run_->window->CH_POWER_DL[0]->Visible());
    EXPECT_FALSE(run_->window->CH_POWER_DL[25]->Visible());
    EXPECT_TRUE(run_->window->CH_INDEX_DL[0]->Visible());
    EXPECT_FALSE(run_->window->CH_INDEX_DL[1]->Visible());
    EXPECT_EQ(run_->window->Downlink_Tab->Tab(), 1);
    expect_command_ended(run_->window->Default_Setting_Command);
}

// A hand-edited file may hold values that no editor accepts: they are shown as stored, and a waveform command
// refuses what it cannot make.
TEST_F(SettingsCommands, OutOfRangeValuesLoadAsStoredAndTheCommandsRefuseThem)
{
    for (int link : {1, 0}) {
        SCOPED_TRACE(link == 0 ? "downlink" : "uplink");
        settings_rec rec = default_settings();
        link_general_rec& g = rec.general[link];
        g.over_sample = 70;
        g.filter_len = 3;
        g.filter_type = 9;
        g.signal_length = 9;
        g.marker1_sw = 7;
        g.marker1_st = -5;
        rec.uplink.channel[2].rate = 12;
        rec.uplink.channel_index[1] = 77;
        rec.uplink.total_multiples = 30;
        rec.uplink.scrambling_no = -3;
        rec.downlink.channel[30] = {-3.0, 8, 0, 900, 200, 9, -1, 5, 1, 2};
        rec.downlink.channel_index[0] = 500;
        rec.downlink.channel_index[1] = -7;
        rec.downlink.total_multiples = 400;
        rec.downlink.channel_type[7] = {2, 300};
        rec.downlink.scrambling_no = 9'999'999;
        const std::string path = file(link == 1 ? "odd.ucf" : "odd.dcf");
        ASSERT_EQ(test::file_library().save_Config(path.c_str(), &rec, static_cast<int16_t>(link), 1), 0);
        if (link == 0) show_downlink_table(*run_);
        load(path);
        EXPECT_TRUE(run_->messages_shown().empty());
        EXPECT_EQ(run_->window->Over_Sample_Text[link]->Text(), "70");
        EXPECT_EQ(run_->window->Filter_Length_Text[link]->Text(), "3");

        run_->platform.answer_file_dialog(file("refused.zqf"));
        program_run::click(run_->window->Make_AWG_Command);
        ASSERT_EQ(run_->messages_shown().size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(file("refused.zqf")));
        run_->platform.shown.clear();
    }
}

TEST_F(SettingsCommands, EachTestModelAppliedTwiceEqualsOnce)
{
    show_downlink_table(*run_);
    settings::test_model_table presets{};
    settings::Set_Test_Model_Table_TM1(presets);
    settings::Set_Test_Model_Table_TM2_TM5(presets);
    for (int p = 0; p < settings::test_model_count; ++p) {
        SCOPED_TRACE(settings::test_model_names[static_cast<std::size_t>(p)]);
        settings_rec expected = run_->state.settings_rec;
        copy_test_model(expected.downlink, presets[static_cast<std::size_t>(p)]);
        expected.downlink.total_multiples = presets[static_cast<std::size_t>(p)].count;

        apply_test_model(*run_, p);
        const std::string once = link_bytes(run_->state.settings_rec, 0);
        apply_test_model(*run_, p);
        EXPECT_EQ(link_bytes(run_->state.settings_rec, 0), once);
        const dl_section_rec& d = run_->state.settings_rec.downlink;
        EXPECT_EQ(d.total_multiples, presets[static_cast<std::size_t>(p)].count);
        for (int r = 0; r < settings::dl_row_count; ++r) {
            EXPECT_EQ(d.channel[r].stat, expected.downlink.channel[r].stat) << "row " << r;
            EXPECT_EQ(d.channel_index[r], expected.downlink.channel_index[r]) << "entry " << r;
        }
        EXPECT_EQ(link_bytes(run_->state.settings_rec, 1), link_bytes(default_settings(), 1));
        expect_command_ended(run_->window->SetTestModel);
    }
    EXPECT_TRUE(run_->messages_shown().empty()) << "every preset is orthogonal";
}

TEST_F(SettingsCommands, TestModel4WithoutPcpichLeavesTwoRows)
{
    show_downlink_table(*run_);
    apply_test_model(*run_, 2);  // many DPCH rows on first
    apply_test_model(*run_, 6);
    ASSERT_EQ(run_->window->TestModel->Text(), "TestModel4 P-CPICH OFF");
    const dl_section_rec& d = run_->state.settings_rec.downlink;
    EXPECT_EQ(d.total_multiples, 2);
    EXPECT_EQ(d.channel_index[0], 1);
    EXPECT_EQ(d.channel_index[1], 2);
    EXPECT_EQ(d.channel_index[2], -1);
    EXPECT_EQ(d.channel[1].power, 0.0);
    EXPECT_EQ(d.channel[2].power, 0.0);
    EXPECT_EQ(d.channel_type[settings::dl_type_p_cpich - 1].state, settings::state_off);
    int active = 0;
    for (const auto& row : d.channel) active += row.stat == settings::state_on;
    EXPECT_EQ(active, 2);
}

// A hand-edited downlink file whose codes and seeds no editor would accept: DPCH row 25 at 960 ksps with code 100
// and PN9 seed 600, PICH, HS-SCCH and HS-PDSCH codes beyond their fixed spreading factors, PCCPCH seed 0 and an
// HS-SCCH seed 99999. P-CPICH, PCCPCH and DPCH row 25 are in use; four samples per chip over one frame.
settings_rec hand_edited_downlink()
{
    settings_rec rec = default_settings();
    dl_section_rec& d = rec.downlink;
    d.channel_type[2].state = settings::state_on;
    d.channel_type[7] = {settings::state_on, 1};
    d.channel_type[4].state = settings::state_off;
    const int16_t rows[] = {0, 2, 25};
    for (int r = 0; r < settings::dl_row_count; ++r) {
        d.channel[r].stat = settings::state_off;
        d.channel_index[r] = -1;
    }
    for (int k = 0; k < 3; ++k) {
        d.channel_index[k] = rows[k];
        d.channel[rows[k]].stat = settings::state_on;
    }
    d.total_multiples = 3;
    d.channel[25].rate = 8;
    d.channel[25].no = 100;
    d.channel[25].data = 1;
    d.channel[25].seed = 600;
    d.channel[2].data = 1;
    d.channel[2].seed = 0;
    d.channel[4].no = 600;
    d.channel[5].no = 300;
    d.channel[5].data = 1;
    d.channel[5].seed = 99999;
    d.channel[9].no = 300;
    rec.general[0].over_sample = 4;
    rec.general[0].signal_length = 1;
    d.sample_rate = 4 * settings::chip_rate_hz;
    d.data_num = 4 * settings::chips_per_frame;
    return rec;
}

// Every named control of the downlink pages: visibility, enabled state, text or list position, a spin's range,
// the value of a spin that is not bound to a box (a bound spin steps from its box's number), and the place of
// what can be seen (a hidden line is placed when it is shown).
std::vector<std::string> downlink_view(Form1& window)
{
    std::vector<std::string> view;
    for (QWidget* c : window.Downlink_Tab->findChildren<QWidget*>()) {
        const std::string name = c->objectName().toStdString();
        // The preset list is a choice, not settings; qt_ names are the toolkit's own parts (a list's pop-up).
        if (name.empty() || name.rfind("qt_", 0) == 0 || name == "TestModel") continue;
        std::string line = name;
        const auto element = [&line](int index) { line += "(" + std::to_string(index) + ")"; };
        if (auto* b = dynamic_cast<ui::text_box*>(c)) {
            element(b->Index);
            line += " " + b->Text();
        } else if (auto* l = dynamic_cast<ui::list_box*>(c)) {
            element(l->Index);
            line += " #" + l->Text();
        } else if (auto* s = dynamic_cast<ui::spin_button*>(c)) {
            element(s->Index);
            line += " " + std::to_string(s->Min()) + ".." + std::to_string(s->Max());
            if (s->buddy() == nullptr) line += " = " + std::to_string(s->Value());
        } else if (auto* b = dynamic_cast<ui::command_button*>(c)) {
            element(b->Index);
            line += " " + b->Caption() + " " + std::to_string(b->BackColor());
        } else if (auto* l = dynamic_cast<ui::label*>(c)) {
            element(l->Index);
            line += " " + l->Caption();
        } else if (auto* bar = dynamic_cast<QScrollBar*>(c)) {
            line += " " + std::to_string(bar->value());
        }
        line += c->isHidden() ? " hidden" : "";
        line += c->isEnabled() ? "" : " disabled";
        if (c->isVisibleTo(window.Downlink_Tab)) line += " @" + std::to_string(c->y());
        view.push_back(line);
    }
    return view;
}

// Loading the same hand-edited file gives the same record, cells and waveform whatever the window showed before:
// every code and seed comes to its nearest bound in the record and in its cell.
TEST_F(SettingsCommands, LoadingAFileGivesTheSameWindowAfterAnyPriorState)
{
    const settings_rec file_settings = hand_edited_downlink();
    const std::string path = file("edited.dcf");
    ASSERT_EQ(test::file_library().save_Config(path.c_str(), &file_settings, 0, 1), 0);

    const auto scroll_to_the_end = [](program_run& run) {
        program_run::click(test::find_control<ui::command_button>(*run.window, "CH_STAT_DL", 7));
        program_run::type_and_enter(test::find_control<ui::text_box>(*run.window, "CH_MULTI_DL", 7), "128");
        ASSERT_EQ(run.state.settings_rec.downlink.total_multiples, 129);
        QTest::keyClick(run.window->VScroll1, Qt::Key_End);
        ASSERT_EQ(run.window->VScroll1->Value(), run.window->VScroll1->Max());
    };
    const struct {
        const char* name;
        std::function<void(program_run&)> prepare;
    } cases[] = {
        {"the defaults", [](program_run&) {}},
        {"a test model", [](program_run& run) { apply_test_model(run, 2); }},
        {"a scrolled 128-row table", scroll_to_the_end},
        {"rows edited to the file's values",
         [](program_run& run) {
             Form1& w = *run.window;
             program_run::click(w.Default_Setting_Command);
             program_run::click(test::find_control<ui::command_button>(w, "CH_STAT_DL", 7));
             program_run::click(test::find_control<ui::command_button>(w, "CH_STAT_DL", 2));
             ui::list_box* rate = w.CH_RATE_DL[25];
             rate->showPopup();
             QAbstractItemView* entries = rate->view();
             ASSERT_TRUE(QTest::qWaitFor([entries] { return entries->isVisible(); }, 5000));
             entries->setCurrentIndex(entries->model()->index(7, 0));
             QTest::keyClick(entries, Qt::Key_Return);
             ASSERT_EQ(rate->Text(), "960");
             program_run::type_and_enter(w.CH_SEED_DL[25], "1FF");
             program_run::type_and_enter(w.CH_SEED_DL[2], "1");
             ASSERT_EQ(run.state.settings_rec.downlink.channel[25].seed, 511);
         }},
    };

    std::string first_record;
    std::vector<std::string> first_view;
    std::string first_waveform;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run_ = std::make_unique<program_run>(folder_);
        ASSERT_TRUE(test::show_and_activate(*run_->window));
        show_downlink_table(*run_);
        c.prepare(*run_);
        load(path);
        ASSERT_TRUE(run_->messages_shown().empty());

        const dl_section_rec& d = run_->state.settings_rec.downlink;
        Form1& w = *run_->window;
        EXPECT_EQ(d.channel[25].no, 3);
        EXPECT_EQ(w.CH_NO_DL[25]->Text(), "3");
        EXPECT_EQ(w.CH_NO_UD_DL[25]->Max(), 3);
        EXPECT_EQ(d.channel[25].seed, 511);
        EXPECT_EQ(w.CH_SEED_DL[25]->Text(), "1FF");
        EXPECT_EQ(d.channel[2].seed, 1);
        EXPECT_EQ(w.CH_SEED_DL[2]->Text(), "1");
        EXPECT_EQ(d.channel[4].no, 255);
        EXPECT_EQ(w.CH_NO_DL[4]->Text(), "255");
        EXPECT_EQ(d.channel[5].no, 127);
        EXPECT_EQ(d.channel[5].seed, 511);
        EXPECT_EQ(d.channel[9].no, 15);
        EXPECT_EQ(w.CH_NO_DL[9]->Text(), "15");
        EXPECT_EQ(w.VScroll1->Value(), 0) << "three lines fit in the window";
        EXPECT_EQ(w.Picture1[1]->Top(), 0);

        run_->platform.answer_file_dialog(file("wave.txt"));
        program_run::click(w.Make_Floating_Command);
        EXPECT_TRUE(run_->messages_shown().empty());
        const std::string waveform = test::read_file(file("wave.txt"));
        EXPECT_FALSE(waveform.empty());
        std::filesystem::remove(file("wave.txt"));

        if (first_view.empty()) {
            first_record = link_bytes(run_->state.settings_rec, 0);
            first_view = downlink_view(w);
            first_waveform = waveform;
            continue;
        }
        EXPECT_EQ(link_bytes(run_->state.settings_rec, 0), first_record);
        const std::vector<std::string> view = downlink_view(w);
        EXPECT_EQ(view.size(), first_view.size());
        for (std::size_t i = 0; i < std::min(view.size(), first_view.size()); ++i) {
            EXPECT_EQ(view[i], first_view[i]) << "control " << i;
        }
        EXPECT_TRUE(waveform == first_waveform) << "the waveforms differ";
    }
}

// "Set Test Model" and "Load Settings" on a table scrolled to its end leave the window among the lines in use.
TEST_F(SettingsCommands, AScrolledTableShowsLinesInUseAfterARefresh)
{
    show_downlink_table(*run_);
    Form1& w = *run_->window;
    apply_test_model(*run_, 0);
    for (int position : {2, 0}) {
        SCOPED_TRACE(position);
        program_run::click(test::find_control<ui::command_button>(w, "CH_STAT_DL", 7));
        program_run::click(test::find_control<ui::command_button>(w, "CH_STAT_DL", 7));
        QTest::keyClick(w.VScroll1, Qt::Key_End);
        ASSERT_GT(w.VScroll1->Value(), 0);
        apply_test_model(*run_, position);
        const int lines = run_->state.settings_rec.downlink.total_multiples;
        EXPECT_LE(2 * w.VScroll1->Value(), std::max(0, 360 * lines - w.VScroll1->Height()));
        EXPECT_NEAR(w.Picture1[1]->Top(), -2 * w.VScroll1->Value(), 15);
    }
}

// DPDCH1's rate list is locked exactly while the record holds two or more DPDCH on, after a refresh as after
// a count change.
TEST_F(SettingsCommands, TheDpdch1RateLockFollowsTheRecordAfterARefresh)
{
    Form1& w = *run_->window;
    program_run::click_tab(w.Uplink_Tab, 1);
    ui::list_box* rate = w.CH_RATE_DPDCH[2];
    program_run::click(test::find_control<ui::command_button>(w, "CH_STAT_UL", 2));
    program_run::click(w.UpDown1[119]->up_arrow());
    ASSERT_EQ(run_->state.settings_rec.uplink.channel_type[2].multiples, 2);
    ASSERT_FALSE(rate->isEnabled());

    program_run::click(w.Default_Setting_Command);
    EXPECT_EQ(run_->state.settings_rec.uplink.channel_type[2].multiples, 1);
    EXPECT_TRUE(rate->isEnabled()) << "one DPDCH after the defaults";

    // A file with three DPDCH on and DPDCH1 at 960 ksps: locked; with one DPDCH at 60 ksps: free again, and
    // DPDCH1's code follows its rate in the record and the cell.
    settings_rec three = default_settings();
    ul_section_rec& u = three.uplink;
    u.channel_type[2] = {settings::state_on, 3};
    for (int k = 0; k < 4; ++k) {
        u.channel_index[k] = static_cast<int16_t>(k == 0 ? 0 : k + 1);
        u.channel[k == 0 ? 0 : k + 1].stat = settings::state_on;
    }
    u.total_multiples = 4;
    u.channel[2].rate = 8;
    u.channel[2].no = 1;
    ASSERT_EQ(test::file_library().save_Config(file("three.ucf").c_str(), &three, 1, 1), 0);
    load(file("three.ucf"));
    EXPECT_FALSE(rate->isEnabled());
    EXPECT_EQ(rate->Text(), "960");

    settings_rec one = three;
    one.uplink.channel_type[2] = {settings::state_on, 1};
    one.uplink.channel_index[2] = -1;
    one.uplink.channel_index[3] = -1;
    one.uplink.channel[3].stat = settings::state_off;
    one.uplink.channel[4].stat = settings::state_off;
    one.uplink.total_multiples = 2;
    one.uplink.channel[2].rate = 4;
    one.uplink.channel[2].no = 100;  // hand-edited: not the code of 60 ksps
    ASSERT_EQ(test::file_library().save_Config(file("one.ucf").c_str(), &one, 1, 1), 0);
    load(file("one.ucf"));
    EXPECT_TRUE(rate->isEnabled());
    EXPECT_EQ(rate->Text(), "60");
    EXPECT_EQ(run_->state.settings_rec.uplink.channel[2].no, 16);
    EXPECT_EQ(w.CH_NO_UL[2]->Text(), "16");
    // The same file again, with the list already at 60 ksps.
    load(file("one.ucf"));
    EXPECT_EQ(run_->state.settings_rec.uplink.channel[2].no, 16);
    EXPECT_EQ(w.CH_NO_UL[2]->Text(), "16");
}

TEST_F(SettingsCommands, SaveOntoAFileAnotherProgramHoldsWaitsUnderTheBusyPointerAndDropsInputMadeMeanwhile)
{
    // A colleague's file in a folder that takes no new file, so that it is written in place, and an ordinary user
    // saving: the folder's mode does not bind root.
    std::filesystem::permissions(files_.path().toStdString(), std::filesystem::perms(0755));
    const std::string folder = file("shared");
    const std::string target = folder + "/team.ucf";
    std::filesystem::create_directory(folder);
    test::write_file(target, "a colleague's settings\n");
    std::filesystem::permissions(target, std::filesystem::perms(0666));
    std::filesystem::permissions(folder, std::filesystem::perms(0555));
    // A first save binds the library while the program's folder can still be read.
    run_->platform.answer_file_dialog(file("mine.ucf"));
    program_run::click(run_->window->Save_Settings_Command);
    ASSERT_TRUE(run_->messages_shown().empty());
    run_->platform.busy_changes.clear();
    const std::string typed_before = run_->window->Filter_Length_Text[1]->Text();

    lock_holder other_program(target, lock_kind::ofd_exclusive);
    ASSERT_TRUE(other_program.held());
    std::atomic<bool> seen_waiting{false};
    std::atomic<bool> busy_while_waiting{false};
    // While the save waits, the user clicks the downlink option and types into a field with Enter.
    std::thread user([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!opened_here(target) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        seen_waiting = opened_here(target);
        busy_while_waiting = run_->platform.busy.load();
        QMetaObject::invokeMethod(
            run_->window.get(),
            [this] {
                program_run::click(run_->window->Link_Selection_Option[0]);
                QTest::keyClicks(run_->window->Filter_Length_Text[1], "9");
                QTest::keyClick(run_->window->Filter_Length_Text[1], Qt::Key_Return);
            },
            Qt::QueuedConnection);
    });
    ASSERT_NO_FATAL_FAILURE(save_as_ordinary_user(target));
    user.join();

    EXPECT_TRUE(seen_waiting) << "the save never waited";
    EXPECT_TRUE(busy_while_waiting) << "the busy pointer is on while the save waits";
    EXPECT_EQ(run_->platform.busy_changes, (std::vector<bool>{true, false}));
    const auto messages = run_->messages_shown();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Save Settings");
    EXPECT_EQ(messages[0].text, std::string(settings::error_message(6)) +
                                    "\nAnother program holds a lock on this file; the file is left as it was.");
    EXPECT_EQ(test::read_file(target), "a colleague's settings\n");
    // The click and the typing made during the wait did nothing.
    EXPECT_EQ(run_->state.current_link, settings::link_uplink);
    EXPECT_TRUE(run_->window->Link_Selection_Option[1]->Value());
    EXPECT_EQ(run_->window->Filter_Length_Text[1]->Text(), typed_before);
    EXPECT_EQ(link_bytes(run_->state.settings_rec, 1), link_bytes(default_settings(), 1));
    expect_command_ended(run_->window->Save_Settings_Command);

    // Once the other program lets go, the same save writes the file, and the window takes clicks again.
    other_program.release();
    ASSERT_NO_FATAL_FAILURE(save_as_ordinary_user(target));
    EXPECT_EQ(run_->messages_shown().size(), 1u);
    EXPECT_EQ(test::read_file(target), link_bytes(default_settings(), 1));
    program_run::click(run_->window->Link_Selection_Option[0]);
    EXPECT_EQ(run_->state.current_link, settings::link_downlink);
}

// A load of a file another program holds exclusively waits for it and then says who stands in its way: the
// reader's own code would call the file missing.
TEST_F(SettingsCommands, LoadOfAFileAnotherProgramHoldsLockedSaysSoAndKeepsTheSettings)
{
    const settings_rec saved = changed_uplink();
    const std::string held = file("held.ucf");
    ASSERT_EQ(test::file_library().save_Config(held.c_str(), &saved, 1, 2), 0);
    program_run::click_tab(run_->window->Uplink_Tab, 1);
    const std::string before = link_bytes(run_->state.settings_rec, 1);

    lock_holder other_program(held, lock_kind::flock_exclusive);
    ASSERT_TRUE(other_program.held());
    load(held);
    const auto messages = run_->messages_shown();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Load Settings");
    EXPECT_EQ(messages[0].text,
              "Error: the file cannot be read.\n"
              "Another program holds a lock on this file; the settings are left as they were.");
    EXPECT_EQ(link_bytes(run_->state.settings_rec, 1), before);
    EXPECT_EQ(run_->window->Uplink_Tab->Tab(), 1);
    expect_command_ended(run_->window->Load_Settings_Command);

    // Once the other program lets go, the same load reads the file.
    other_program.release();
    load(held);
    EXPECT_EQ(run_->messages_shown().size(), 1u);
    EXPECT_EQ(link_bytes(run_->state.settings_rec, 1), link_bytes(saved, 1));
    EXPECT_EQ(run_->window->Uplink_Tab->Tab(), 2);
}

// A save refused at once for another reason names no lock, though another program holds one: here a read-only
// file, which an ordinary user cannot write (root could), under a shared lock of another program.
TEST_F(SettingsCommands, SaveOntoAReadOnlyFileAnotherProgramHoldsSharedBlamesNoLock)
{
    std::filesystem::permissions(files_.path().toStdString(), std::filesystem::perms(0755));
    // A first save binds the library as the program's own user.
    run_->platform.answer_file_dialog(file("mine.ucf"));
    program_run::click(run_->window->Save_Settings_Command);
    ASSERT_TRUE(run_->messages_shown().empty());

    const std::string target = file("read-only.ucf");
    test::write_file(target, "settings kept read-only\n");
    lock_holder other_program(target, lock_kind::flock_shared);
    ASSERT_TRUE(other_program.held());
    std::filesystem::permissions(target, std::filesystem::perms(0444));
    ASSERT_NO_FATAL_FAILURE(save_as_ordinary_user(target));

    const auto messages = run_->messages_shown();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Save Settings");
    EXPECT_EQ(messages[0].text, settings::error_message(6));
    EXPECT_EQ(test::read_file(target), "settings kept read-only\n");
    expect_command_ended(run_->window->Save_Settings_Command);
}

}  // namespace
}  // namespace app

TORVEX_GUI_TEST_MAIN()
