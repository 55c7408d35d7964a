// Tester mode: the "OFF"/"ON" list picked with the keyboard, the password dialog answered by typing and by its
// buttons, keys and close box, with the access-code file made by scripts/set-access-code.sh itself.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <algorithm>
#include <csignal>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "file_contents.h"
#include "forms/form1.h"
#include "forms/frm_login.h"
#include "gui_test_support.h"
#include "stand_in_program_folder.h"
#include "smallest_signal.h"
#include "ui/scripted_platform.h"

namespace app {
namespace {

using ui::scripted_platform;

constexpr const char* the_code = "204816";

using test::read_file;

// How the dialog is left after typing.
enum class leave { ok_button, enter, cancel_button, escape, close_box };

// Each test gets a fresh temporary program folder with the program files linked in, and a loaded
// and shown main window whose tester mode is set up. The members are built in declaration order,
// so dir comes before folder, whose initializer reads dir.path(), and platform and state come
// before window, which takes both.
class tester_mode_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp stops gtest from running the test body, so no test runs without
        // a usable folder and a shown window.
        ASSERT_TRUE(dir.isValid());
        test::link_program_files(folder);
        // The window now reads its files from the temporary folder, which is where code_file()
        // points, so each test controls what the access-code check finds.
        platform.program_folder_override = folder;
        window.Form_Load();
        window.Init_Tester_Mode();
        ASSERT_TRUE(test::show_and_activate(window));
    }

    // A script exit of 0 means the record was written. The ASSERT leaves only this helper, so the
    // calling test goes on after a failure.
    void make_access_code() { ASSERT_EQ(test::run_access_code_script(folder, the_code, the_code), 0); }
    std::string code_file() const { return folder + "/" + test::access_code_file_name; }

    // The next time the dialog shows, types typed into its box (which must be empty then) and leaves it by how.
    void answer_dialog(const std::string& typed, leave how)
    {
        // The reply runs later, when the next modal window appears. typed and how are therefore
        // copied into the lambda, because the caller's string may be gone by then.
        platform.answer_modal([this, typed, how](QWidget& shown) {
            // This assumes the next modal window is the login dialog, which holds for every test
            // here because the list is the only thing that opens one.
            auto& dialog = static_cast<frmLogin&>(shown);
            // This is overwritten on every dialog, so after a pick it describes the dialog that
            // pick opened.
            box_was_empty = dialog.txtPassword->Text().empty();
            QTest::keyClicks(dialog.txtPassword, QString::fromStdString(typed));
            switch (how) {
                case leave::ok_button:
                    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
                    break;
                case leave::enter:
                    QTest::keyClick(dialog.txtPassword, Qt::Key_Return);
                    break;
                case leave::cancel_button:
                    QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
                    break;
                case leave::escape:
                    QTest::keyClick(dialog.txtPassword, Qt::Key_Escape);
                    break;
                case leave::close_box:
                    // This mimics the window's close box: neither button is clicked and no key is
                    // sent.
                    dialog.close();
                    break;
            }
        });
    }

    // The user's picks in the list: the entry below or above, or the shown entry again through its popup.
    void pick_on() { QTest::keyClick(window.TesterMode, Qt::Key_Down); }
    // Up selects the entry above, which from "ON" is "OFF".
    void pick_off() { QTest::keyClick(window.TesterMode, Qt::Key_Up); }
    // The arrow keys always move away from the shown entry, so the popup and Return on its current
    // item are the way to choose that same entry again.
    void pick_shown_entry_again()
    {
        window.TesterMode->showPopup();
        QAbstractItemView* view = window.TesterMode->view();
        // The popup may become visible only after events are processed. Waiting up to 5000 ms
        // keeps Return from going to a hidden view.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 5000));
        QTest::keyClick(view, Qt::Key_Return);
    }

    // Both the list text and the program state are checked, so a list that shows "OFF" while the
    // login flag stays set fails.
    void expect_off()
    {
        EXPECT_EQ(window.TesterMode->Text(), "OFF");
        EXPECT_FALSE(state.LoginSucceeded);
    }
    void expect_on()
    {
        EXPECT_EQ(window.TesterMode->Text(), "ON");
        EXPECT_TRUE(state.LoginSucceeded);
    }

    QTemporaryDir dir;
    std::string folder = dir.path().toStdString();
    scripted_platform platform;
    program_state state;
    Form1 window{platform, state};
    // This is set inside the dialog reply from answer_dialog and read after the pick that showed
    // the dialog.
    bool box_was_empty = false;
};

// An empty shown list proves that loading and setting up tester mode opened no window and no
// message.
TEST_F(tester_mode_test, starts_off)
{
    expect_off();
    EXPECT_TRUE(platform.shown.empty());
}

TEST_F(tester_mode_test, script_writes_a_hash_record_only_for_six_digits_typed_twice)
{
    struct row {
        const char* first;
        const char* second;
    };
    // Each row breaks exactly one rule: too few or too many digits, two different entries, a
    // letter, a space at either end, or nothing typed.
    const row refused[] = {{"20481", "20481"},
                           {"2048166", "2048166"},
                           {"204816", "204817"},
                           {"20481a", "20481a"},
                           {"204816 ", "204816 "},
                           {" 204816", " 204816"},
                           {"", ""}};
    for (const row& r : refused) {
        // The brackets make the leading and trailing spaces visible in the failure trace.
        SCOPED_TRACE(std::string("[") + r.first + "] [" + r.second + "]");
        EXPECT_EQ(test::run_access_code_script(folder, r.first, r.second), 1);
        // This checks that a refused run leaves no file at all, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(code_file()));
    }
    make_access_code();
    const std::string record = read_file(code_file());
    EXPECT_EQ(record.find(the_code), std::string::npos) << "the file holds no trace of the code itself";
    // An rfind starting at position 0 can only match at the start, so a result of 0 means the
    // record begins with this header.
    EXPECT_EQ(record.rfind("torvex-access-code pbkdf2-sha256 ", 0), 0u);
    struct stat info {};
    ASSERT_EQ(::stat(code_file().c_str(), &info), 0);
    // Only the permission bits are compared, and 0600 allows read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A second run replaces the record with one of a fresh salt.
    make_access_code();
    EXPECT_NE(read_file(code_file()), record);
}

// An installed program's folder holds the program and its two libraries; the script then takes the tool from the
// build of the source tree it belongs to, and says where it looked when that has none either.
TEST_F(tester_mode_test, script_takes_the_tool_from_the_build_when_it_is_not_beside_the_program)
{
    // The tree has scripts/ holding a copy of the script and installed/ holding only the two
    // libraries, so the tool is found in neither place at first.
    QTemporaryDir tree_dir;
    ASSERT_TRUE(tree_dir.isValid());
    const std::filesystem::path tree = tree_dir.path().toStdString();
    std::filesystem::create_directories(tree / "scripts");
    std::filesystem::create_directories(tree / "installed");
    // TORVEX_SCRIPTS_DIR must expand to a string literal for this adjacent-literal concatenation
    // to compile.
    std::filesystem::copy_file(TORVEX_SCRIPTS_DIR "/set-access-code.sh", tree / "scripts/set-access-code.sh");
    for (const char* name : {"libomsilo.so", "libQUIMBEL.so"}) {
        std::filesystem::copy(std::filesystem::path(folder) / name, tree / "installed" / name);
    }
    const std::string script = (tree / "scripts/set-access-code.sh").string();
    const std::string installed = (tree / "installed").string();

    std::string said;
    // Exit status 2 means the tool is missing. said collects the script's output, which must name
    // both folders searched and the way out.
    EXPECT_EQ(test::run_access_code_script(installed, the_code, the_code, script, &said), 2);
    EXPECT_NE(said.find("torvex_access_code is neither in " + installed + " nor in " + (tree / "build/bin").string()),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("copy torvex_access_code from the build beside the program"), std::string::npos) << said;

    // Once the tool sits in the tree's build/bin, the same run succeeds and writes the record into
    // the installed folder, not into the tree.
    std::filesystem::create_directories(tree / "build/bin");
    std::filesystem::copy(std::filesystem::path(folder) / "torvex_access_code", tree / "build/bin/torvex_access_code");
    EXPECT_EQ(test::run_access_code_script(installed, the_code, the_code, script, &said), 0) << said;
    EXPECT_EQ(read_file(installed + "/" + test::access_code_file_name).rfind("torvex-access-code pbkdf2-sha256 ", 0),
              0u);
}

// Each row queues one reply and then picks "ON", which opens the dialog. Only the code followed by
// OK or Enter switches the mode on. After a success, pick_off returns the list to "OFF" so that
// every row starts from the same state.
TEST_F(tester_mode_test, only_the_exact_code_confirmed_switches_tester_mode_on)
{
    make_access_code();
    struct row {
        const char* why;
        std::string typed;
        leave how;
        bool on;
    };
    const row rows[] = {
        {"the code, OK", the_code, leave::ok_button, true},
        {"the code, Enter", the_code, leave::enter, true},
        {"a trailing space", std::string(the_code) + " ", leave::ok_button, false},
        {"a digit missing", std::string(the_code).substr(0, 5), leave::ok_button, false},
        {"empty", "", leave::enter, false},
        {"another code", "204817", leave::ok_button, false},
        {"the code, Cancel", the_code, leave::cancel_button, false},
        {"the code, Esc", the_code, leave::escape, false},
        {"the code, close box", the_code, leave::close_box, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        answer_dialog(r.typed, r.how);
        pick_on();
        EXPECT_TRUE(box_was_empty) << "the box is empty each time the dialog opens";
        // This checks that the dialog clears its box after closing, whatever way it was left.
        EXPECT_TRUE(window.login().txtPassword->Text().empty()) << "the typed text is not kept";
        EXPECT_FALSE(window.login().isVisible());
        if (r.on) {
            expect_on();
            pick_off();  // "OFF" while on
        }
        expect_off();
    }
    // All rows queue one reply each, and this count must be zero at the end.
    EXPECT_EQ(platform.unanswered, 0);
    EXPECT_TRUE(platform.shown_of(scripted_platform::kind::critical_message).empty()) << "a refusal says nothing";
}

// Each of the four picks opens the dialog, which gives the count of 4 checked at the end: the
// close box and the right code keep the mode on, and a wrong code switches it off.
TEST_F(tester_mode_test, choosing_on_again_while_on_asks_again)
{
    make_access_code();
    answer_dialog(the_code, leave::ok_button);
    pick_on();
    expect_on();

    // Its close box changes nothing: tester mode stays on.
    answer_dialog(the_code, leave::close_box);
    pick_shown_entry_again();
    expect_on();
    answer_dialog(the_code, leave::enter);
    pick_shown_entry_again();
    expect_on();
    // A wrong text ends it.
    answer_dialog("000000", leave::ok_button);
    pick_shown_entry_again();
    expect_off();
    EXPECT_EQ(platform.shown_of(scripted_platform::kind::modal_window).size(), 4u);
}

TEST_F(tester_mode_test, the_reference_file_is_written_while_on_and_not_after_off)
{
    make_access_code();
    // This sets the smallest uplink signal, which fixes the size of the file that is written.
    test::use_smallest_uplink_signal(state.settings_rec);
    QTemporaryDir out_dir;
    const std::string out = out_dir.path().toStdString();

    answer_dialog(the_code, leave::ok_button);
    pick_on();
    expect_on();
    // The answer is queued before the click because the click opens the file dialog.
    platform.answer_file_dialog(out + "/out.csv");
    QTest::mouseClick(window.Make_Floating_Command, Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::exists(out + "/out.csv"));
    const std::string reference = read_file(out + "/out.ref");
    // The reference file sits next to the output file with the same stem and the .ref extension,
    // and its line ends are counted.
    EXPECT_EQ(std::count(reference.begin(), reference.end(), '\n'), 38'400);

    pick_off();
    expect_off();
    platform.answer_file_dialog(out + "/later.csv");
    QTest::mouseClick(window.Make_Floating_Command, Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::exists(out + "/later.csv"));
    EXPECT_FALSE(std::filesystem::exists(out + "/later.ref"));
    EXPECT_TRUE(platform.shown_of(scripted_platform::kind::critical_message).empty());
}

// With no record at all the code is refused. After that, each damaged record must also refuse the
// right code, and restoring the good record switches the mode on, which shows that the refusals
// came from the file's contents.
TEST_F(tester_mode_test, without_a_good_access_code_file_every_code_is_refused)
{
    answer_dialog(the_code, leave::ok_button);
    pick_on();
    expect_off();

    make_access_code();
    const std::string good = read_file(code_file());
    // This assumes the record ends with exactly one '\n', so size() - 2 indexes its last real
    // character.
    const std::size_t last_digit = good.size() - 2;  // before the line end
    std::string flipped = good;
    // The character is always changed: a '0' becomes '1', and any other character, such as 'a',
    // becomes '0'.
    flipped[last_digit] = flipped[last_digit] == '0' ? '1' : '0';
    for (const std::string& damaged : {flipped, good.substr(0, good.size() / 2), std::string(), good + good}) {
        SCOPED_TRACE(damaged);
        // The temporary stream is flushed and closed at the end of this statement, before the
        // dialog's check reads the file.
        std::ofstream(code_file(), std::ios::binary | std::ios::trunc) << damaged;
        answer_dialog(the_code, leave::ok_button);
        pick_on();
        expect_off();
    }
    std::ofstream(code_file(), std::ios::binary | std::ios::trunc) << good;
    answer_dialog(the_code, leave::ok_button);
    pick_on();
    expect_on();
}

// Set by SIGALRM: the check was still waiting when the alarm went off.
volatile std::sig_atomic_t alarm_rang = 0;

// Each case puts something that is not a regular file where the record should be, and the check
// must refuse at once rather than block on it.
TEST_F(tester_mode_test, a_pipe_folder_or_device_as_the_access_code_file_refuses_at_once)
{
    // The alarm interrupts an open that waits for a pipe's writer (no SA_RESTART), so a check that would hang
    // the window ends, and the test sees that it waited.
    struct sigaction on_alarm {};
    // A captureless lambda converts to the handler pointer. Setting a sig_atomic_t flag is all it
    // does.
    on_alarm.sa_handler = [](int) { alarm_rang = 1; };
    struct sigaction previous {};
    // previous keeps the old action so that it can be restored after the loop.
    ASSERT_EQ(::sigaction(SIGALRM, &on_alarm, &previous), 0);
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"a pipe without a writer", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"a link to a device", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all also clears the folder left by an earlier case. For the link it removes only
        // the link, never /dev/zero.
        std::filesystem::remove_all(code_file());
        c.make(code_file());
        alarm_rang = 0;
        ::alarm(10);
        answer_dialog(the_code, leave::ok_button);
        // If the check blocks on the pipe, the alarm after 10 s interrupts the open and sets the
        // flag.
        pick_on();
        ::alarm(0);
        EXPECT_EQ(alarm_rang, 0) << "the check waited";
        expect_off();
        EXPECT_EQ(platform.unanswered, 0);
    }
    ::sigaction(SIGALRM, &previous, nullptr);

    // A regular file in its place again works as before.
    std::filesystem::remove_all(code_file());
    // The fresh record is a regular file again, so the same code must switch the mode on once
    // more.
    make_access_code();
    answer_dialog(the_code, leave::ok_button);
    pick_on();
    expect_on();
}

}  // namespace
}  // namespace app

TORVEX_GUI_TEST_MAIN()
