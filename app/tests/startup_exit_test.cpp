// Start-up from the three default files in the program's folder, the exit dialog with "Save and Quit", "Quit
// without Saving", "Cancel" and its close box, and the page memory of both tab controls, driven through the real
// main window with the scripted platform.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTabBar>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "forms/form2.h"
#include "forms/frm_login.h"
#include "logic/test_model_preset.h"
#include "program_run.h"
#include "settings_defaults.h"
#include "test_models.h"

namespace app {
namespace {

using test::default_settings;
using test::program_folder;
using test::program_run;
using kind = ui::scripted_platform::kind;

// Index of the exit dialog's "Save and Quit" button in Form3's Exit_Program array, as the modal
// answers below click it; exit_with takes the same three values.
constexpr int save_and_quit = 0;
constexpr int quit_without_saving = 1;
constexpr int cancel = 2;

// Both links away from their defaults, each consistent in itself: the uplink at 8 samples per chip over two
// frames with its own scrambling code, the downlink holding a test model.
settings_rec saved_settings()
{
    // Starting from the defaults means every field not set below keeps its default, so link_bytes
    // comparisons against this record test only what the program read back.
    settings_rec rec = default_settings();
    // general is indexed by link: these tests treat index 1 as the uplink and 0 as the downlink,
    // matching Link_Selection_Option and the Over_Sample_Text boxes.
    link_general_rec& ul = rec.general[settings::link_uplink];
    ul.over_sample = 8;
    ul.signal_length = 2;
    ul.filter_len = 31;
    ul.iq_inverse = 2;
    // Sample rate and data size must follow over_sample and signal_length: 8 samples per chip
    // times chips_per_frame times 2 frames, so the saved file is consistent and nothing is
    // recomputed on load.
    rec.uplink.sample_rate = 8 * settings::chip_rate_hz;
    rec.uplink.data_num = 8 * settings::chips_per_frame * 2;
    rec.uplink.scrambling_no = 0x123456;
    rec.uplink.channel[0].power = -3.5;

    // The TM1 preset table is filled, then entry 2 is copied into the downlink together with its
    // channel count as total_multiples, so the downlink holds a whole test model.
    settings::test_model_table presets{};
    settings::Set_Test_Model_Table_TM1(presets);
    copy_test_model(rec.downlink, presets[2]);
    rec.downlink.total_multiples = presets[2].count;
    link_general_rec& dl = rec.general[settings::link_downlink];
    dl.over_sample = 4;
    dl.filter_type = 1;
    // One frame at 4 samples per chip: the rate is 4 times the chip rate and the size 4 times
    // chips_per_frame.
    rec.downlink.sample_rate = 4 * settings::chip_rate_hz;
    rec.downlink.data_num = 4 * settings::chips_per_frame;
    rec.downlink.scrambling_no = 17;
    return rec;
}

struct common_file {
    const char* host = "instrument";
    const char* address = "10.0.0.7";
    int16_t output = 2;
    int16_t addressing = 2;
    int16_t link = 0;
    const char* folder = "/data/waves/";
};

// Each test gets a fresh program folder, whose ucf, dcf and cmn paths are the three default files,
// and a scratch folder for link_bytes files and folders that dialogs are pointed at.
class StartupExit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every file written here goes through the library's own save functions, so the test needs
        // the library to be loaded with these functions found.
        ASSERT_NE(test::file_library().save_Config, nullptr) << "libQUIMBEL.so missing beside the test";
        ASSERT_TRUE(folder_.valid());
        ASSERT_TRUE(scratch_.isValid());
    }

    // Writes the uplink file with link 1 and the downlink file with link 0 from the same record,
    // each with its remembered tab page, plus the common file. All three use the library's format,
    // so start-up reads them as it reads files the program saved.
    void write_defaults(const settings_rec& rec, int16_t ul_tab, int16_t dl_tab, const common_file& c = {})
    {
        const auto& lib = test::file_library();
        ASSERT_EQ(lib.save_Config(folder_.ucf().c_str(), &rec, 1, ul_tab), 0);
        ASSERT_EQ(lib.save_Config(folder_.dcf().c_str(), &rec, 0, dl_tab), 0);
        ASSERT_EQ(
            lib.save_Common_Config(folder_.cmn().c_str(), c.host, c.address, c.output, c.addressing, c.link, c.folder),
            0);
    }

    // The link's part of rec as the link settings file holds it.
    std::string link_bytes(const settings_rec& rec, int link)
    {
        // Two records compare equal only when the library would write the same link file for them.
        // That file goes through the scratch file "link", and a fixed 0 is passed in place of the
        // tab page, so the remembered page never makes two records differ.
        return test::link_file_bytes(rec, link, 0, scratch_.filePath("link").toStdString());
    }

    // The start-up state when no usable common file is read: both links at their defaults, only
    // the shown link selected and its tab control visible, the first option of each radio pair set
    // on both pages, the default address and output, page 0 on both tab controls, the current
    // folder, and no message.
    void expect_default_state(const program_run& run, int shown_link)
    {
        const settings_rec defaults = default_settings();
        EXPECT_EQ(link_bytes(run.state.settings_rec, 0), link_bytes(defaults, 0));
        EXPECT_EQ(link_bytes(run.state.settings_rec, 1), link_bytes(defaults, 1));
        EXPECT_EQ(run.state.current_link, shown_link);
        EXPECT_EQ(run.state.active_link, shown_link);
        EXPECT_TRUE(run.window->Link_Selection_Option[shown_link]->Value());
        EXPECT_FALSE(run.window->Link_Selection_Option[1 - shown_link]->Value());
        EXPECT_EQ(run.window->Downlink_Tab->Visible(), shown_link == settings::link_downlink);
        EXPECT_EQ(run.window->Uplink_Tab->Visible(), shown_link == settings::link_uplink);
        for (int link : {0, 1}) {
            // Link 0 reads the downlink page's arrays and link 1 the uplink page's, so both pages
            // are checked.
            EXPECT_TRUE((link == 0 ? run.window->SaveMode_dl_Option : run.window->SaveMode_ul_Option)[0]->Value());
            EXPECT_TRUE((link == 0 ? run.window->IP_address_DL : run.window->IP_address_UL)[0]->Value());
        }
        EXPECT_EQ(run.state.ip_address, "0.0.0.0");
        EXPECT_EQ(run.state.host_name, "");
        EXPECT_EQ(run.state.output_destination, 1);
        EXPECT_EQ(run.state.ip_or_host_selector, 1);
        EXPECT_EQ(run.state.dl_active_tab, 0);
        EXPECT_EQ(run.state.ul_active_tab, 0);
        EXPECT_EQ(run.window->Downlink_Tab->Tab(), 0);
        EXPECT_EQ(run.window->Uplink_Tab->Tab(), 0);
        // current_folder is the path the program keeps when no common file gives one.
        EXPECT_EQ(run.state.current_path, program_run::current_folder);
        EXPECT_FALSE(run.state.quit_flag);
        EXPECT_TRUE(run.platform.shown.empty()) << "nothing is reported at start-up";
    }

    program_folder folder_;
    QTemporaryDir scratch_;
};

// No default files exist yet, so this is the very first start.
TEST_F(StartupExit, FirstStartShowsTheDefaultsAndSetsTheWindowUp)
{
    program_run run(folder_);
    expect_default_state(run, settings::link_uplink);
    // The buffers are checked with >=, so any allocation at least as large as the largest
    // over-sample needs passes.
    EXPECT_EQ(run.state.max_over_sample, 50);
    EXPECT_GE(run.state.iq_buffer.size(), std::size_t{50} * 4 * settings::chips_per_frame);
    EXPECT_GE(run.state.ref_buffer.size(), std::size_t{4} * settings::chips_per_frame);
    // The downlink table's 153 lines scroll inside a 4200-twip window by two twips per unit.
    EXPECT_EQ(run.window->VScroll1->Min(), 0);
    EXPECT_EQ(run.window->VScroll1->Max(), (run.window->Picture1[1]->Height() - run.window->VScroll1->Height()) / 2);
    // Fixed page and line steps of the downlink table's scroll bar, checked as they stand.
    EXPECT_EQ(run.window->VScroll1->LargeChange(), 2544);
    EXPECT_EQ(run.window->VScroll1->SmallChange(), 254);
    // The test-model presets are in place: the first holds 16 DPCH and the common channels.
    EXPECT_GT(run.state.test_model_table[0].count, 16);
    // The folder holds no default files before this run, so this check shows that starting the
    // program created none.
    EXPECT_FALSE(std::filesystem::exists(folder_.cmn())) << "start-up writes nothing";
}

TEST_F(StartupExit, UnreadableDefaultFilesShowTheDefaultsWithoutAMessage)
{
    // A valid set is saved first so each damaged case below is made from real files.
    const settings_rec saved = saved_settings();
    write_defaults(saved, 2, 1);
    const std::string ucf = test::read_file(folder_.ucf());
    const std::string dcf = test::read_file(folder_.dcf());
    const std::string cmn = test::read_file(folder_.cmn());
    // Cut in the middle of the channel rows: the fields before the cut were already read.
    const std::string ucf_cut = ucf.substr(0, ucf.find("channel[5]_power"));
    const std::string dcf_cut = dcf.substr(0, dcf.find("channel[100]_power"));
    // The files in each case are bad in a different way. In the third case the common file still
    // ends with ACTIVE_LINK:DOWNLINK, yet the uplink is expected, so one unknown Output word
    // rejects the whole common file, not just its line. The noise strings are built with explicit
    // lengths so that their NUL bytes stay in.
    const struct {
        const char* name;
        std::string ucf, dcf, cmn;
    } cases[] = {
        {"empty files", "", "", ""},
        {"wrong first lines", "3GPP_Downlink_Configuration_File\n", "3GPP_Uplink_Configuration_File\n", "x\n"},
        {"link files cut part way, common file with an unknown word", ucf_cut, dcf_cut,
         cmn.substr(0, cmn.find("Output:")) + "Output:Somewhere\nIP_HOSTNAME:IP\nACTIVE_LINK:DOWNLINK\n"},
        {"binary noise", std::string("\0\x01\xff\n\r", 5), std::string(3000, '\xfe'), std::string(1, '\0')},
    };
    // Each case overwrites all three files and starts a new program, so nothing carries over from
    // the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::write_file(folder_.ucf(), c.ucf);
        test::write_file(folder_.dcf(), c.dcf);
        test::write_file(folder_.cmn(), c.cmn);
        program_run run(folder_);
        expect_default_state(run, settings::link_uplink);
        EXPECT_EQ(test::read_file(folder_.ucf()), c.ucf) << "start-up leaves the files as they were";
    }
    // Finally no file at all must behave like unreadable files.
    for (const char* gone : {"default.ucf", "default.dcf", "default.cmn"}) std::filesystem::remove(folder_.file(gone));
    program_run none(folder_);
    expect_default_state(none, settings::link_uplink);
}

TEST_F(StartupExit, AllThreeFilesRestoreTheSavedState)
{
    const settings_rec saved = saved_settings();
    // Both values of ACTIVE_LINK are tried. Tab pages 2 and 1 differ from each other and from the
    // default 0, so swapped or dropped page memory would show.
    for (int16_t link : {0, 1}) {
        SCOPED_TRACE(link == 0 ? "downlink saved" : "uplink saved");
        common_file c;
        c.link = link;
        write_defaults(saved, 2, 1, c);
        program_run run(folder_);
        const program_state& s = run.state;
        EXPECT_EQ(link_bytes(s.settings_rec, 0), link_bytes(saved, 0));
        EXPECT_EQ(link_bytes(s.settings_rec, 1), link_bytes(saved, 1));
        EXPECT_EQ(s.current_link, link);
        EXPECT_EQ(s.active_link, link);
        EXPECT_TRUE(run.window->Link_Selection_Option[link]->Value());
        EXPECT_FALSE(run.window->Link_Selection_Option[1 - link]->Value());
        EXPECT_EQ(s.ul_active_tab, 2);
        EXPECT_EQ(s.dl_active_tab, 1);
        EXPECT_EQ(run.window->Uplink_Tab->Tab(), 2);
        EXPECT_EQ(run.window->Downlink_Tab->Tab(), 1);
        EXPECT_EQ(s.host_name, "instrument");
        EXPECT_EQ(s.ip_address, "10.0.0.7");
        // The octets are parsed from the address text in the common file.
        EXPECT_EQ(s.ip_octets, (std::array<int16_t, 4>{10, 0, 0, 7}));
        EXPECT_EQ(s.output_destination, 2);
        EXPECT_EQ(s.ip_or_host_selector, 2);
        EXPECT_EQ(s.current_path, "/data/waves/");
        const Form1& w = *run.window;
        EXPECT_EQ(w.Downlink_Tab->Visible(), link == 0);
        EXPECT_EQ(w.Uplink_Tab->Visible(), link == 1);
        // Page 0 is the downlink page and page 1 the uplink page. Both show the same common
        // values.
        for (int page : {0, 1}) {
            SCOPED_TRACE(page == 0 ? "downlink page" : "uplink page");
            // The option index is the stored value minus one: output_destination 2 and
            // ip_or_host_selector 2 select option [1], where the defaults of 1 select option [0].
            EXPECT_TRUE((page == 0 ? w.SaveMode_dl_Option : w.SaveMode_ul_Option)[1]->Value());
            EXPECT_FALSE((page == 0 ? w.SaveMode_dl_Option : w.SaveMode_ul_Option)[0]->Value());
            EXPECT_TRUE((page == 0 ? w.IP_address_DL : w.IP_address_UL)[1]->Value());
            EXPECT_FALSE((page == 0 ? w.IP_address_DL : w.IP_address_UL)[0]->Value());
            EXPECT_EQ(w.IP_ADDRESS1[page]->Text(), "10");
            EXPECT_EQ(w.IP_ADDRESS2[page]->Text(), "0");
            EXPECT_EQ(w.IP_ADDRESS3[page]->Text(), "0");
            EXPECT_EQ(w.IP_ADDRESS4[page]->Text(), "7");
            EXPECT_EQ(w.Q4920_Host_Name[page]->Text(), "instrument");
        }
        EXPECT_TRUE(run.platform.shown.empty());
    }
}

TEST_F(StartupExit, CommonFileDecidesWhatTheAddressAndFolderBecome)
{
    const settings_rec saved = saved_settings();
    const struct {
        const char* name;
        const char* cmn;  // the whole common file
        std::array<int16_t, 4> octets;
        const char* address;
        const char* path;
        int link;
    } cases[] = {
        {"a hand-edited address",
         "3GPP_TORVEX_Common_Configuration_File\nIP Address:300.1.x\nHost Name:h\n"
         "Output:Local PC\nIP_HOSTNAME:IP\nACTIVE_LINK:UPLINK\nCURRENT_PATH:/w/\n",
         {255, 1, 0, 0},
         "255.1.0.0",
         "/w/",
         1},
        {"a host name where the address belongs",
         "3GPP_TORVEX_Common_Configuration_File\nIP Address:instrument.lab\nHost Name:\n"
         "Output:Local PC\nIP_HOSTNAME:HOSTNAME\nACTIVE_LINK:DOWNLINK\nCURRENT_PATH:/w/\n",
         {0, 0, 0, 0},
         "0.0.0.0",
         "/w/",
         0},
        // Five lines: the link is the downlink and the folder stays the current one.
        {"no link and folder lines",
         "3GPP_TORVEX_Common_Configuration_File\nIP Address:1.2.3.4\nHost Name:h\nOutput:Local PC\nIP_HOSTNAME:IP\n",
         {1, 2, 3, 4},
         "1.2.3.4",
         program_run::current_folder,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // write_defaults puts valid link files in place, and the line after it replaces the common
        // file with the case's text.
        write_defaults(saved, 0, 0);
        test::write_file(folder_.cmn(), c.cmn);
        program_run run(folder_);
        EXPECT_EQ(run.state.ip_octets, c.octets);
        EXPECT_EQ(run.state.ip_address, c.address);
        EXPECT_EQ(run.state.current_path, c.path);
        EXPECT_EQ(run.state.current_link, c.link);
        EXPECT_TRUE(run.window->Link_Selection_Option[c.link]->Value());
        for (int page : {0, 1}) {
            // The boxes show what is stored.
            EXPECT_EQ(run.window->IP_ADDRESS1[page]->Text(), std::to_string(c.octets[0]));
            EXPECT_EQ(run.window->IP_ADDRESS2[page]->Text(), std::to_string(c.octets[1]));
            EXPECT_EQ(run.window->IP_ADDRESS3[page]->Text(), std::to_string(c.octets[2]));
            EXPECT_EQ(run.window->IP_ADDRESS4[page]->Text(), std::to_string(c.octets[3]));
        }
        EXPECT_TRUE(run.platform.shown.empty());
    }
}

TEST_F(StartupExit, WithoutACommonFileTheWindowShowsTheLinkBeingEdited)
{
    const settings_rec saved = saved_settings();
    write_defaults(saved, 2, 1);
    std::filesystem::remove(folder_.cmn());
    program_run run(folder_);
    // The downlink file was read last, so the downlink is being edited; it is also the link shown and saved.
    EXPECT_EQ(run.state.current_link, settings::link_downlink);
    EXPECT_EQ(run.state.active_link, settings::link_downlink);
    EXPECT_TRUE(run.window->Link_Selection_Option[0]->Value());
    EXPECT_FALSE(run.window->Link_Selection_Option[1]->Value());
    EXPECT_TRUE(run.window->Downlink_Tab->Visible());
    EXPECT_FALSE(run.window->Uplink_Tab->Visible());
    // Only the downlink is compared here, as it is the link being edited.
    EXPECT_EQ(link_bytes(run.state.settings_rec, 0), link_bytes(saved, 0));
    EXPECT_EQ(run.state.ip_address, "0.0.0.0");
    EXPECT_EQ(run.state.dl_active_tab, 0);
    EXPECT_EQ(run.state.ul_active_tab, 0);
    EXPECT_TRUE(run.platform.shown.empty());
}

// The sample labels, the pages and the link edited are those of the link shown, also when its option was the
// one selected at design time (the uplink), whose selection raises no Click.
TEST_F(StartupExit, TheSampleLabelsDescribeTheLinkShown)
{
    // The uplink keeps its default over-sample of 25, asserted below, and the downlink gets 4.
    // With the expected captions, 25 gives 96.00MHz and 960,000 points and 4 gives 15.36MHz and
    // 153,600 points: 3.84 MHz and 38,400 points per unit of over-sample.
    settings_rec rec = default_settings();
    rec.general[settings::link_downlink].over_sample = 4;
    rec.downlink.sample_rate = 4 * settings::chip_rate_hz;
    rec.downlink.data_num = 4 * settings::chips_per_frame;
    ASSERT_EQ(rec.general[settings::link_uplink].over_sample, 25);
    const struct {
        const char* name;
        bool common_file;
        int16_t link;
        const char* rate;
        const char* size;
    } cases[] = {
        {"ACTIVE_LINK:UPLINK", true, 1, "96.00MHz", "960,000Points"},
        {"ACTIVE_LINK:DOWNLINK", true, 0, "15.36MHz", "153,600Points"},
        {"no common file: the downlink read last", false, 0, "15.36MHz", "153,600Points"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        common_file common;
        common.link = c.link;
        // The same record is saved in every case, so the shown link alone decides which link's
        // values the labels describe.
        write_defaults(rec, 0, 0, common);
        if (!c.common_file) std::filesystem::remove(folder_.cmn());
        program_run run(folder_);
        EXPECT_EQ(run.state.current_link, c.link);
        EXPECT_EQ(run.state.active_link, c.link);
        EXPECT_EQ(run.window->Uplink_Tab->Visible(), c.link == 1);
        EXPECT_EQ(run.window->Downlink_Tab->Visible(), c.link == 0);
        // Only the shown link's Over Sample box is checked, against its own over-sample.
        EXPECT_EQ(run.window->Over_Sample_Text[c.link]->Text(), c.link == 1 ? "25" : "4");
        EXPECT_EQ(run.window->Sample_Freq_Label->Caption(), c.rate);
        EXPECT_EQ(run.window->DataSize_Label->Caption(), c.size);
    }
}

// Replaces the text of box as typed, then leaves it with key.
void type_into(ui::text_box* box, const char* text, Qt::Key key)
{
    // The box gets focus first so that the key events reach it. Ctrl+A selects its existing text,
    // so the typed characters replace it rather than add to it.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, key);
}

TEST_F(StartupExit, SaveAndQuitThenANewStartRestoresTheSameState)
{
    const settings_rec saved = saved_settings();
    // Starts with the uplink shown, the host name "box" and the folder "/first/", so every value
    // saved on exit must come from what is done in the window.
    write_defaults(saved, 0, 0, {"box", "192.168.0.10", 1, 1, 1, "/first/"});
    // A real folder in scratch space, so that saving the downlink settings there succeeds and
    // moves the remembered folder.
    const std::string settings_folder = scratch_.filePath("kept").toStdString();
    std::filesystem::create_directory(settings_folder);
    {
        // The run lives in this block, so the program is gone before the saved files are read
        // below.
        program_run run(folder_);
        // The window must be shown and active for focus and typed keys to reach its boxes.
        ASSERT_TRUE(test::show_and_activate(*run.window));
        // The user leaves the uplink on its system page, then works on the downlink's system page.
        program_run::click_tab(run.window->Uplink_Tab, 2);
        // Selecting option 0 shows the downlink, which the next line asserts before its page is
        // clicked.
        program_run::click(run.window->Link_Selection_Option[0]);
        ASSERT_TRUE(run.window->Downlink_Tab->isVisible());
        program_run::click_tab(run.window->Downlink_Tab, 2);
        // One octet per box: Right leaves each of the first three boxes, and Return leaves the
        // last.
        type_into(run.window->IP_ADDRESS1[0], "127", Qt::Key_Right);
        type_into(run.window->IP_ADDRESS2[0], "0", Qt::Key_Right);
        type_into(run.window->IP_ADDRESS3[0], "0", Qt::Key_Right);
        type_into(run.window->IP_ADDRESS4[0], "1", Qt::Key_Return);
        program_run::click(run.window->Apply_NetConfig[0]);
        // Option [1] selects host-name addressing on the downlink page; it is saved as
        // IP_HOSTNAME:HOSTNAME.
        program_run::click(run.window->IP_address_DL[1]);
        type_into(run.window->Q4920_Host_Name[0], "localhost", Qt::Key_Tab);
        program_run::click(run.window->Apply_NetConfig[0]);
        // Option [1] of the save mode is saved as "Output:Remote Instrument" and read back as
        // output_destination 2.
        program_run::click(run.window->SaveMode_dl_Option[1]);
        // Downlink page 1 is the page the downlink file must remember; it is saved as
        // ACTIVE_TAB:LINK_SETTINGS.
        program_run::click_tab(run.window->Downlink_Tab, 1);
        // Saving the downlink's settings elsewhere moves the dialogs' folder.
        run.platform.answer_file_dialog(settings_folder + "/dl.dcf");
        program_run::click(run.window->Save_Settings_Command);
        ASSERT_EQ(run.state.ip_address, "127.0.0.1");
        ASSERT_EQ(run.state.host_name, "localhost") << "localhost does not resolve here";

        // exit_with answers the exit dialog with the given button.
        run.exit_with(save_and_quit);
        EXPECT_TRUE(run.state.quit_flag);
        EXPECT_FALSE(run.window->isVisible()) << "the main window closed";
        EXPECT_FALSE(run.window->form3().isVisible());
        EXPECT_TRUE(run.messages_shown().empty());
        // Every queued answer was used.
        EXPECT_EQ(run.platform.unanswered, 0);
    }
    const std::string ucf = test::read_file(folder_.ucf());
    const std::string dcf = test::read_file(folder_.dcf());
    const std::string cmn = test::read_file(folder_.cmn());
    // The saved folder is the folder of dl.dcf with a '/' added, which shows that a save through
    // the dialog sets current_path.
    EXPECT_EQ(cmn,
              "3GPP_TORVEX_Common_Configuration_File\nIP Address:127.0.0.1\nHost Name:localhost\n"
              "Output:Remote Instrument\nIP_HOSTNAME:HOSTNAME\nACTIVE_LINK:DOWNLINK\nCURRENT_PATH:" +
                  settings_folder + "/\n");
    // Uplink page 2 is saved as SYSTEM_SETTINGS and downlink page 1 as LINK_SETTINGS.
    EXPECT_THAT(ucf, ::testing::EndsWith("\nACTIVE_TAB:SYSTEM_SETTINGS\n"));
    EXPECT_THAT(dcf, ::testing::EndsWith("\nACTIVE_TAB:LINK_SETTINGS\n"));
    {
        program_run run(folder_);
        const Form1& w = *run.window;
        EXPECT_EQ(run.state.current_link, settings::link_downlink);
        EXPECT_EQ(run.state.active_link, settings::link_downlink);
        EXPECT_TRUE(w.Link_Selection_Option[0]->Value());
        EXPECT_TRUE(w.Downlink_Tab->isVisible());
        EXPECT_FALSE(w.Uplink_Tab->isVisible());
        EXPECT_EQ(w.Downlink_Tab->Tab(), 1);
        EXPECT_EQ(w.Uplink_Tab->Tab(), 2);
        EXPECT_EQ(run.state.dl_active_tab, 1);
        EXPECT_EQ(run.state.ul_active_tab, 2);
        for (int link : {0, 1}) {
            SCOPED_TRACE(link == 0 ? "downlink page" : "uplink page");
            EXPECT_TRUE((link == 0 ? w.SaveMode_dl_Option : w.SaveMode_ul_Option)[1]->Value());
            EXPECT_TRUE((link == 0 ? w.IP_address_DL : w.IP_address_UL)[1]->Value());
            EXPECT_EQ(w.IP_ADDRESS1[link]->Text(), "127");
            EXPECT_EQ(w.IP_ADDRESS2[link]->Text(), "0");
            EXPECT_EQ(w.IP_ADDRESS3[link]->Text(), "0");
            EXPECT_EQ(w.IP_ADDRESS4[link]->Text(), "1");
            EXPECT_EQ(w.Q4920_Host_Name[link]->Text(), "localhost");
            EXPECT_FALSE(w.Apply_NetConfig[link]->isEnabled()) << "both look-ups found the instrument";
        }
        EXPECT_EQ(run.state.output_destination, 2);
        EXPECT_EQ(run.state.ip_or_host_selector, 2);
        EXPECT_EQ(run.state.current_path, settings_folder + "/");
        // The link settings still equal the first saved set: nothing in the window changed them,
        // and Save Settings only wrote a copy elsewhere.
        EXPECT_EQ(link_bytes(run.state.settings_rec, 0), link_bytes(saved, 0));
        EXPECT_EQ(link_bytes(run.state.settings_rec, 1), link_bytes(saved, 1));
        EXPECT_TRUE(run.messages_shown().empty());
        // A second Save and Quit without changes must write byte-identical files, which the checks
        // after this block compare.
        run.exit_with(save_and_quit);
        EXPECT_FALSE(run.window->isVisible());
    }
    EXPECT_TRUE(test::read_file(folder_.ucf()) == ucf) << "a second round writes the same files";
    EXPECT_TRUE(test::read_file(folder_.dcf()) == dcf);
    EXPECT_EQ(test::read_file(folder_.cmn()), cmn);
}

TEST_F(StartupExit, AFolderTheCommonFileCannotHoldIsLeftOutAndSaveAndQuitStillEnds)
{
    const settings_rec saved = saved_settings();
    // The trailing '/' makes scratch.size() count the separator before the name.
    const std::string scratch = scratch_.path().toStdString() + "/";
    // The remembered folder ends in '/': scratch, the name, '/'. The common file keeps up to 241 characters.
    const std::size_t fill = 241 - scratch.size() - 1;
    // The first two cases lie on each side of the limit. The other three cannot be kept: one is
    // far too long, and two hold a line break that would split the folder line.
    const struct {
        const char* name;
        std::string folder;
        bool kept;
    } cases[] = {
        {"241 characters", scratch + std::string(fill, 'k'), true},
        {"242 characters", scratch + std::string(fill + 1, 'l'), false},
        {"a long nested folder", scratch + std::string(200, 'n') + "/" + std::string(200, 'm'), false},
        {"a line break", scratch + "line\nbreak", false},
        {"a carriage return", scratch + "carriage\rreturn", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The common file gets output 2 and the uplink here, so the checks after restart show
        // these values survive.
        write_defaults(saved, 0, 0, {"box", "192.168.0.10", 2, 1, 1, "/first/"});
        // cmn_before ends with "CURRENT_PATH:/first/\n". rfind finds that last "/first/", so the
        // prefix before it is the common file without its folder.
        const std::string cmn_before = test::read_file(folder_.cmn());
        // create_directories also makes the nested case's parent, and the folders whose names hold
        // a line break or a carriage return.
        std::filesystem::create_directories(c.folder);
        {
            program_run run(folder_);
            ASSERT_TRUE(test::show_and_activate(*run.window));
            run.platform.answer_file_dialog(c.folder + "/mine.ucf");
            program_run::click(run.window->Save_Settings_Command);
            // The program keeps the folder in memory even when it is too long; only the common
            // file leaves it out.
            ASSERT_EQ(run.state.current_path, c.folder + "/");
            ASSERT_TRUE(std::filesystem::exists(c.folder + "/mine.ucf"));

            run.exit_with(save_and_quit);
            EXPECT_TRUE(run.messages_shown().empty()) << "the folder alone fails nothing";
            EXPECT_TRUE(run.state.quit_flag);
            EXPECT_FALSE(run.window->isVisible());
        }
        // Everything else is saved as it was; the folder line is empty when the folder does not fit.
        EXPECT_EQ(test::read_file(folder_.cmn()),
                  cmn_before.substr(0, cmn_before.rfind("/first/")) + (c.kept ? c.folder + "/" : std::string()) + "\n");
        program_run next(folder_);
        // An empty folder line starts the next run in the current folder.
        EXPECT_EQ(next.state.current_path, c.kept ? c.folder + "/" : std::string(program_run::current_folder));
        EXPECT_EQ(next.state.active_link, settings::link_uplink);
        EXPECT_EQ(next.state.host_name, "box");
        EXPECT_EQ(next.state.output_destination, 2);
        EXPECT_TRUE(next.window->Link_Selection_Option[1]->Value());
        // The dialogs open there.
        next.platform.cancel_file_dialog();
        program_run::click(next.window->Load_Settings_Command);
        EXPECT_EQ(next.platform.shown_of(kind::file_dialog).back().dialog.InitDir, next.state.current_path);
        EXPECT_TRUE(next.messages_shown().empty());
    }
}

// Only the host name is bad, yet the defaults are expected everywhere, so the whole common file is
// dropped. Save and Quit then writes a common file that the next start reads without a message.
TEST_F(StartupExit, ACommonFileThatCouldNotBeSavedAgainGivesTheDefaultsAndSaveAndQuitEnds)
{
    // Left by another tool: a lone CR inside the host name, which the common file cannot hold.
    test::write_file(folder_.cmn(),
                     "3GPP_TORVEX_Common_Configuration_File\nIP Address:10.0.0.7\n"
                     "Host Name:instru\rment\nOutput:Remote Instrument\nIP_HOSTNAME:HOSTNAME\n"
                     "ACTIVE_LINK:DOWNLINK\nCURRENT_PATH:/data/waves/\n");
    {
        program_run run(folder_);
        expect_default_state(run, settings::link_uplink);
        run.exit_with(save_and_quit);
        EXPECT_TRUE(run.messages_shown().empty()) << "every default file can be written";
        EXPECT_TRUE(run.state.quit_flag);
        EXPECT_FALSE(run.window->isVisible());
    }
    // The default common file, line by line, as Save and Quit writes it from the default state.
    EXPECT_EQ(test::read_file(folder_.cmn()),
              "3GPP_TORVEX_Common_Configuration_File\nIP Address:0.0.0.0\n"
              "Host Name:\nOutput:Local PC\nIP_HOSTNAME:IP\n"
              "ACTIVE_LINK:UPLINK\nCURRENT_PATH:" +
                  std::string(program_run::current_folder) + "\n");
    program_run next(folder_);
    EXPECT_TRUE(next.platform.shown.empty());
    EXPECT_EQ(next.state.current_path, program_run::current_folder);
}

TEST_F(StartupExit, QuitWithoutSavingKeepsTheFilesAsTheyWere)
{
    const settings_rec saved = saved_settings();
    // Pages 1 and 2 differ from the defaults, so a file written on exit would differ from the
    // copies read below.
    write_defaults(saved, 1, 2);
    const std::string ucf = test::read_file(folder_.ucf());
    const std::string dcf = test::read_file(folder_.dcf());
    const std::string cmn = test::read_file(folder_.cmn());
    {
        program_run run(folder_);
        // Restores the uplink's defaults in memory, so saving would change the files.
        program_run::click_tab(run.window->Uplink_Tab, 0);
        program_run::click(run.window->Default_Setting_Command);
        run.exit_with(quit_without_saving);
        EXPECT_TRUE(run.state.quit_flag);
        EXPECT_FALSE(run.window->isVisible());
    }
    EXPECT_TRUE(test::read_file(folder_.ucf()) == ucf);
    EXPECT_TRUE(test::read_file(folder_.dcf()) == dcf);
    EXPECT_EQ(test::read_file(folder_.cmn()), cmn);

    // The second part starts with no default files.
    std::filesystem::remove(folder_.ucf());
    std::filesystem::remove(folder_.dcf());
    std::filesystem::remove(folder_.cmn());
    {
        program_run run(folder_);
        // The PAPR window and the password dialog, once shown, close with the program.
        run.platform.show_modeless(run.window->form2());
        run.window->login().show();
        run.exit_with(quit_without_saving);
        EXPECT_FALSE(run.window->isVisible());
        EXPECT_FALSE(run.window->form2().isVisible());
        EXPECT_FALSE(run.window->login().isVisible());
    }
    // Quitting without saving creates no default file where none was.
    EXPECT_FALSE(std::filesystem::exists(folder_.ucf()));
    EXPECT_FALSE(std::filesystem::exists(folder_.cmn()));
}

TEST_F(StartupExit, CancelOrTheDialogsCloseBoxKeepsTheProgramRunning)
{
    program_run run(folder_);
    const struct {
        const char* name;
        std::function<void(QWidget&)> answer;
    } ways[] = {
        {"Cancel", [](QWidget& d) { program_run::click(static_cast<Form3&>(d).Exit_Program[cancel]); }},
        {"the dialog's close box", [](QWidget& d) { d.close(); }},
    };
    // The count of exit dialogs shown so far. Each way of declining adds one, so Exit must ask
    // again every time.
    std::size_t asked = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        run.platform.answer_modal(way.answer);
        program_run::click(run.window->Exit);
        EXPECT_EQ(run.platform.shown_of(kind::modal_window).size(), ++asked) << "Exit asks every time";
        EXPECT_TRUE(run.window->isVisible());
        EXPECT_FALSE(run.state.quit_flag);
        EXPECT_FALSE(run.window->form3().isVisible());
    }
    // Closing the main window itself asks the same dialog.
    run.platform.answer_modal(ways[0].answer);
    run.window->close();
    EXPECT_EQ(run.platform.shown_of(kind::modal_window).size(), ++asked);
    EXPECT_TRUE(run.window->isVisible());

    // exit_with also goes through the exit dialog, so the count rises once more.
    run.exit_with(quit_without_saving);
    EXPECT_EQ(run.platform.shown_of(kind::modal_window).size(), ++asked);
    EXPECT_FALSE(run.window->isVisible());
    EXPECT_EQ(run.platform.unanswered, 0);
    // No way of leaving the dialog, and Quit without Saving, writes the uplink file.
    EXPECT_FALSE(std::filesystem::exists(folder_.ucf()));
}

TEST_F(StartupExit, ACloseAskedForByTheWindowManagerCommitsTheTypedEntryBeforeTheExitDialog)
{
    // Each row names a box, the page it sits on, the text typed, how to read the stored value
    // back, and what must be stored and shown. Power cells show their value with two decimals:
    // "-5" becomes "-5.00". An over-sample of 10 gives 38.40MHz, 10 × 3.84 MHz.
    const struct {
        const char* name;
        int link;
        int page;
        std::function<ui::text_box*(Form1&)> box;
        const char* typed;
        std::function<double(const settings_rec&)> stored;
        double committed;
        const char* shown;
        const char* sample_rate;  // null where the box does not decide it
    } boxes[] = {
        {"uplink Over Sample", 1, 0, [](Form1& f) { return f.Over_Sample_Text[1]; }, "10",
         [](const settings_rec& r) { return r.general[1].over_sample; }, 10, "10", "38.40MHz"},
        {"downlink Over Sample", 0, 0, [](Form1& f) { return f.Over_Sample_Text[0]; }, "10",
         [](const settings_rec& r) { return r.general[0].over_sample; }, 10, "10", "38.40MHz"},
        {"uplink Filter Length", 1, 0, [](Form1& f) { return f.Filter_Length_Text[1]; }, "70",
         [](const settings_rec& r) { return r.general[1].filter_len; }, 70, "70", nullptr},
        {"uplink power cell", 1, 1, [](Form1& f) { return f.CH_POWER_UL[0]; }, "-5",
         [](const settings_rec& r) { return r.uplink.channel[0].power; }, -5, "-5.00", nullptr},
        {"downlink power cell", 0, 1, [](Form1& f) { return f.CH_POWER_DL[0]; }, "-5",
         [](const settings_rec& r) { return r.downlink.channel[0].power; }, -5, "-5.00", nullptr},
    };
    for (const auto& b : boxes) {
        // Save and Quit checks the committed value in the saved file, and Cancel checks that it
        // stays in memory and in the box.
        for (const int answer : {save_and_quit, cancel}) {
            SCOPED_TRACE(std::string(b.name) + (answer == cancel ? ", Cancel" : ", Save and Quit"));
            // A fresh program folder for each row and answer, so that each Save and Quit writes
            // new files.
            program_folder folder;
            program_run run(folder);
            ASSERT_TRUE(test::show_and_activate(*run.window));
            Form1& f = *run.window;
            program_run::click(f.Link_Selection_Option[b.link]);
            program_run::click_tab(b.link == 0 ? f.Downlink_Tab : f.Uplink_Tab, b.page);
            ui::text_box* box = b.box(f);
            program_run::type_over(box, b.typed);

            // What the user sees while the exit dialog asks.
            double asked_with = 0;
            std::string asked_text;
            std::string asked_rate;
            // The answer runs while the dialog is up and captures by reference, so it records the
            // stored value, the box text and the rate label as the user would see them when asked.
            run.platform.answer_modal([&](QWidget& dialog) {
                asked_with = b.stored(run.state.settings_rec);
                asked_text = box->Text();
                asked_rate = f.Sample_Freq_Label->Caption();
                program_run::click(static_cast<Form3&>(dialog).Exit_Program[answer]);
            });
            f.close();  // as the window manager asks, without any move of the focus
            // Exactly one dialog: the close asked once.
            ASSERT_EQ(run.platform.shown_of(kind::modal_window).size(), 1u);
            EXPECT_EQ(asked_with, b.committed);
            EXPECT_EQ(asked_text, b.shown);
            if (b.sample_rate != nullptr) EXPECT_EQ(asked_rate, b.sample_rate);

            if (answer == save_and_quit) {
                EXPECT_FALSE(f.isVisible());
                settings_rec saved = default_settings();
                int16_t tab = 0;
                // The default file of the link that was edited, read back through the library into
                // a default record.
                const std::string path = b.link == 0 ? folder.dcf() : folder.ucf();
                ASSERT_EQ(test::file_library().load_Config(path.c_str(), &saved, static_cast<int16_t>(b.link), &tab),
                          0);
                EXPECT_EQ(b.stored(saved), b.committed);
            } else {
                EXPECT_TRUE(f.isVisible());
                EXPECT_EQ(b.stored(run.state.settings_rec), b.committed);
                EXPECT_EQ(box->Text(), b.shown);
                if (b.sample_rate != nullptr) EXPECT_EQ(f.Sample_Freq_Label->Caption(), b.sample_rate);
            }
        }
    }
}

TEST_F(StartupExit, SaveAndQuitReportsADefaultFileThatCannotBeWrittenAndStaysOpen)
{
    // A folder in the place of the downlink file: it cannot be created (root may write anywhere else).
    std::filesystem::create_directory(folder_.dcf());
    program_run run(folder_);
    bool dialog_stayed_up = false;
    // Save and Quit is clicked first; whether the dialog is still up afterwards is recorded; then
    // Cancel closes it, so Exit returns.
    run.platform.answer_modal([&](QWidget& dialog) {
        auto& exit_dialog = static_cast<Form3&>(dialog);
        program_run::click(exit_dialog.Exit_Program[save_and_quit]);
        dialog_stayed_up = exit_dialog.isVisible();
        program_run::click(exit_dialog.Exit_Program[cancel]);
    });
    program_run::click(run.window->Exit);
    EXPECT_TRUE(dialog_stayed_up) << "the user can choose again";
    // Exactly one message, captioned "Exit", naming the downlink file and not the uplink file,
    // which was written.
    const auto messages = run.messages_shown();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Exit");
    EXPECT_THAT(messages[0].text, ::testing::HasSubstr(folder_.dcf()));
    EXPECT_THAT(messages[0].text, ::testing::Not(::testing::HasSubstr(folder_.ucf())));
    EXPECT_TRUE(run.window->isVisible()) << "the program stays open";
    EXPECT_FALSE(run.state.quit_flag);
    // Saving goes on past the failing file: the uplink and common files are written.
    EXPECT_TRUE(std::filesystem::exists(folder_.ucf())) << "the files that could be written are";
    EXPECT_TRUE(std::filesystem::exists(folder_.cmn()));

    // Once the cause is mended, "Save and Quit" ends the program.
    std::filesystem::remove(folder_.dcf());
    run.exit_with(save_and_quit);
    EXPECT_FALSE(run.window->isVisible());
    // messages_shown still holds the earlier message, so a count of 1 means the second exit
    // reported nothing.
    EXPECT_EQ(run.messages_shown().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder_.dcf()));
}

TEST_F(StartupExit, TabControlsRememberTheirPage)
{
    program_run run(folder_);
    // Each page differs from the one before it, so every step is a real change of page.
    for (int tab : {2, 1, 0, 2}) {
        SCOPED_TRACE(tab);
        program_run::click_tab(run.window->Uplink_Tab, tab);
        EXPECT_EQ(run.state.ul_active_tab, tab);
        run.window->Downlink_Tab->set_Tab(tab);  // a page chosen by the program is remembered too
        EXPECT_EQ(run.state.dl_active_tab, tab);
    }
}

TEST_F(StartupExit, CloseWhileACommandRunsWaitsForIt)
{
    program_run run(folder_);
    // While command_busy is set, a close neither shows the exit dialog nor closes the window.
    run.state.command_busy = true;  // as while a command lets pending events run
    run.window->close();
    EXPECT_TRUE(run.window->isVisible());
    EXPECT_TRUE(run.platform.shown_of(kind::modal_window).empty());
    run.state.command_busy = false;
    // Once the flag is cleared, the exit dialog is shown and quitting works.
    run.exit_with(quit_without_saving);
    EXPECT_FALSE(run.window->isVisible());
}

}  // namespace
}  // namespace app

TORVEX_GUI_TEST_MAIN()
