// Tester mode: the "OFF"/"ON" list and the password dialog. The access code is a setting of the installation, kept
// as a salted hash in "tester_access_code" beside the program (scripts/set-access-code.sh writes it). Without
// that file, or with a damaged one, every typed text is refused. The typed text is cleared from the box after each
// OK or Cancel and never shown, logged or kept.
#include <openssl/crypto.h>

#include <fstream>

#include "forms/form1.h"
#include "forms/frm_login.h"
#include "logic/access_code.h"

namespace app {

namespace {

constexpr const char* access_code_file_name = "tester_access_code";

// The record file's text, cut one character past the longest record so that a longer file reads as damaged.
std::string read_access_code_record(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text(access_code_record_max_chars + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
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
    const std::string record = read_access_code_record(platform.program_folder() + "/" + access_code_file_name);
    state.LoginSucceeded = access_code_matches(record, typed);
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
