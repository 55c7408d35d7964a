// The file prompts and the copy through a temporary file that the commands share.
#include "handlers/file_prompts.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>

#include "logic/file_names.h"

namespace app {

namespace {

// Copies the prompt into the shared dialog. FileName is cleared first, so a Cancel returns an
// empty name rather than the path chosen in an earlier prompt.
void fill(ui::common_dialog& dialog, const file_prompt& prompt)
{
    dialog.FileName.clear();
    dialog.DialogTitle = prompt.dialog_title;
    dialog.Filter = prompt.filter;
    dialog.FilterIndex = prompt.filter_index;
    dialog.Flags = prompt.flags;
    dialog.InitDir = prompt.init_dir;
}

// Creates a new, empty file named prefix + "." + this process's id + "-" + a random token, and returns its name.
// The file is created exclusively, so no other program (or copy of this one) holds that name.
std::optional<std::string> reserve_unique_file(const std::string& prefix)
{
    // The generator is seeded once per process and shared by every call, so later calls draw fresh
    // tokens.
    static std::mt19937_64 tokens{std::random_device{}()};
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[48];
        // With pid 4242 the suffix is ".4242-" followed by 16 hex digits of the token; 48 bytes
        // holds the longest pid as well.
        std::snprintf(suffix, sizeof suffix, ".%ld-%016llx", static_cast<long>(::getpid()),
                      static_cast<unsigned long long>(tokens()));
        const std::string name = prefix + suffix;
        // O_EXCL fails with EEXIST when the name already exists, and O_NOFOLLOW refuses a symbolic
        // link standing at that name.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        // Any failure other than a name clash stops at once and leaves errno for the caller's
        // message.
        if (errno != EEXIST) return std::nullopt;
    }
    // After 16 clashes errno is set, so the caller's strerror detail has a cause to report.
    errno = EEXIST;
    return std::nullopt;
}

}  // namespace

std::string ask_save_path(ui::common_dialog& dialog, const file_prompt& prompt)
{
    fill(dialog, prompt);
    dialog.ShowSave();
    return dialog.FileName;
}

std::string ask_open_path(ui::common_dialog& dialog, const file_prompt& prompt)
{
    fill(dialog, prompt);
    dialog.ShowOpen();
    return dialog.FileName;
}

void show_file_failure(ui::platform& platform, const std::string& title, const std::string& what,
                       const std::string& path, int reason, const std::string& detail)
{
    // Gives "Error: <what>", then the path, then the detail on its own line when present.
    std::string prompt = "Error: " + what + "\n" + path;
    if (!detail.empty()) prompt += "\n" + detail;
    platform.critical_message(prompt + lock_note(reason), title);
}

std::string lock_note(int reason)
{
    return reason == EWOULDBLOCK ? "\nAnother program holds a lock on this file; the file is left as it was."
                                 : std::string();
}

bool write_directly(ui::platform& platform, const std::string& title, const std::string& target,
                    const file_writer& write)
{
    const int32_t result = write(target);
    // show_file_failure could overwrite errno, so it is saved first.
    const int reason = errno;  // before anything else can change it
    if (result == 0) return true;
    show_file_failure(platform, title, "the file cannot be written.", target, reason);
    return false;
}

bool write_through_temporary(ui::platform& platform, const std::string& title, const std::string& target,
                             const file_writer& write, bool events_after_write)
{
    const std::string prefix = temporary_file_path(platform.program_folder());
    const std::optional<std::string> temporary = reserve_unique_file(prefix);
    if (!temporary) {
        const int reason = errno;
        // The path shown is only the prefix, so strerror adds the cause.
        show_file_failure(platform, title, "the temporary file cannot be created.", prefix, reason,
                          std::strerror(reason));
        return false;
    }
    std::string error;
    if (write(*temporary) != 0) {
        const int reason = errno;
        std::error_code ignored;
        // The writer may not have left the temporary file in place, so it is deleted only if it
        // exists.
        if (std::filesystem::exists(*temporary, ignored)) platform.delete_file(*temporary, error);
        show_file_failure(platform, title, "the file cannot be written.", *temporary, reason);
        return false;
    }
    if (events_after_write) platform.process_pending_events();
    if (!platform.copy_file(*temporary, target, error)) {
        const int reason = errno;
        std::string ignored;
        // Removed before the report, so a failed copy leaves no temporary file behind.
        platform.delete_file(*temporary, ignored);
        show_file_failure(platform, title, "the file cannot be copied.", target, reason, error);
        return false;
    }
    if (!platform.delete_file(*temporary, error)) {
        // Reason 0 adds no lock note. Target has already been copied, yet the call still returns
        // false.
        show_file_failure(platform, title, "the temporary file cannot be deleted.", *temporary, 0, error);
        return false;
    }
    return true;
}

}  // namespace app
