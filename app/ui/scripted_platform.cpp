// The scripted stand-in for tests.
#include "ui/scripted_platform.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <cerrno>

#include "logic/file_names.h"
#include "ui/system_operations.h"

namespace app::ui {

// Filters shown by kind, keeping their order; each item is a copy, so later records do not change
// the result.
std::vector<scripted_platform::shown_item> scripted_platform::shown_of(kind what) const
{
    std::vector<shown_item> items;
    for (const shown_item& item : shown) {
        if (item.what == what) items.push_back(item);
    }
    return items;
}

void scripted_platform::run_file_dialog(file_dialog_state& dialog, file_dialog_kind dialog_kind)
{
    // Recorded before the answer is written, so the item keeps the FileName and the other fields
    // the caller set up.
    shown.push_back({kind::file_dialog, dialog.DialogTitle, std::string(), dialog, dialog_kind});
    std::string path;
    // With no answer queued the dialog ends as a cancel: FileName becomes empty, just as
    // cancel_file_dialog's empty answer makes it, but only this path counts in unanswered.
    if (file_answers_.empty()) {
        ++unanswered;
    } else {
        path = file_answers_.front();
        file_answers_.pop_front();
    }
    dialog.FileName = path;
    // An empty path leaves FileTitle empty too; FilterIndex is never changed here.
    dialog.FileTitle = path.empty() ? std::string() : app::file_title_of(path);
}

void scripted_platform::run_critical_message(const std::string& prompt, const std::string& caption)
{
    shown.push_back({kind::critical_message, caption, prompt, {}, {}});
}

message_answer scripted_platform::run_ok_cancel_message(const std::string& prompt)
{
    shown.push_back({kind::ok_cancel_message, std::string(), prompt, {}, {}});
    if (message_answers_.empty()) {
        ++unanswered;
        return message_answer::cancel;
    }
    const message_answer answer = message_answers_.front();
    message_answers_.pop_front();
    return answer;
}

void scripted_platform::run_modal(QWidget& window)
{
    shown.push_back(
        {kind::modal_window, window.windowTitle().toStdString(), window.objectName().toStdString(), {}, {}});
    // The QPointer turns null if the action destroys the window, so the check after it never
    // touches a deleted widget.
    QPointer<QWidget> guard(&window);
    // A plain show, with no modality and no event loop: the scripted action runs synchronously in
    // place of the user.
    window.show();
    if (modal_answers_.empty()) {
        ++unanswered;
        window.hide();
        return;
    }
    auto action = std::move(modal_answers_.front());
    modal_answers_.pop_front();
    action(window);
    if (guard != nullptr && guard->isVisible()) {
        ++unanswered;  // the scripted action left the window open; a real modal show would still be waiting
        guard->hide();
    }
}

void scripted_platform::show_modeless(QWidget& window)
{
    shown.push_back(
        {kind::modeless_window, window.windowTitle().toStdString(), window.objectName().toStdString(), {}, {}});
    window.show();
}

void scripted_platform::end_program()
{
    // Throwing keeps the [[noreturn]] promise and lets a test catch the end instead of the process
    // exiting.
    throw program_ended();
}

void scripted_platform::set_busy_pointer(bool busy_now)
{
    // The same two-state rule as the Qt platform, so busy_changes lists only real changes: true,
    // true, false records true then false.
    if (busy_now == busy) return;
    busy = busy_now;
    busy_changes.push_back(busy_now);
}

void scripted_platform::process_pending_events()
{
    ++pending_event_runs;
    // Only runs the queued events, without the window system sync that the Qt platform does.
    QCoreApplication::processEvents();
}

std::string scripted_platform::program_folder()
{
    return program_folder_override ? *program_folder_override : executable_folder();
}

std::string scripted_platform::current_folder()
{
    return current_folder_override ? *current_folder_override : process_current_folder();
}

bool scripted_platform::copy_file(const std::string& from, const std::string& to, std::string& error)
{
    // Recorded before the fail check, so refused copies are listed too.
    copies.push_back(from + " -> " + to);
    if (fail_copy) {
        error = "copy refused by the test";
        // Sets errno as copy_file_replacing leaves it on failure, for callers that read it.
        errno = EIO;
        return false;
    }
    return copy_file_replacing(from, to, error);
}

bool scripted_platform::delete_file(const std::string& path, std::string& error)
{
    deletions.push_back(path);
    if (fail_delete) {
        error = "delete refused by the test";
        return false;
    }
    return remove_file(path, error);
}

void* scripted_platform::bind_library_entry(const std::string& library_file, const std::string& entry_name,
                                            std::string& error)
{
    // Goes through program_folder(), so program_folder_override also decides where the library is
    // looked for.
    return bind_entry_in_folder(program_folder(), library_file, entry_name, error);
}

}  // namespace app::ui
