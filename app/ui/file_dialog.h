// The file dialog control (MultiDialog): the request and result fields of file_dialog_state with ShowOpen and
// ShowSave, shown through the platform. Also the conversion of the "description|pattern|..." filter list into
// Qt's name filters, and the icons and type names the dialog lists.
#pragma once

#include <QFileIconProvider>
#include <string>
#include <vector>

#include "ui/platform.h"

namespace app::ui {

class common_dialog : public file_dialog_state {
public:
    explicit common_dialog(platform& p) : platform_(p) {}

    // Each returns when the user closes the dialog; FileName is then the full path chosen, or empty after Cancel.
    void ShowOpen() { platform_.show_file_dialog(*this, file_dialog_kind::open); }
    void ShowSave() { platform_.show_file_dialog(*this, file_dialog_kind::save); }

private:
    platform& platform_;
};

// One "description (pattern pattern)" entry per description|pattern pair, in order. Patterns joined by ';' are
// separated by blanks; a description without a pattern after it gets "*". A description that ends in its own
// patterns in parentheses ("AWG(*.zqf)" with "*.zqf") is the entry by itself, so the patterns show once. An
// empty list gives no entry.
std::vector<std::string> qt_name_filters(const std::string& filter);

// Icons and type names for the dialog's list from a file's name and kind alone. Qt's own provider guesses a
// type from the first bytes of a file without a known extension, and a read of some files never returns (a
// kernel log such as /proc/kmsg, a file on a share whose server stopped answering); the dialog asks on
// its main thread, so the whole program would stop answering. Nothing here opens a file.
class name_only_icon_provider : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
    using QFileIconProvider::icon;
};

}  // namespace app::ui
