// The prompts the commands share: the open and save dialogs over MultiDialog, the failure box of a file that
// cannot be written, and writing through a temporary file that is then copied onto the target.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/file_dialog.h"
#include "ui/platform.h"

namespace app {

// The flags of every save dialog: overwrite prompt, current folder kept, path must exist, explorer style, long names.
inline constexpr std::int32_t save_dialog_flags = ui::dialog_flags::overwrite_prompt | ui::dialog_flags::no_change_dir |
                                                  ui::dialog_flags::path_must_exist | ui::dialog_flags::explorer |
                                                  ui::dialog_flags::long_names;

// What one file dialog asks: its title, filter list ("description|pattern|..."), the pair shown first (from 1),
// the folder it opens in and its flags.
struct file_prompt {
    const char* dialog_title;
    const char* filter;
    int filter_index;
    std::string init_dir;
    std::int32_t flags;
};

// Shows the save (or open) dialog over dialog; returns the chosen path, empty after Cancel.
std::string ask_save_path(ui::common_dialog& dialog, const file_prompt& prompt);
std::string ask_open_path(ui::common_dialog& dialog, const file_prompt& prompt);

// The critical box of a file operation that failed: "Error: <what>", the path, the detail when given, and the
// lock note for reason, the errno of the failed step.
void show_file_failure(ui::platform& platform, const std::string& title, const std::string& what,
                       const std::string& path, int reason, const std::string& detail = {});

// A line saying that another program's lock stopped a save, to add to the failure's message, when reason (the
// errno right after the failed save) is EWOULDBLOCK: the save gave up waiting for that lock. Empty for any other
// reason, so a save refused for another cause (a read-only file) does not blame a lock that is merely there.
std::string lock_note(int reason);

// Writes one file to the path given; returns the writer's result code, with errno as the writer left it.
using file_writer = std::function<int32_t(const std::string&)>;

// Writes through a temporary file in the program's folder, copies it onto target and deletes it; on any failure
// reports it under title and leaves no temporary file. The temporary file's name is this run's own, so two
// copies of the program never share one. The copy goes to a new file in target's folder first, which replaces
// target only once it is whole: a copy that fails part way (a full share) leaves target as it was.
// events_after_write lets pending events run after the write.
bool write_through_temporary(ui::platform& platform, const std::string& title, const std::string& target,
                             const file_writer& write, bool events_after_write);

// Writes target directly; on failure reports "the file cannot be written." under title, with the lock note when
// the writer gave up waiting for another program's lock. True when written.
bool write_directly(ui::platform& platform, const std::string& title, const std::string& target,
                    const file_writer& write);

}  // namespace app
