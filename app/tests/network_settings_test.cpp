// The network setting and the output save mode on both "Common System Settings" pages, driven with the mouse and
// the keyboard, with the address look-ups going through the file library to the local name service.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

#include "forms/form1.h"
#include "gui_test_support.h"
#include "handlers/name_lookup.h"
#include "stand_in_program_folder.h"
#include "ui/scripted_platform.h"

namespace app {
namespace {

using ui::scripted_platform;

// Drives the network-settings controls of one main window with real mouse and key events, then
// checks the boxes, options and buttons on both link pages and what reaches program_state. SetUp
// links the program files into a temporary folder, points the scripted platform's program folder
// there, loads and shows the form, and puts both link tab controls on tab 2. Members are built in
// declaration order, so dir, platform and state exist before window is constructed from platform
// and state. The helpers reach any of the four octet boxes of either link by index and commit text
// as a user does, which lets each test type on one page and check the other.
class network_settings_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp ends it, and gtest then skips the test body, so no test runs
        // without its folder.
        ASSERT_TRUE(dir.isValid());
        test::link_program_files(dir.path().toStdString());
        // Set after the files are linked, so the platform's program folder is the one that now
        // holds them.
        platform.program_folder_override = dir.path().toStdString();
        window.Form_Load();
        // The window must be shown and active for the focus checks and the key events sent to its
        // boxes.
        ASSERT_TRUE(test::show_and_activate(window));
        // Both tab controls start on tab 2, the page these tests click and type on.
        for (ui::tab_control* tabs : {window.Downlink_Tab, window.Uplink_Tab}) tabs->set_Tab(2);
    }

    // Shows the page of one link, as choosing the link does.
    void show_link(int link)
    {
        // Only one tab control is visible at a time: link 0 shows the downlink page and link 1
        // shows the uplink page.
        window.Downlink_Tab->set_Visible(link == 0);
        window.Uplink_Tab->set_Visible(link == 1);
    }

    // Clicks into the box, replaces its text by typing and presses Enter.
    void type_and_enter(ui::text_box* box, const char* text)
    {
        // The click gives the box focus, and selectAll makes the typed text replace the whole
        // entry instead of adding to it.
        QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        QTest::keyClicks(box, text);
        // Return is what commits the entry; several tests check that Apply is enabled afterwards.
        QTest::keyClick(box, Qt::Key_Return);
    }

    // k picks the octet from 0 to 3 and link picks the page; neither index is checked, so k must
    // stay below 4 and link below link_count.
    ui::text_box* octet(int k, int link) const
    {
        const std::array<ui::text_box*, link_count>* boxes[4] = {&window.IP_ADDRESS1, &window.IP_ADDRESS2,
                                                                 &window.IP_ADDRESS3, &window.IP_ADDRESS4};
        // Each IP_ADDRESSn array holds one box per link, so the pointer table selects the array
        // and the link selects the box in it.
        return (*boxes[k])[static_cast<std::size_t>(link)];
    }

    void type_address(int link, const char* a, const char* b, const char* c, const char* d)
    {
        const char* texts[4] = {a, b, c, d};
        // Octets are typed and committed in order, from the first box to the fourth, each with its
        // own Enter.
        for (int k = 0; k < 4; ++k) type_and_enter(octet(k, link), texts[k]);
    }

    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // On the option's round mark, where a user clicks it.
    void click(ui::option_button* option)
    {
        // A ui::option_button* argument picks this overload over the QWidget* one, so option
        // clicks always land on the round mark.
        QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(8, option->height() / 2));
    }

    // Not the negation of both_apply_disabled: when one button is on and the other off, both
    // helpers return false.
    bool both_apply_enabled() const
    {
        return window.Apply_NetConfig[0]->isEnabled() && window.Apply_NetConfig[1]->isEnabled();
    }
    bool both_apply_disabled() const
    {
        return !window.Apply_NetConfig[0]->isEnabled() && !window.Apply_NetConfig[1]->isEnabled();
    }

    QTemporaryDir dir;
    scripted_platform platform;
    program_state state;
    Form1 window{platform, state};
};

TEST_F(network_settings_test, design_state_addresses_by_ip_and_saves_on_this_computer)
{
    for (int link = 0; link < link_count; ++link) {
        SCOPED_TRACE(link);
        for (int k = 0; k < 4; ++k) {
            // Looking the control up by its name, "IP_ADDRESS1" to "IP_ADDRESS4", and link must
            // yield the same object as the member array.
            EXPECT_EQ(test::find_control<ui::text_box>(window,
                                                       std::string("IP_ADDRESS" + std::to_string(k + 1)).c_str(), link),
                      octet(k, link));
            EXPECT_EQ(octet(k, link)->Text(), "0");
            EXPECT_TRUE(octet(k, link)->isEnabled());
            // Three characters are enough for any octet from 0 to 255.
            EXPECT_EQ(octet(k, link)->MaxLength(), 3);
        }
        EXPECT_EQ(window.Q4920_Host_Name[link]->Text(), "");
        // While the IP address option is selected, the host-name box stays empty and disabled.
        EXPECT_FALSE(window.Q4920_Host_Name[link]->isEnabled());
        EXPECT_TRUE(window.Apply_NetConfig[link]->isEnabled());
        EXPECT_EQ(window.Apply_NetConfig[link]->Caption(), "Apply");
        EXPECT_EQ(window.host_name_info[link]->Caption(), "");
        EXPECT_EQ(window.ip_address_info[link]->Caption(), "");
    }
    for (ui::option_group* group : {&window.IP_address_DL, &window.IP_address_UL}) {
        EXPECT_EQ(group->selected(), 0);
        EXPECT_EQ((*group)[0]->Caption(), "IP Address");
        EXPECT_EQ((*group)[1]->Caption(), "Host Name");
    }
    for (ui::option_group* group : {&window.SaveMode_dl_Option, &window.SaveMode_ul_Option}) {
        EXPECT_EQ(group->selected(), 0);
        EXPECT_EQ((*group)[0]->Caption(), "Save on This Computer");
        EXPECT_EQ((*group)[1]->Caption(), "Save on Waveform file Folder in Q4920 SG Option");
    }
    // find_control's index selects one option of a group by position, here the second.
    EXPECT_EQ(test::find_control<ui::option_button>(window, "SaveMode_ul_Option", 1), window.SaveMode_ul_Option[1]);
    EXPECT_EQ(test::find_control<ui::option_button>(window, "IP_address_DL", 1), window.IP_address_DL[1]);
}

TEST_F(network_settings_test, octet_entries_commit_on_enter_into_both_pages_and_enable_both_apply_buttons)
{
    struct row {
        const char* typed;
        const char* shown;
    };
    // Each row types into the second octet box after the row before; "abc" keeps the octet before it.
    const row rows[] = {{"300", "255"}, {"-5", "0"}, {"12.5", "12"}, {"abc", "12"}, {"2.5", "2"}, {" 7 ", "7"}};
    // The rows run once per page, and each row depends on the one before, so after the first pass
    // the second octet already holds "7".
    for (int link = 0; link < link_count; ++link) {
        show_link(link);
        for (const row& r : rows) {
            SCOPED_TRACE(std::to_string(link) + ": " + r.typed);
            // Both Apply buttons are switched off before each entry, so the check that follows
            // shows that this commit turned them on again.
            for (ui::command_button* apply : window.Apply_NetConfig) apply->set_Enabled(false);
            // Traced: "300" shows 255, "-5" shows 0, "12.5" shows 12, "abc" keeps 12, "2.5" shows
            // 2 and " 7 " shows 7.
            type_and_enter(octet(1, link), r.typed);
            EXPECT_EQ(octet(1, 0)->Text(), r.shown);
            EXPECT_EQ(octet(1, 1)->Text(), r.shown);
            // The state holds a number and the boxes hold text, so the converted octet must equal
            // the text shown on both pages.
            EXPECT_EQ(std::to_string(state.ip_octets[1]), r.shown);
            EXPECT_TRUE(octet(1, link)->hasFocus()) << "Enter keeps the focus in the box";
            EXPECT_TRUE(both_apply_enabled());
        }
    }
    // The same value again still enables "Apply".
    for (ui::command_button* apply : window.Apply_NetConfig) apply->set_Enabled(false);
    // Return alone commits the "7" already in the box.
    QTest::keyClick(octet(1, 1), Qt::Key_Return);
    EXPECT_TRUE(both_apply_enabled());
    // Only the second octet was ever typed; the other three keep their design value of 0.
    EXPECT_EQ(state.ip_octets, (std::array<std::int16_t, 4>{0, 7, 0, 0}));
}

TEST_F(network_settings_test, arrow_keys_move_between_octet_boxes_and_the_box_left_commits)
{
    show_link(1);
    QTest::mouseClick(octet(0, 1), Qt::LeftButton);
    // The first box has no box to its left, so the focus stays where it is.
    QTest::keyClick(octet(0, 1), Qt::Key_Left);
    EXPECT_TRUE(octet(0, 1)->hasFocus()) << "Left in the first box does nothing";

    octet(0, 1)->selectAll();
    QTest::keyClicks(octet(0, 1), "300");
    // Moving out with Right commits the box as Enter does: "300" becomes 255 in the state and on
    // the downlink page.
    QTest::keyClick(octet(0, 1), Qt::Key_Right);
    EXPECT_TRUE(octet(1, 1)->hasFocus());
    EXPECT_EQ(state.ip_octets[0], 255);
    EXPECT_EQ(octet(0, 0)->Text(), "255") << "leaving the box committed it into both pages";

    // Arrows with Shift are not used to move between boxes, so the focus stays in the second box.
    QTest::keyClick(octet(1, 1), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(octet(1, 1)->hasFocus()) << "Shift with Right arrow is left to the box";
    QTest::keyClick(octet(1, 1), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(octet(1, 1)->hasFocus());

    // Two plain Rights move from box 1 through box 2 to box 3, the last of the four.
    QTest::keyClick(octet(1, 1), Qt::Key_Right);
    QTest::keyClick(octet(2, 1), Qt::Key_Right);
    EXPECT_TRUE(octet(3, 1)->hasFocus());
    QTest::keyClick(octet(3, 1), Qt::Key_Right);
    EXPECT_TRUE(octet(3, 1)->hasFocus()) << "Right in the last box does nothing";
    QTest::keyClick(octet(3, 1), Qt::Key_Left);
    EXPECT_TRUE(octet(2, 1)->hasFocus());
}

TEST_F(network_settings_test, both_pages_keep_the_addressing_kind_the_save_mode_and_the_host_name_in_step)
{
    show_link(1);
    // A click on the uplink page moves the downlink group too; the selector in the state is the
    // option index plus one, so option 1 gives 2.
    click(window.IP_address_UL[1]);
    EXPECT_EQ(window.IP_address_DL.selected(), 1);
    EXPECT_EQ(window.IP_address_UL.selected(), 1);
    EXPECT_EQ(state.ip_or_host_selector, 2);
    for (int link = 0; link < link_count; ++link) {
        // Choosing Host Name disables all eight octet boxes and enables both host-name boxes.
        for (int k = 0; k < 4; ++k) EXPECT_FALSE(octet(k, link)->isEnabled()) << k << " " << link;
        EXPECT_TRUE(window.Q4920_Host_Name[link]->isEnabled());
    }

    for (ui::command_button* apply : window.Apply_NetConfig) apply->set_Enabled(false);
    QTest::mouseClick(window.Q4920_Host_Name[1], Qt::LeftButton);
    // The text reaches the other page's host-name box and turns on both Apply buttons without any
    // Enter.
    QTest::keyClicks(window.Q4920_Host_Name[1], "q4920-lab");
    EXPECT_EQ(window.Q4920_Host_Name[0]->Text(), "q4920-lab");
    EXPECT_TRUE(both_apply_enabled());

    show_link(0);
    for (ui::command_button* apply : window.Apply_NetConfig) apply->set_Enabled(false);
    QTest::mouseClick(window.Q4920_Host_Name[0], Qt::LeftButton);
    // The click leaves the cursor after the text here, so Backspace drops the final letter, and
    // the other page follows.
    QTest::keyClick(window.Q4920_Host_Name[0], Qt::Key_Backspace);
    EXPECT_EQ(window.Q4920_Host_Name[1]->Text(), "q4920-la");
    EXPECT_TRUE(both_apply_enabled());

    // Back on IP Address the selector becomes 1, the octet boxes are enabled again and the
    // host-name boxes are disabled.
    click(window.IP_address_DL[0]);
    EXPECT_EQ(window.IP_address_UL.selected(), 0);
    EXPECT_EQ(state.ip_or_host_selector, 1);
    for (int link = 0; link < link_count; ++link) {
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(octet(k, link)->isEnabled());
        EXPECT_FALSE(window.Q4920_Host_Name[link]->isEnabled());
    }

    struct row {
        int link;
        int option;
    };
    // The rows alternate between the pages and options, so each click must move both save-mode
    // groups; output_destination is the option index plus one.
    for (const row r : {row{0, 1}, row{0, 0}, row{1, 1}, row{1, 0}, row{1, 1}}) {
        SCOPED_TRACE(std::to_string(r.link) + " " + std::to_string(r.option));
        show_link(r.link);
        click((r.link == 0 ? window.SaveMode_dl_Option : window.SaveMode_ul_Option)[r.option]);
        EXPECT_EQ(window.SaveMode_dl_Option.selected(), r.option);
        EXPECT_EQ(window.SaveMode_ul_Option.selected(), r.option);
        EXPECT_EQ(state.output_destination, r.option + 1);
    }
}

TEST_F(network_settings_test, apply_looks_the_address_up_and_sets_the_waveform_folder)
{
    show_link(1);
    // 0.0.0.0 names no instrument: no folder, whatever the look-up gives.
    click(window.Apply_NetConfig[1]);
    EXPECT_EQ(state.ip_address, "0.0.0.0");
    EXPECT_EQ(state.remote_waveform_folder, "");
    EXPECT_TRUE(both_apply_disabled());

    type_address(1, "127", "0", "0", "1");
    EXPECT_TRUE(both_apply_enabled());
    // Cleared so that only the busy pointer changes of this Apply are recorded.
    platform.busy_changes.clear();
    click(window.Apply_NetConfig[1]);
    EXPECT_EQ(state.ip_address, "127.0.0.1");
    // Built from the address as two backslashes, the address, a backslash and "waveform".
    EXPECT_EQ(state.remote_waveform_folder, "\\\\127.0.0.1\\waveform");
    const std::string local_name = window.host_name_info[0]->Caption();
    EXPECT_FALSE(local_name.empty());
    EXPECT_EQ(window.host_name_info[1]->Caption(), local_name);
    EXPECT_TRUE(both_apply_disabled());
    EXPECT_EQ(platform.busy_changes, (std::vector<bool>{true, false})) << "the busy pointer shows while it waits";

    click(window.IP_address_UL[1]);
    struct row {
        const char* typed;
        const char* folder;
        const char* ip_label;   // on both pages after the look-up
        const char* host_name;  // state.host_name after the look-up
    };
    // Each row follows the one before: a name that does not resolve keeps the label and the host name.
    const row rows[] = {
        {"localhost", "\\\\localhost\\waveform", "127.0.0.1", "localhost"},
        {"no-such-instrument.invalid", "\\\\no-such-instrument.invalid\\waveform", "127.0.0.1", "localhost"},
        {"127.0.0.1", "\\\\127.0.0.1\\waveform", "127.0.0.1", "127.0.0.1"},
        {"", "", "", ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.typed);
        // Select all and Delete empty the box first, so the empty row really leaves the box empty;
        // keyClicks of "" types nothing.
        QTest::mouseClick(window.Q4920_Host_Name[1], Qt::LeftButton);
        window.Q4920_Host_Name[1]->selectAll();
        QTest::keyClick(window.Q4920_Host_Name[1], Qt::Key_Delete);
        QTest::keyClicks(window.Q4920_Host_Name[1], r.typed);
        EXPECT_TRUE(both_apply_enabled());
        click(window.Apply_NetConfig[1]);
        EXPECT_EQ(state.remote_waveform_folder, r.folder);
        EXPECT_EQ(window.ip_address_info[0]->Caption(), r.ip_label);
        EXPECT_EQ(window.ip_address_info[1]->Caption(), r.ip_label);
        EXPECT_EQ(state.host_name, r.host_name);
        EXPECT_TRUE(both_apply_disabled());
    }
    EXPECT_EQ(window.host_name_info[0]->Caption(), local_name) << "the host-name look-up's label is left alone";

    // Back to the IP address: 0.0.0.0 empties the folder and the labels keep what they showed.
    click(window.IP_address_UL[0]);
    type_address(1, "0", "0", "0", "0");
    click(window.Apply_NetConfig[1]);
    EXPECT_EQ(state.remote_waveform_folder, "");
    EXPECT_EQ(window.host_name_info[1]->Caption(), local_name);
    // platform.shown lists every message the form showed, so an empty list covers every look-up
    // above.
    EXPECT_TRUE(platform.shown.empty()) << "look-ups show no message";
}

// A stand-in for a name service that answers only when the test lets it.
struct held_lookup {
    // Inline statics give one gate for the whole program, and nothing resets them, so the gate
    // holds a worker back only the first time it is used in a process.
    static inline std::mutex mutex;
    static inline std::condition_variable changed;
    static inline bool released = false;
    static inline bool finished = false;

    static std::int32_t run(const char* query, char* buffer)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate wait copes with spurious wakeups and with a release that came before the
        // wait started.
        changed.wait(lock, [] { return released; });
        std::strcpy(buffer, query);  // into the worker's own buffer, after the caller stopped waiting
        finished = true;
        // The same condition variable signals both ways: the test announces the release and run
        // announces finished.
        changed.notify_all();
        return 0;
    }
};

// Gives the same answer for any query and returns at once, well inside any deadline.
std::int32_t answering_lookup(const char*, char* buffer)
{
    std::strcpy(buffer, "q4920.lab");
    return 0;
}

TEST(name_lookup_test, a_look_up_that_runs_out_of_time_counts_as_not_found_and_its_worker_ends_on_its_own)
{
    // With a 30 second limit the worker answers first, so the outcome carries its result code 0
    // and its text.
    const name_lookup_outcome answered = bounded_name_lookup(answering_lookup, "10.0.0.7", std::chrono::seconds(30));
    EXPECT_EQ(answered.result, 0);
    EXPECT_EQ(answered.text, "q4920.lab");

    // The worker blocks until released, so the 1 ms limit runs out and the outcome is result 1
    // with empty text while the worker is still waiting.
    const name_lookup_outcome timed_out =
        bounded_name_lookup(held_lookup::run, "silent.example", std::chrono::milliseconds(1));
    EXPECT_EQ(timed_out.result, 1);
    EXPECT_EQ(timed_out.text, "");
    // The test takes the lock before setting released, so the worker cannot miss the change;
    // wait_for gives the lock up while it waits, which lets run take the lock and set finished.
    std::unique_lock<std::mutex> lock(held_lookup::mutex);
    held_lookup::released = true;
    held_lookup::changed.notify_all();
    EXPECT_TRUE(held_lookup::changed.wait_for(lock, std::chrono::seconds(30), [] { return held_lookup::finished; }));
}

}  // namespace
}  // namespace app

TORVEX_GUI_TEST_MAIN()
