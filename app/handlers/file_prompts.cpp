// The file prompts and the copy through a temporary file that the commands share.
#include "handlers/file_prompts.h"

#include <filesystem>

#include "logic/file_names.h"

namespace app {

namespace {

void fill(ui::common_dialog& dialog, const file_prompt& prompt)
{
    dialog.FileName.clear();
    dialog.DialogTitle = prompt.dialog_title;
    dialog.Filter = prompt.filter;
    dialog.FilterIndex = prompt.filter_index;
    dialog.Flags = prompt.flags;
    dialog.InitDir = prompt.init_dir;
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
                       const std::string& path, const std::string& detail)
{
    std::string prompt = "Error: " + what + "\n" + path;
    if (!detail.empty()) prompt += "\n" + detail;
    platform.critical_message(prompt, title);
}

bool write_through_temporary(ui::platform& platform, const std::string& title, const std::string& target,
                             const file_writer& write, bool events_after_write)
{
    const std::string temporary = temporary_file_path(platform.program_folder());
    std::string error;
    if (write(temporary) != 0) {
        std::error_code ignored;
        if (std::filesystem::exists(temporary, ignored)) platform.delete_file(temporary, error);
        show_file_failure(platform, title, "the file cannot be written.", temporary);
        return false;
    }
    if (events_after_write) platform.process_pending_events();
    if (!platform.copy_file(temporary, target, error)) {
        std::string ignored;
        platform.delete_file(temporary, ignored);
        show_file_failure(platform, title, "the file cannot be copied.", target, error);
        return false;
    }
    if (!platform.delete_file(temporary, error)) {
        show_file_failure(platform, title, "the temporary file cannot be deleted.", temporary, error);
        return false;
    }
    return true;
}

}  // namespace app
