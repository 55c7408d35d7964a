// Everything the window program does that blocks, opens a window or touches the system, behind one interface:
// file dialogs, message boxes, modal and modeless windows, the busy pointer, pending events, folders, file copy and
// delete, ending the program and binding library entries. qt_platform is the real one; scripted_platform answers
// from a queue for tests and records what was shown.
#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace app::ui {

// Bits of file_dialog::Flags (the common file dialog's flag word).
namespace dialog_flags {
constexpr std::int32_t overwrite_prompt = 0x2;      // ask before overwriting an existing file
constexpr std::int32_t no_change_dir = 0x8;         // leave the process's current folder unchanged
constexpr std::int32_t allow_multi_select = 0x200;  // several files may be chosen
constexpr std::int32_t path_must_exist = 0x800;     // the folder of the chosen path must exist
constexpr std::int32_t explorer = 0x80000;          // explorer-style dialog
constexpr std::int32_t long_names = 0x200000;       // long file names
}  // namespace dialog_flags

enum class file_dialog_kind { open, save };

// The state of a file dialog control (MultiDialog). The caller sets the request fields, the platform fills
// FileName and FileTitle when the dialog closes.
struct file_dialog_state {
    std::string FileName;   // in: initial name; out: the full path chosen, empty after Cancel
    std::string FileTitle;  // out: the chosen name without its folder, empty after Cancel
    std::string DialogTitle;
    std::string Filter;      // "description|pattern|description|pattern...", patterns may hold "a;b"
    int FilterIndex = 1;     // 1-based index of the pair shown first; out: the pair in use when closed
    std::string InitDir;     // empty or missing: the platform's choice
    std::int32_t Flags = 0;  // dialog_flags bits
};

enum class message_answer { ok, cancel };

class platform {
public:
    virtual ~platform() = default;

    // The four modal windows below first commit the entry pending in the focused text box of every open window,
    // as a move of the focus would: a window that opens takes the focus without a LostFocus, and nothing may be
    // asked of the user while an entry is uncommitted. A modal window opened by that commit itself commits nothing.

    // Returns when the user closes the dialog. No extension is ever added to the chosen name.
    void show_file_dialog(file_dialog_state& dialog, file_dialog_kind kind)
    {
        commit_before_modal();
        run_file_dialog(dialog, kind);
    }
    // Critical icon, one OK button, caption as given. Returns when closed.
    void critical_message(const std::string& prompt, const std::string& caption)
    {
        commit_before_modal();
        run_critical_message(prompt, caption);
    }
    // OK and Cancel, the program's default caption. Closing the box counts as Cancel.
    message_answer ok_cancel_message(const std::string& prompt)
    {
        commit_before_modal();
        return run_ok_cancel_message(prompt);
    }
    // Shows window modally and returns once it is hidden or closed (or destroyed).
    void show_modal(QWidget& window)
    {
        commit_before_modal();
        run_modal(window);
    }

    // Shows window and returns at once; the other windows stay usable.
    virtual void show_modeless(QWidget& window) = 0;
    // Ends the program immediately; does not return.
    [[noreturn]] virtual void end_program() = 0;

    // Two-state hourglass over the program's windows: repeated calls with the same value change nothing.
    virtual void set_busy_pointer(bool busy) = 0;
    // Lets queued window events (repaints of the pointer and of disabled buttons) run once.
    virtual void process_pending_events() = 0;

    // The folder that holds the program file, without a trailing separator.
    virtual std::string program_folder() = 0;
    // The process's current folder, without a trailing separator.
    virtual std::string current_folder() = 0;
    // Copies from onto to, replacing a file there only once the whole copy is written, as the file library's
    // writers replace theirs. False (and error set) on failure, with errno the system's reason (EWOULDBLOCK: it
    // gave up waiting for another program's lock on to); to is then as it was.
    virtual bool copy_file(const std::string& from, const std::string& to, std::string& error) = 0;
    // False (and error set) when the file could not be deleted.
    virtual bool delete_file(const std::string& path, std::string& error) = 0;

    // Address of entry entry_name in the library library_file (a plain file name, looked for in the program's
    // folder only), or null with error set. The library stays loaded until the program ends.
    virtual void* bind_library_entry(const std::string& library_file, const std::string& entry_name,
                                     std::string& error) = 0;

private:
    static void commit_before_modal();

    // The modal windows themselves, shown as the fronts above describe.
    virtual void run_file_dialog(file_dialog_state& dialog, file_dialog_kind kind) = 0;
    virtual void run_critical_message(const std::string& prompt, const std::string& caption) = 0;
    virtual message_answer run_ok_cancel_message(const std::string& prompt) = 0;
    virtual void run_modal(QWidget& window) = 0;
};

}  // namespace app::ui
