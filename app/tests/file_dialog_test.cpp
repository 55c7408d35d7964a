// The program's own file dialogs list a folder from the names of its files alone: a folder holding a file whose
// read never returns (a kernel log, a share whose server stopped answering) is listed and the dialog still
// answers. Driven through the real QFileDialog, with a FUSE file system standing in for such a folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMimeDatabase>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "forms/form1.h"
#include "gui_test_support.h"
#include "stand_in_program_folder.h"
#include "test_share_mount.h"
#include "ui/file_dialog.h"
#include "ui/qt_platform.h"
#include "ui/scripted_platform.h"

namespace app {
namespace {

using kind = ui::scripted_platform::kind;

// The scripted platform, but with the real file dialog, so that Qt's dialog lists real folders.
class real_file_dialogs : public ui::scripted_platform {
private:
    void run_file_dialog(ui::file_dialog_state& dialog, ui::file_dialog_kind dialog_kind) override
    {
        real_.show_file_dialog(dialog, dialog_kind);
    }

    ui::qt_platform real_;
};

TEST(name_only_icon_provider_test, types_come_from_the_name_never_from_the_content)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Names without an extension Qt knows: for these Qt's own provider reads the file.
    struct row {
        const char* name;
        const char* content;
        const char* content_type;  // what the content alone would say: the type shown must not be this one
    };
    const row rows[] = {
        {"report", "%PDF-1.4\n", "application/pdf"},
        {"run", "#!/bin/sh\necho\n", "application/x-shellscript"},
    };
    const QMimeDatabase mime;
    const ui::name_only_icon_provider icons;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = folder.filePath(QString::fromLatin1(r.name));
        std::ofstream(path.toStdString(), std::ios::binary) << r.content;
        const QFileInfo info(path);
        ASSERT_EQ(mime.mimeTypeForFile(info).name().toStdString(), r.content_type) << "the content tells";
        const QMimeType by_name = mime.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        EXPECT_EQ(icons.type(info).toStdString(), by_name.comment().toStdString());
        EXPECT_NE(icons.type(info).toStdString(),
                  mime.mimeTypeForName(QString::fromLatin1(r.content_type)).comment().toStdString());
        EXPECT_FALSE(icons.icon(info).isNull());
    }
    const QFileInfo sub(folder.path());
    EXPECT_EQ(icons.type(sub).toStdString(), QFileIconProvider().type(sub).toStdString())
        << "a folder keeps Qt's own type name";
}

// A window frozen in a read that never returns cannot fail a test by itself. Unless disarmed in time, this stops
// the stand-in's server from another thread: the read then fails, the window gets going again, and the test
// fails on fired() instead of hanging until CTest's own time-out.
class freeze_watchdog {
public:
    freeze_watchdog(const share_test::fuse_stand_in& folder, std::chrono::seconds bound)
        : thread_([this, &folder, bound] {
              std::unique_lock lock(mutex_);
              if (!done_cv_.wait_for(lock, bound, [this] { return done_; })) {
                  fired_ = true;
                  folder.stop_server();
              }
          })
    {
    }
    ~freeze_watchdog()
    {
        disarm();
        thread_.join();
    }
    void disarm()
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
        done_cv_.notify_all();
    }
    bool fired()
    {
        const std::lock_guard lock(mutex_);
        return fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    bool fired_ = false;
    std::thread thread_;
};

// What the user saw in the dialog on the way through it.
struct dialog_visit {
    QString title;
    QString folder;
    QStringList listed;
    bool answered_escape = false;
};

// The names the dialog's list shows for its current folder.
QStringList names_listed(QFileDialog& dialog)
{
    QStringList names;
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (list == nullptr || list->model() == nullptr) return names;
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row) {
        names << list->model()->index(row, 0, root).data().toString();
    }
    return names;
}

// Drives the next file dialog as a user does: types folder into the name box and presses Enter to go there,
// picks the last file type ("all files") with the keyboard, waits until the list shows wanted, then presses
// Escape. Gives up (and closes the dialog) once give_up() says so. Returns the timer that drives it, for the
// caller to delete once the command is over (whether or not a dialog came).
QPointer<QTimer> visit_next_file_dialog(const QString& folder, const QStringList& wanted, dialog_visit& seen,
                                        std::function<bool()> give_up)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [=, &seen, step = 0]() mutable {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        if (give_up()) {
            timer->stop();
            timer->deleteLater();
            dialog->reject();
            return;
        }
        if (step == 0) {
            // The user types into the dialog once it is in front; without a window manager, ask for that as one
            // would give it.
            if (!dialog->isActiveWindow()) {
                dialog->activateWindow();
                return;
            }
            seen.title = dialog->windowTitle();
            auto* name_box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name_box == nullptr) return;
            QTest::keyClicks(name_box, folder + QLatin1Char('/'));
            // The name box's completion list is up by now and takes the key first, as it does for the user.
            QWidget* popup = QApplication::activePopupWidget();
            QTest::keyClick(popup != nullptr ? popup : name_box, Qt::Key_Return);
            step = 1;
        } else if (step == 1) {
            if (dialog->directory().absolutePath() != folder) return;
            seen.folder = dialog->directory().absolutePath();
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            if (types == nullptr) return;
            QTest::keyClick(types, Qt::Key_End);
            step = 2;
        } else if (step == 2) {
            const QStringList names = names_listed(*dialog);
            for (const QString& name : wanted) {
                if (!names.contains(name)) return;
            }
            seen.listed = names;
            if (QWidget* popup = QApplication::activePopupWidget()) {
                QTest::keyClick(popup, Qt::Key_Escape);  // the first Escape closes an open completion list
                return;
            }
            QWidget* focus = dialog->focusWidget();
            QTest::keyClick(focus != nullptr ? focus : dialog, Qt::Key_Escape);
            seen.answered_escape = true;
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
    return timer;
}

class file_dialog_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program_dir.isValid() && system_dir.isValid());
        test::link_program_files(program_folder);
        platform.program_folder_override = program_folder;
        std::filesystem::create_directories(mount_point);
        window.Form_Load();
        ASSERT_TRUE(test::show_and_activate(window));
    }

    QTemporaryDir program_dir;
    QTemporaryDir system_dir;
    std::string program_folder = program_dir.path().toStdString();
    std::string mount_point = system_dir.path().toStdString() + "/stuck folder";
    real_file_dialogs platform;
    program_state state;
    Form1 window{platform, state};
};

TEST_F(file_dialog_test, a_folder_with_a_file_whose_read_never_returns_is_listed_and_the_dialog_still_answers)
{
    // The stand-in folder holds "stuck" and "stuck.kmsg", whose reads never return, and "notes.txt".
    const share_test::stuck_share_mount folder(mount_point);
    if (!folder.mounted()) GTEST_SKIP() << folder.why_not();

    // The downlink is edited, as the settings dialog's title names it.
    QTest::mouseClick(window.Link_Selection_Option[0], Qt::LeftButton, Qt::NoModifier,
                      QPoint(8, window.Link_Selection_Option[0]->height() / 2));
    ASSERT_EQ(state.current_link, 0);
    struct row {
        const char* title;
        ui::command_button* command;
    };
    const row rows[] = {
        {"Floating Data Save", window.Make_Floating_Command},
        {"Downlink Config Data Load", window.Load_Settings_Command},
    };
    const QString folder_path = QString::fromStdString(mount_point);
    for (const row& r : rows) {
        SCOPED_TRACE(r.title);
        platform.shown.clear();
        freeze_watchdog watchdog(folder, std::chrono::seconds(60));
        dialog_visit seen;
        const QPointer<QTimer> driver =
            visit_next_file_dialog(folder_path, {QStringLiteral("stuck.kmsg"), QStringLiteral("notes.txt")}, seen,
                                   [&watchdog] { return watchdog.fired(); });
        QTest::mouseClick(r.command, Qt::LeftButton);
        watchdog.disarm();
        delete driver.data();

        ASSERT_FALSE(watchdog.fired()) << "the window stopped answering while the dialog listed the folder";
        EXPECT_EQ(seen.title, QString::fromLatin1(r.title));
        EXPECT_EQ(seen.folder, folder_path);
        EXPECT_TRUE(seen.listed.contains(QStringLiteral("stuck.kmsg"))) << seen.listed.join(' ').toStdString();
        EXPECT_TRUE(seen.answered_escape);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Escape closed the dialog";
        EXPECT_TRUE(r.command->isEnabled()) << "the command ended";
        EXPECT_TRUE(platform.shown_of(kind::critical_message).empty()) << "cancelled: nothing written or read";
    }
}

}  // namespace
}  // namespace app

TORVEX_GUI_TEST_MAIN()
