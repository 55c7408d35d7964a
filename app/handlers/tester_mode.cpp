// Tester mode: the "OFF"/"ON" list and the password dialog. The access code is a setting of the installation, kept
// as a salted hash in "tester_access_code" beside the program (scripts/set-access-code.sh writes it). Without
// that file, or with a damaged one (anything but a regular file holding one record), every typed text is
// refused. The typed text is cleared from the box after each OK or Cancel and never shown, logged or kept.
#include <openssl/crypto.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "forms/form1.h"
#include "forms/frm_login.h"
#include "logic/access_code.h"
#include "output_file.h"

namespace app {

namespace {

constexpr const char* access_code_file_name = "tester_access_code";

// The record file's text, or nullopt when the file cannot hold a record: anything but a regular file (a pipe, a
// folder, a device), a file that cannot be read, or one longer than the longest record. It is opened as the file
// library opens its settings files, so the open never waits: a pipe without a writer is refused at once instead of
// holding the window.
std::optional<std::string> read_access_code_record(const std::string& path)
{
    const int fd = files::output_file::open_for_reading(path.c_str());
    if (fd < 0) return std::nullopt;
    std::string text(access_code_record_max_chars + 1, '\0');  // one past the longest record
    std::size_t length = 0;
    bool whole = true;
    while (whole && length < text.size()) {
        const ssize_t got = ::read(fd, text.data() + length, text.size() - length);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            whole = got == 0;
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (!whole || length > access_code_record_max_chars) return std::nullopt;
    text.resize(length);
    return text;
}

}  // namespace

void Form1::Init_Tester_Mode()
{
    TesterMode->set_ListIndex(0);  // runs TesterMode_Click, which clears the login
    state.LoginSucceeded = false;  // also when the list already showed "OFF"
}

void Form1::TesterMode_Click()
{
    if (TesterMode->ListIndex() != 1) {
        state.LoginSucceeded = false;
        return;
    }
    frmLogin& dialog = login();
    platform.show_modal(dialog);
    dialog.txtPassword->set_Text("");  // also when the dialog was closed by its close box
    if (!state.LoginSucceeded) TesterMode->set_ListIndex(0);
}

void Form1::cmdOK_Click()
{
    frmLogin& dialog = login();
    std::string typed = dialog.txtPassword->Text();
    dialog.txtPassword->set_Text("");
    const std::optional<std::string> record =
        read_access_code_record(platform.program_folder() + "/" + access_code_file_name);
    state.LoginSucceeded = record.has_value() && access_code_matches(*record, typed);
    OPENSSL_cleanse(typed.data(), typed.size());
    dialog.Hide();
}

void Form1::cmdCancel_Click()
{
    frmLogin& dialog = login();
    state.LoginSucceeded = false;
    dialog.txtPassword->set_Text("");
    dialog.Hide();
}

}  // namespace app
