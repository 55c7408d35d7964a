// Saving into the instrument's waveform folder with the real parts: a Samba server on 127.0.0.1 sharing
// "waveform", mounted by gvfs over FUSE as the desktop mounts it, and the window driven as a user drives it.
// smb_share.sh starts and stops the server and the mount around this program (CTest runs it that way) and tells
// it where they are through the environment.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "file_contents.h"
#include "forms/form1.h"
#include "gui_test_support.h"
#include "instrument_address_entry.h"
#include "stand_in_program_folder.h"
#include "smallest_signal.h"
#include "ui/scripted_platform.h"

namespace app {
namespace {

using test::names_in;
using test::read_file;
using test::without_date;
using ui::scripted_platform;
using kind = scripted_platform::kind;
using ::testing::HasSubstr;

std::string from_environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Whole files compare without printing them: a waveform file is a megabyte of binary.
::testing::AssertionResult same_bytes(const std::string& got, const std::string& expected)
{
    if (got == expected) return ::testing::AssertionSuccess();
    const auto differ = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
    return ::testing::AssertionFailure() << got.size() << " bytes where " << expected.size()
                                         << " were expected; the first difference at byte "
                                         << (differ.first - got.begin());
}

class instrument_share_smb_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string skip = from_environment("TORVEX_SMB_SKIP");
        if (!skip.empty()) GTEST_SKIP() << skip;
        ASSERT_FALSE(samba_folder.empty() || control_script.empty() || runtime_folder.empty())
            << "run this test through app/tests/smb_share/smb_share.sh run (CTest does)";
        ASSERT_TRUE(program_dir.isValid() && local_dir.isValid());
        // Each test starts from an empty share.
        for (const auto& entry : std::filesystem::directory_iterator(samba_folder)) {
            std::filesystem::remove_all(entry.path());
        }
        test::link_program_files(program_folder);
        platform.program_folder_override = program_folder;
        state.runtime_folder = runtime_folder;
        window.Form_Load();
        ASSERT_TRUE(test::show_and_activate(window));
        window.Uplink_Tab->set_Tab(2);
        test::use_smallest_uplink_signal(state.settings_rec);
        apply_address("127", "0", "0", "1");
        ASSERT_EQ(state.remote_waveform_folder, "\\\\127.0.0.1\\waveform");
        mount = mount_folder();
        ASSERT_FALSE(mount.empty()) << "no gvfs mount of the share under " << runtime_folder;
    }

    // Puts the share back as SetUp found it, for the tests after this one.
    void TearDown() override
    {
        for (const QStringList& step : undo) EXPECT_EQ(control(step), 0) << step.join(' ').toStdString();
    }

    // Runs smb_share.sh with the arguments given; its exit code, -1 when it did not end within two minutes.
    int control(const QStringList& arguments)
    {
        QProcess script;
        script.setProcessChannelMode(QProcess::ForwardedChannels);
        script.start(QStringLiteral("bash"), QStringList{QString::fromStdString(control_script)} + arguments);
        if (!script.waitForFinished(120'000) || script.exitStatus() != QProcess::NormalExit) return -1;
        return script.exitCode();
    }

    // The share's folder under gvfs's FUSE mount; empty when gvfs shows none.
    std::string mount_folder() const
    {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(runtime_folder + "/gvfs", ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->path().filename().string().rfind("smb-share:", 0) == 0) return it->path().string();
        }
        return {};
    }

    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    void click(ui::option_button* option)
    {
        QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(8, option->height() / 2));
    }

    void apply_address(const char* a, const char* b, const char* c, const char* d)
    {
        test::apply_ip_address(window, a, b, c, d);
    }

    // Saves with the button given, the dialog answered with path; returns the critical messages shown.
    std::vector<scripted_platform::shown_item> save(ui::command_button* button, const std::string& path)
    {
        platform.shown.clear();
        platform.answer_file_dialog(path);
        click(button);
        return platform.shown_of(kind::critical_message);
    }

    // What the program's folder holds besides what SetUp put there: nothing may stay behind.
    std::vector<std::string> left_in_program_folder() const
    {
        std::vector<std::string> names = names_in(program_folder);
        std::erase_if(names, [](const std::string& n) {
            return n == "libomsilo.so" || n == "libQUIMBEL.so" || n == "torvex_access_code";
        });
        return names;
    }

    // A file that a user saved into the share before, written through the mount.
    void put_in_share(const std::string& name, const std::string& contents)
    {
        std::ofstream(mount + "/" + name, std::ios::binary) << contents;
        ASSERT_EQ(read_file(samba_folder + "/" + name), contents);
    }

    const std::string samba_folder = from_environment("TORVEX_SMB_SHARE_FOLDER");
    const std::string control_script = from_environment("TORVEX_SMB_CONTROL");
    const std::string runtime_folder = from_environment("XDG_RUNTIME_DIR");
    QTemporaryDir program_dir;
    QTemporaryDir local_dir;
    std::string program_folder = program_dir.path().toStdString();
    std::string local = local_dir.path().toStdString();
    std::string mount;
    std::vector<QStringList> undo;  // the smb_share.sh steps that put the share back
    scripted_platform platform;
    program_state state;
    Form1 window{platform, state};
};

TEST_F(instrument_share_smb_test, saves_reach_the_share_byte_for_byte)
{
    // The same waveform saved on this computer first, for comparison.
    EXPECT_TRUE(save(window.Make_AWG_Command, local + "/sig.zqf").empty());
    EXPECT_TRUE(save(window.Make_Floating_Command, local + "/sig.txt").empty());
    const std::string awg = without_date(read_file(local + "/sig.zqf"));
    const std::string floating = read_file(local + "/sig.txt");
    ASSERT_NE(awg.find("{WAVEDATA:"), std::string::npos);
    ASSERT_FALSE(floating.empty());

    click(window.SaveMode_ul_Option[1]);
    ASSERT_EQ(state.output_destination, 2);
    {
        SCOPED_TRACE("a new file");
        const auto messages = save(window.Make_AWG_Command, mount + "/new.zqf");
        for (const auto& m : messages) ADD_FAILURE() << m.text;
        const auto dialogs = platform.shown_of(kind::file_dialog);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].dialog.InitDir, mount);
        EXPECT_TRUE(same_bytes(without_date(read_file(samba_folder + "/new.zqf")), awg));
    }
    {
        SCOPED_TRACE("over a file saved before");
        put_in_share("old.zqf", "an earlier waveform");
        for (const auto& m : save(window.Make_AWG_Command, mount + "/old.zqf")) ADD_FAILURE() << m.text;
        EXPECT_TRUE(same_bytes(without_date(read_file(samba_folder + "/old.zqf")), awg));
    }
    {
        SCOPED_TRACE("a floating file typed into the share's folder, over one there");
        put_in_share("sig.txt", "earlier samples");
        for (const auto& m : save(window.Make_Floating_Command, mount + "/sig.txt")) ADD_FAILURE() << m.text;
        EXPECT_TRUE(same_bytes(read_file(samba_folder + "/sig.txt"), floating));
    }
    EXPECT_EQ(names_in(samba_folder), (std::vector<std::string>{"new.zqf", "old.zqf", "sig.txt"}));
    EXPECT_TRUE(left_in_program_folder().empty());
    EXPECT_TRUE(window.Make_AWG_Command->isEnabled());
}

TEST_F(instrument_share_smb_test, a_read_only_share_keeps_the_file_it_had)
{
    put_in_share("sig.zqf", "an earlier waveform");
    undo = {{"read-only", "no"}};
    ASSERT_EQ(control({"read-only", "yes"}), 0);
    click(window.SaveMode_ul_Option[1]);

    const auto messages = save(window.Make_AWG_Command, mount_folder() + "/sig.zqf");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Make AWG File");
    EXPECT_THAT(messages[0].text, HasSubstr("cannot be copied"));
    EXPECT_THAT(messages[0].text, HasSubstr("Permission denied"));
    EXPECT_EQ(read_file(samba_folder + "/sig.zqf"), "an earlier waveform");
    EXPECT_EQ(names_in(samba_folder), (std::vector<std::string>{"sig.zqf"}));
    EXPECT_TRUE(left_in_program_folder().empty());
    EXPECT_TRUE(window.Make_AWG_Command->isEnabled());
}

// A share that is gone stops "Make AWG File" before its dialog, with a message that says what is wrong.
TEST_F(instrument_share_smb_test, a_share_that_is_gone_stops_the_command_with_its_reason)
{
    click(window.SaveMode_ul_Option[1]);
    struct row {
        const char* why;
        const char* step;
        std::vector<QStringList> undo;
        std::vector<std::string> said;
    };
    const row rows[] = {
        {"unmounted", "unmount", {{"mount"}}, {"not mounted", "//127.0.0.1/waveform"}},
        // gvfs keeps the mount's folder, which then answers with input/output errors.
        {"server stopped", "stop-server", {{"start-server"}, {"unmount"}, {"mount"}}, {"cannot be reached", mount}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        undo = r.undo;
        ASSERT_EQ(control({r.step}), 0);
        platform.shown.clear();
        click(window.Make_AWG_Command);
        const auto messages = platform.shown_of(kind::critical_message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, "Make AWG File");
        for (const std::string& words : r.said) EXPECT_THAT(messages[0].text, HasSubstr(words));
        EXPECT_TRUE(platform.shown_of(kind::file_dialog).empty()) << "no dialog, nothing written";
        EXPECT_TRUE(names_in(samba_folder).empty());
        EXPECT_TRUE(left_in_program_folder().empty());
        EXPECT_TRUE(window.Make_AWG_Command->isEnabled());
        for (const QStringList& step : undo) ASSERT_EQ(control(step), 0) << step.join(' ').toStdString();
        undo.clear();
    }
}

}  // namespace
}  // namespace app

TORVEX_GUI_TEST_MAIN()
