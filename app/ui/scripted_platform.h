// A platform for tests: dialogs, message boxes and modal windows are answered from queues filled in advance, and
// everything shown is recorded. Files, folders and library binding are real unless a test overrides them.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/platform.h"

namespace app::ui {

class scripted_platform : public platform {
public:
    enum class kind { file_dialog, critical_message, ok_cancel_message, modal_window, modeless_window };

    // One thing shown. For a file dialog, dialog holds the request as the caller set it up.
    struct shown_item {
        kind what;
        std::string caption;  // message caption, dialog title or window title
        std::string text;     // message prompt, or the window's objectName
        file_dialog_state dialog;
        file_dialog_kind dialog_kind = file_dialog_kind::open;
    };

    // Thrown by end_program, which must not return.
    struct program_ended : std::runtime_error {
        program_ended() : std::runtime_error("program ended") {}
    };

    // Answers, used in order. A dialog without an answer is cancelled, an OK/Cancel box without one gets Cancel,
    // and a modal window without one is hidden at once; each such case is counted in unanswered.
    void answer_file_dialog(const std::string& path) { file_answers_.push_back(path); }
    void cancel_file_dialog() { file_answers_.push_back(std::string()); }
    void answer_message(message_answer answer) { message_answers_.push_back(answer); }
    // action runs while the window is shown modally; it must hide or close it (for example by clicking a button).
    void answer_modal(std::function<void(QWidget&)> action) { modal_answers_.push_back(std::move(action)); }

    std::vector<shown_item> shown;
    int unanswered = 0;
    std::atomic<bool> busy{false};   // read by a test's own thread while a command blocks
    std::vector<bool> busy_changes;  // every change of the busy pointer, in order
    int pending_event_runs = 0;
    std::vector<std::string> copies;  // "from -> to"
    std::vector<std::string> deletions;
    std::optional<std::string> program_folder_override;
    std::optional<std::string> current_folder_override;
    bool fail_copy = false;  // copy_file then fails with EIO
    bool fail_delete = false;

    // The recorded items of one kind, in order.
    std::vector<shown_item> shown_of(kind what) const;

    void show_modeless(QWidget& window) override;
    [[noreturn]] void end_program() override;
    void set_busy_pointer(bool busy_now) override;
    void process_pending_events() override;
    std::string program_folder() override;
    std::string current_folder() override;
    bool copy_file(const std::string& from, const std::string& to, std::string& error) override;
    bool delete_file(const std::string& path, std::string& error) override;
    void* bind_library_entry(const std::string& library_file, const std::string& entry_name,
                             std::string& error) override;

private:
    void run_file_dialog(file_dialog_state& dialog, file_dialog_kind kind) override;
    void run_critical_message(const std::string& prompt, const std::string& caption) override;
    message_answer run_ok_cancel_message(const std::string& prompt) override;
    void run_modal(QWidget& window) override;
    std::deque<std::string> file_answers_;
    std::deque<message_answer> message_answers_;
    std::deque<std::function<void(QWidget&)>> modal_answers_;
};

}  // namespace app::ui
