// "Make AWG File" into the instrument's waveform folder, end to end as a user gets there: the address typed and
// applied, the save mode chosen, tester mode switched on with the access code, and the save dialog answered, with
// a plain folder standing in for the mounted share (listed in a mount table of the test's own, or as a gvfs mount).
#include <sys/mount.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_contents.h"
#include "forms/form1.h"
#include "forms/frm_login.h"
#include "gui_test_support.h"
#include "instrument_address_entry.h"
#include "settings_rec.h"
#include "stand_in_program_folder.h"
#include "test_share_mount.h"
#include "smallest_signal.h"
#include "ui/scripted_platform.h"

namespace app {
namespace {

using ui::scripted_platform;
using kind = scripted_platform::kind;

constexpr const char* the_code = "730142";

using test::names_in;
using test::read_file;

class instrument_output_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program_dir.isValid() && system_dir.isValid());
        test::link_program_files(program_folder);
        ASSERT_EQ(test::run_access_code_script(program_folder, the_code, the_code), 0);
        platform.program_folder_override = program_folder;
        state.mount_table_path = system + "/mounts";
        state.runtime_folder = system + "/run";
        std::filesystem::create_directories(share);
        std::filesystem::create_directories(system + "/run/gvfs");
        std::ofstream(state.mount_table_path) << "proc /proc proc rw 0 0\n";
        window.Form_Load();
        window.Init_Tester_Mode();
        ASSERT_TRUE(test::show_and_activate(window));
        window.Uplink_Tab->set_Tab(2);
        test::use_smallest_uplink_signal(state.settings_rec);
    }

    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    void click(ui::option_button* option)
    {
        QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(8, option->height() / 2));
    }

    void apply_host_name(const char* name) { test::apply_host_name(window, name); }
    void apply_ip_address(const char* a, const char* b, const char* c, const char* d)
    {
        test::apply_ip_address(window, a, b, c, d);
    }

    // "Make AWG File" stops with one message holding every text of said, before any dialog.
    void make_awg_file_is_refused_with(const std::vector<std::string>& said)
    {
        click(window.Make_AWG_Command);
        const auto messages = platform.shown_of(kind::critical_message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, "Make AWG File");
        for (const std::string& words : said) EXPECT_THAT(messages[0].text, ::testing::HasSubstr(words));
        EXPECT_TRUE(platform.shown_of(kind::file_dialog).empty()) << "no dialog, nothing written";
    }

    void switch_tester_mode_on()
    {
        platform.answer_modal([](QWidget& shown) {
            auto& dialog = static_cast<frmLogin&>(shown);
            QTest::keyClicks(dialog.txtPassword, the_code);
            QTest::keyClick(dialog.txtPassword, Qt::Key_Return);
        });
        QTest::keyClick(window.TesterMode, Qt::Key_Down);
        ASSERT_TRUE(state.LoginSucceeded);
    }

    // Lists the share as the kernel does, with the blank of the mount point written "\040".
    void mount_in_table(const std::string& source)
    {
        std::string point = share;
        for (std::size_t at = point.find(' '); at != std::string::npos; at = point.find(' ', at)) {
            point.replace(at, 1, "\\040");
        }
        std::ofstream(state.mount_table_path, std::ios::app) << source << " " << point << " cifs rw,relatime 0 0\n";
    }

    // What the program's folder holds besides what the test put there: nothing may stay behind.
    std::vector<std::string> left_in_program_folder() const
    {
        std::vector<std::string> names = names_in(program_folder);
        std::erase_if(names, [](const std::string& n) {
            return n == "libomsilo.so" || n == "libQUIMBEL.so" || n == "torvex_access_code" ||
                   n == test::access_code_file_name;
        });
        return names;
    }

    void expect_ended_cleanly()
    {
        EXPECT_TRUE(window.Make_AWG_Command->isEnabled());
        EXPECT_FALSE(platform.busy);
        EXPECT_TRUE(left_in_program_folder().empty());
    }

    QTemporaryDir program_dir;
    QTemporaryDir system_dir;
    std::string program_folder = program_dir.path().toStdString();
    std::string system = system_dir.path().toStdString();
    std::string share = system + "/mnt/q4920 waveform";
    scripted_platform platform;
    program_state state;
    Form1 window{platform, state};
};

TEST_F(instrument_output_test, waveform_and_reference_land_in_the_mounted_share_through_the_temporary_file)
{
    apply_host_name("localhost");
    ASSERT_EQ(state.remote_waveform_folder, "\\\\localhost\\waveform");
    mount_in_table("//LOCALHOST/WaveForm");  // server and share names compare without regard to case
    click(window.SaveMode_ul_Option[1]);
    ASSERT_EQ(state.output_destination, 2);
    switch_tester_mode_on();
    // Temporary files of another copy of the program running from the same folder are left alone.
    const std::vector<std::string> others = {"$$$3gpp_womtemp", "$$$3gpp_womtemp.1-0000000000000001"};
    for (const std::string& name : others) std::ofstream(program_folder + "/" + name) << "another run's " << name;

    const std::string chosen = share + "/sig.zqf";
    platform.answer_file_dialog(chosen);
    click(window.Make_AWG_Command);

    const auto dialogs = platform.shown_of(kind::file_dialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].dialog.InitDir, share);
    EXPECT_TRUE(platform.shown_of(kind::critical_message).empty());
    EXPECT_EQ(names_in(share), (std::vector<std::string>{"sig.ref", "sig.zqf"}));
    EXPECT_NE(read_file(chosen).find("{WAVEDATA:1228800;"), std::string::npos);
    for (const std::string& name : others) {
        EXPECT_EQ(read_file(program_folder + "/" + name), "another run's " + name);
        std::filesystem::remove(program_folder + "/" + name);
    }
    const std::string reference = read_file(share + "/sig.ref");
    EXPECT_EQ(std::count(reference.begin(), reference.end(), '\n'), 38'400);
    // Both files passed through a temporary file of this run in the program's folder.
    ASSERT_EQ(platform.copies.size(), 2u);
    for (const std::string& copy : platform.copies) {
        EXPECT_EQ(copy.rfind(program_folder + "/$$$3gpp_womtemp." + std::to_string(::getpid()) + "-", 0), 0u) << copy;
    }
    expect_ended_cleanly();
}

TEST_F(instrument_output_test, a_gvfs_mount_of_the_share_is_found_too)
{
    apply_host_name("127.0.0.1");
    const std::string gvfs = system + "/run/gvfs/smb-share:server=127.0.0.1,share=waveform,user=lab";
    std::filesystem::create_directory(gvfs);
    click(window.SaveMode_ul_Option[1]);
    platform.answer_file_dialog(gvfs + "/g.zqf");
    click(window.Make_AWG_Command);
    const auto dialogs = platform.shown_of(kind::file_dialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].dialog.InitDir, gvfs);
    EXPECT_EQ(names_in(gvfs), (std::vector<std::string>{"g.zqf"}));
    expect_ended_cleanly();
}

TEST_F(instrument_output_test, a_share_that_is_not_mounted_or_not_known_stops_the_command_with_a_message)
{
    click(window.SaveMode_ul_Option[1]);
    struct row {
        const char* why;
        std::function<void()> set_up;
        std::vector<std::string> said;
    };
    const row rows[] = {
        {"address never applied", [] {}, {"not resolved", "mount", "\\\\<instrument address>\\waveform"}},
        {"0.0.0.0 applied", [&] { click(window.Apply_NetConfig[1]); }, {"not resolved"}},
        {"resolved, nothing mounted",
         [&] { apply_host_name("localhost"); },
         {"\\\\localhost\\waveform", "not mounted", "//localhost/waveform"}},
        {"another share mounted", [&] { mount_in_table("//localhost/data"); }, {"not mounted"}},
        {"mount point gone",
         [&] {
             mount_in_table("//localhost/waveform");
             std::filesystem::remove(share);
         },
         {"not mounted"}},
        // A mount whose folder answers with an error, as gvfs's folder of a share whose server stopped does.
        {"mount point answers with an error",
         [&] { std::filesystem::create_directory_symlink(share, share); },
         {"cannot be reached", share, "Too many levels of symbolic links"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        platform.shown.clear();
        r.set_up();
        make_awg_file_is_refused_with(r.said);
        std::error_code ec;
        EXPECT_TRUE(!std::filesystem::is_directory(share, ec) || std::filesystem::is_empty(share));
        expect_ended_cleanly();
    }
}

// The share mounted under the other form of the instrument's address: the message names the share where it is
// mounted, its server as mounted and as the program addresses it, and asks for a mount under the latter. The
// program resolves nothing and writes nothing.
TEST_F(instrument_output_test, a_share_mounted_under_the_other_form_of_the_address_is_named_and_not_used)
{
    const std::string gvfs = system + "/run/gvfs/smb-share:server=localhost,share=waveform";
    struct row {
        const char* why;
        std::function<void()> set_up;
        std::vector<std::string> said;
    };
    const row rows[] = {
        {"addressed by host name, mounted by IP address",
         [&] {
             apply_host_name("localhost");
             mount_in_table("//127.0.0.1/waveform");
         },
         {"\\\\localhost\\waveform is not mounted", "The share waveform of the server 127.0.0.1 is mounted at " + share,
          "addresses the instrument as localhost", "Mount the share //localhost/waveform", "Nothing was written."}},
        {"addressed by IP address, mounted by host name under gvfs",
         [&] {
             apply_ip_address("127", "0", "0", "1");
             std::filesystem::create_directory(gvfs);
         },
         {"\\\\127.0.0.1\\waveform is not mounted", "The share waveform of the server localhost is mounted at " + gvfs,
          "addresses the instrument as 127.0.0.1", "Mount the share //127.0.0.1/waveform", "Nothing was written."}},
    };
    click(window.SaveMode_ul_Option[1]);
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        std::ofstream(state.mount_table_path) << "proc /proc proc rw 0 0\n";
        std::filesystem::remove_all(gvfs);
        platform.shown.clear();
        r.set_up();
        make_awg_file_is_refused_with(r.said);
        EXPECT_TRUE(std::filesystem::is_empty(share));
        EXPECT_TRUE(std::filesystem::is_empty(system + "/run/gvfs") || std::filesystem::is_empty(gvfs));
        expect_ended_cleanly();
    }
}

// A full share: the copy fails part way, the file already there stays whole and no fragment is left.
TEST_F(instrument_output_test, a_full_share_keeps_the_file_it_had)
{
    if (::mount("tmpfs", share.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs to stand in for a full share (" << std::strerror(errno)
                     << "); this needs root or CAP_SYS_ADMIN";
    }
    struct unmount_at_end {
        std::string point;
        ~unmount_at_end() { ::umount2(point.c_str(), MNT_DETACH); }
    } unmount{share};

    const std::string chosen = share + "/sig.zqf";
    const std::string earlier(1000, 'w');
    std::ofstream(chosen, std::ios::binary) << earlier;
    apply_host_name("localhost");
    mount_in_table("//localhost/waveform");
    click(window.SaveMode_ul_Option[1]);
    platform.answer_file_dialog(chosen);
    click(window.Make_AWG_Command);

    const auto messages = platform.shown_of(kind::critical_message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0].text, ::testing::HasSubstr("cannot be copied"));
    EXPECT_THAT(messages[0].text, ::testing::HasSubstr(chosen));
    EXPECT_EQ(read_file(chosen), earlier);
    EXPECT_EQ(names_in(share), (std::vector<std::string>{"sig.zqf"}));
    EXPECT_TRUE(platform.shown_of(kind::modeless_window).empty());
    expect_ended_cleanly();
}

// A share as gvfs mounts it (no modes, no unnamed temporary files), standing in through FUSE: the copy replaces
// the file there as the file library's writers do. When the server goes away part way, the hidden partial copy
// cannot be removed either, and the message says so.
TEST_F(instrument_output_test, a_share_that_keeps_no_modes_takes_the_copy)
{
    const std::string backing = system + "/backing";
    std::filesystem::create_directories(backing);
    struct row {
        const char* name;
        std::uint64_t bytes_before_gone;
        const char* old_file;
    };
    const row rows[] = {
        {"new file", UINT64_MAX, nullptr},
        {"over an existing file", UINT64_MAX, "the file it had"},
        {"server gone part way", 300'000, "the file it had"},
    };
    apply_host_name("localhost");
    mount_in_table("//localhost/waveform");
    click(window.SaveMode_ul_Option[1]);
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        std::filesystem::remove_all(backing);
        std::filesystem::create_directories(backing);
        if (r.old_file != nullptr) std::ofstream(backing + "/sig.zqf") << r.old_file;
        const share_test::test_share_mount mounted(backing, share, r.bytes_before_gone);
        if (!mounted.mounted()) GTEST_SKIP() << mounted.why_not();
        platform.shown.clear();
        platform.answer_file_dialog(share + "/sig.zqf");
        click(window.Make_AWG_Command);
        const auto messages = platform.shown_of(kind::critical_message);
        if (r.bytes_before_gone == UINT64_MAX) {
            EXPECT_TRUE(messages.empty()) << messages[0].text;
            EXPECT_NE(read_file(backing + "/sig.zqf").find("{WAVEDATA:1228800;"), std::string::npos);
            EXPECT_EQ(names_in(backing), (std::vector<std::string>{"sig.zqf"}));
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_THAT(messages[0].text, ::testing::HasSubstr("cannot be copied"));
            EXPECT_THAT(messages[0].text, ::testing::HasSubstr("the partial copy " + share + "/.~"));
            EXPECT_THAT(messages[0].text, ::testing::HasSubstr("could not be removed"));
            EXPECT_EQ(read_file(backing + "/sig.zqf"), r.old_file);
        }
        expect_ended_cleanly();
    }
}

}  // namespace
}  // namespace app

TORVEX_GUI_TEST_MAIN()
