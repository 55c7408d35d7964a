// The real platform over Qt 6 Widgets.
#include "ui/qt_platform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <cstdlib>

#include "logic/file_names.h"
#include "ui/file_dialog.h"
#include "ui/system_operations.h"

namespace app::ui {

namespace {

// Ends a local event loop when the watched window is hidden or destroyed.
class hide_watcher : public QObject {
public:
    hide_watcher(QWidget& window, QEventLoop& loop) : loop_(loop)
    {
        window.installEventFilter(this);
        connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType() && !static_cast<QWidget*>(watched)->isVisible())
            loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};

QWidget* dialog_parent()
{
    QWidget* parent = QApplication::activeModalWidget();
    return parent != nullptr ? parent : QApplication::activeWindow();
}

}  // namespace

qt_platform::~qt_platform()
{
    if (busy_) QApplication::restoreOverrideCursor();
}

void qt_platform::run_file_dialog(file_dialog_state& dialog, file_dialog_kind kind)
{
    // Declared first so that it outlives the dialog, whose folder-listing thread holds it until the end.
    name_only_icon_provider icons;
    QFileDialog box(dialog_parent(), QString::fromStdString(dialog.DialogTitle));
    // Qt's own dialog: a native one may add extensions or change the current folder.
    box.setOption(QFileDialog::DontUseNativeDialog, true);
    // The list's icons and types come from names only, so no file is read to list it.
    box.setIconProvider(&icons);
    box.setAcceptMode(kind == file_dialog_kind::save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    box.setFileMode(kind == file_dialog_kind::save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    box.setOption(QFileDialog::DontConfirmOverwrite, (dialog.Flags & dialog_flags::overwrite_prompt) == 0);
    box.setDefaultSuffix(QString());
    const QString init_dir = QString::fromStdString(dialog.InitDir);
    if (!init_dir.isEmpty() && QDir(init_dir).exists()) box.setDirectory(init_dir);

    QStringList filters;
    for (const std::string& f : qt_name_filters(dialog.Filter)) filters << QString::fromStdString(f);
    if (!filters.isEmpty()) {
        box.setNameFilters(filters);
        const int chosen = dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size() ? dialog.FilterIndex : 1;
        box.selectNameFilter(filters.at(chosen - 1));
    }
    if (!dialog.FileName.empty()) box.selectFile(QString::fromStdString(dialog.FileName));

    bool chosen = false;
    while (box.exec() == QDialog::Accepted && !box.selectedFiles().isEmpty()) {
        const QFileInfo picked(box.selectedFiles().first());
        if ((dialog.Flags & dialog_flags::path_must_exist) == 0 || picked.dir().exists()) {
            chosen = true;
            break;
        }
        // Qt's dialog accepts a name in a folder that does not exist; the flag asks for an existing path.
        QMessageBox::warning(
            &box, box.windowTitle(),
            QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(picked.path())));
    }
    if (!chosen) {
        dialog.FileName.clear();
        dialog.FileTitle.clear();
        return;
    }
    dialog.FileName = QDir::toNativeSeparators(box.selectedFiles().first()).toStdString();
    dialog.FileTitle = app::file_title_of(dialog.FileName);
    const int index = filters.indexOf(box.selectedNameFilter());
    if (index >= 0) dialog.FilterIndex = index + 1;
}

void qt_platform::run_critical_message(const std::string& prompt, const std::string& caption)
{
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption), QString::fromStdString(prompt),
                    QMessageBox::Ok, dialog_parent());
    box.exec();
}

message_answer qt_platform::run_ok_cancel_message(const std::string& prompt)
{
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), QString::fromStdString(prompt),
                    QMessageBox::Ok | QMessageBox::Cancel, dialog_parent());
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok ? message_answer::ok : message_answer::cancel;
}

void qt_platform::run_modal(QWidget& window)
{
    if (window.isVisible()) window.hide();
    window.setWindowModality(Qt::ApplicationModal);
    QPointer<QWidget> guard(&window);
    QEventLoop loop;
    hide_watcher watcher(window, loop);
    window.show();
    window.raise();
    window.activateWindow();
    if (window.isVisible()) loop.exec(QEventLoop::DialogExec);
    if (guard != nullptr) {
        guard->removeEventFilter(&watcher);
        guard->setWindowModality(Qt::NonModal);
    }
}

void qt_platform::show_modeless(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

void qt_platform::end_program()
{
    std::exit(0);
}

void qt_platform::set_busy_pointer(bool busy)
{
    if (busy == busy_) return;  // the override cursor stacks; keep it two-state
    busy_ = busy;
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void qt_platform::process_pending_events()
{
    // Runs the queued events, then waits until the window system has taken every request made so far (the busy
    // pointer, the repaints) and runs what arrived meanwhile. processEvents() alone does not promise that the
    // requests have left the program: a plugin may send them only when the loop is about to wait, and a command
    // that blocks next would then keep the pointer from showing for the whole wait.
    QGuiApplication::sync();
}

std::string qt_platform::program_folder()
{
    return executable_folder();
}

std::string qt_platform::current_folder()
{
    return process_current_folder();
}

bool qt_platform::copy_file(const std::string& from, const std::string& to, std::string& error)
{
    return copy_file_replacing(from, to, error);
}

bool qt_platform::delete_file(const std::string& path, std::string& error)
{
    return remove_file(path, error);
}

void* qt_platform::bind_library_entry(const std::string& library_file, const std::string& entry_name,
                                      std::string& error)
{
    return bind_entry_in_folder(program_folder(), library_file, entry_name, error);
}

}  // namespace app::ui
