// The real platform: QFileDialog, QMessageBox, modal windows by a local event loop, the override cursor, and
// dlopen/dlsym from the program's folder.
#pragma once

#include "ui/platform.h"

namespace app::ui {

class qt_platform : public platform {
public:
    qt_platform() = default;
    ~qt_platform() override;

    void show_modeless(QWidget& window) override;
    [[noreturn]] void end_program() override;
    void set_busy_pointer(bool busy) override;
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
    bool busy_ = false;
};

}  // namespace app::ui
