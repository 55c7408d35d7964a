// The platform behind every dialog and system operation: the scripted stand-in that tests use, and the real one
// over QFileDialog, QMessageBox, the override cursor, modal event loops, files and dlopen.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "file_contents.h"
#include "gui_test_support.h"
#include "ui/command_scope.h"
#include "ui/file_dialog.h"
#include "ui/form.h"
#include "ui/qt_platform.h"
#include "ui/scripted_platform.h"

namespace app::ui {
namespace {

// Filter text in description|pattern pairs, five file types, shared by several tests so the
// request each platform receives can be compared with exactly what was set.
const char* const awg_filter =
    "AWG(*.zqf)|*.zqf|data files(*.dat)|*.dat|csv files(*.csv)|*.csv|text files(*.txt)|*.txt|all files(*.*)|*.*";

// Binary mode keeps newline translation from changing the bytes, so read_file returns exactly the
// content written; the temporary stream flushes and closes at the end of the statement.
void write_file(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

using app::test::read_file;

// Queues one path and one cancel, then shows three dialogs: the first takes the path, the second
// the cancel, and the third finds the queue empty and is counted as unanswered.
TEST(scripted_platform_test, answers_a_save_dialog_and_records_the_request)
{
    scripted_platform p;
    common_dialog MultiDialog(p);
    // Answers are used in the order queued, whatever kind of file dialog asks, so the save gets
    // the path and the first open gets the cancel.
    p.answer_file_dialog("/data/w/sig.zqf");
    p.cancel_file_dialog();

    MultiDialog.FileName = "";
    MultiDialog.DialogTitle = "AWG Data Save";
    MultiDialog.Filter = awg_filter;
    MultiDialog.FilterIndex = 1;
    MultiDialog.Flags = 0x28080A;
    MultiDialog.InitDir = "/data";
    // ShowSave sets FileName to the whole answered path and FileTitle to its last component, here
    // "sig.zqf".
    MultiDialog.ShowSave();
    EXPECT_EQ(MultiDialog.FileName, "/data/w/sig.zqf");
    EXPECT_EQ(MultiDialog.FileTitle, "sig.zqf");

    // A cancelled dialog clears both FileName and FileTitle rather than keeping the previous
    // answer.
    MultiDialog.ShowOpen();
    EXPECT_EQ(MultiDialog.FileName, "");
    EXPECT_EQ(MultiDialog.FileTitle, "");

    MultiDialog.ShowOpen();  // nothing queued: cancelled and counted
    EXPECT_EQ(MultiDialog.FileName, "");
    EXPECT_EQ(p.unanswered, 1);

    // Every file dialog is recorded, answered or not, so there are three entries, each holding the
    // request as it was set.
    const auto dialogs = p.shown_of(scripted_platform::kind::file_dialog);
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[0].dialog_kind, file_dialog_kind::save);
    EXPECT_EQ(dialogs[0].caption, "AWG Data Save");
    EXPECT_EQ(dialogs[0].dialog.Filter, awg_filter);
    EXPECT_EQ(dialogs[0].dialog.FilterIndex, 1);
    EXPECT_EQ(dialogs[0].dialog.InitDir, "/data");
    // The raw Flags word set above must come back as this combination of named dialog_flags.
    EXPECT_EQ(dialogs[0].dialog.Flags, dialog_flags::overwrite_prompt | dialog_flags::no_change_dir |
                                           dialog_flags::path_must_exist | dialog_flags::explorer |
                                           dialog_flags::long_names);
    EXPECT_EQ(dialogs[1].dialog_kind, file_dialog_kind::open);
}

TEST(scripted_platform_test, answers_message_boxes_and_modal_windows_and_records_them)
{
    scripted_platform p;
    p.answer_message(message_answer::ok);
    // The critical message neither uses the queued answer nor counts as unanswered, so the queued
    // ok still goes to the first ok_cancel_message.
    p.critical_message("Error: file not found.", "Load Settings");
    EXPECT_EQ(p.ok_cancel_message("Number must be more 0 at log10."), message_answer::ok);
    // With nothing queued an ok/cancel box answers cancel and raises unanswered to 1.
    EXPECT_EQ(p.ok_cancel_message("again"), message_answer::cancel);  // nothing queued
    EXPECT_EQ(p.unanswered, 1);
    // All three boxes are recorded in order, including the unanswered one.
    ASSERT_EQ(p.shown.size(), 3u);
    EXPECT_EQ(p.shown[0].what, scripted_platform::kind::critical_message);
    EXPECT_EQ(p.shown[0].caption, "Load Settings");
    EXPECT_EQ(p.shown[0].text, "Error: file not found.");
    EXPECT_EQ(p.shown[1].what, scripted_platform::kind::ok_cancel_message);

    dialog_form dialog;
    dialog.setObjectName("Form3");
    dialog.set_Caption("Exit");
    auto* button = new QPushButton("Cancel", &dialog);
    QObject::connect(button, &QPushButton::clicked, &dialog, &QWidget::hide);
    // The modal answer receives the shown window and clicks its only button, whose connection
    // hides the dialog; show_modal returns once that has run.
    p.answer_modal([](QWidget& w) { w.findChild<QPushButton*>()->click(); });
    p.show_modal(dialog);
    EXPECT_FALSE(dialog.isVisible());
    const auto modal = p.shown_of(scripted_platform::kind::modal_window);
    ASSERT_EQ(modal.size(), 1u);
    // A modal record keeps the window caption as caption and its object name as text.
    EXPECT_EQ(modal[0].caption, "Exit");
    EXPECT_EQ(modal[0].text, "Form3");
    // Still 1: the modal window had an answer queued, so it adds nothing.
    EXPECT_EQ(p.unanswered, 1);

    p.set_busy_pointer(true);
    p.set_busy_pointer(true);
    p.set_busy_pointer(false);
    // The repeated true is not recorded; busy_changes lists only changes of state.
    EXPECT_EQ(p.busy_changes, (std::vector<bool>{true, false}));
    // end_program throws program_ended instead of ending, so a test can check that the program
    // would end and keep running.
    EXPECT_THROW(p.end_program(), scripted_platform::program_ended);
}

TEST(file_dialog_filter_test, description_pattern_pairs_become_qt_name_filters)
{
    struct row {
        const char* filter;
        std::vector<std::string> expected;
    };
    // One name filter per pair; a description already naming its patterns is kept as is, with ";"
    // turned into spaces, otherwise its patterns are appended in parentheses; a missing or empty
    // pattern becomes "(*)", and an empty filter gives no name filters.
    const row rows[] = {
        {awg_filter, {"AWG(*.zqf)", "data files(*.dat)", "csv files(*.csv)", "text files(*.txt)", "all files(*.*)"}},
        {"Uplink config files(*.ucf)|*.ucf|Downlink config files(*.dcf)|*.dcf|all files(*.*)|*.*",
         {"Uplink config files(*.ucf)", "Downlink config files(*.dcf)", "all files(*.*)"}},
        {"Settings|*.ucf;*.dcf", {"Settings (*.ucf *.dcf)"}},
        {"Settings(*.ucf;*.dcf)|*.ucf;*.dcf", {"Settings(*.ucf *.dcf)"}},
        {"Settings (*.ucf *.dcf)|*.ucf;*.dcf", {"Settings (*.ucf *.dcf)"}},
        // A description that shows other patterns than it filters keeps them and gets its own appended.
        {"Text(*.txt)|*.csv", {"Text(*.txt) (*.csv)"}},
        {"Old (draft)|*.ucf", {"Old (draft) (*.ucf)"}},
        {"Any|", {"Any (*)"}},
        {"Everything", {"Everything (*)"}},
        {"", {}},
    };
    for (const row& r : rows) {
        // Names the failing filter in the message of any expectation below.
        SCOPED_TRACE(r.filter);
        EXPECT_EQ(qt_name_filters(r.filter), r.expected);
    }
}

// Waits for the next modal QFileDialog and hands it to act.
template <class Act>
void with_next_file_dialog(Act act)
{
    // Parented to qApp so it outlives this call; it polls every 10 ms because the dialog only
    // exists inside the blocking Show call that follows.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        // Stopping before act keeps the timer from firing again for the same dialog, so a nested
        // with_next_file_dialog made by act waits for the next dialog with its own timer.
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        }
    });
    timer->start(10);
}

TEST(qt_platform_test, save_dialog_shows_the_request_and_adds_no_extension)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    qt_platform p;
    common_dialog MultiDialog(p);
    MultiDialog.DialogTitle = "Floating Data Save";
    MultiDialog.Filter =
        "AWG(*.zqf)|*.zqf|data files(*.dat)|*.dat|CSV files(*.csv)|*.csv|text files(*.txt)|*.txt|all files(*.*)|*.*";
    // FilterIndex counts from 1: 3 picks the third pair, which the dialog must show as its
    // selected filter "CSV files(*.csv)".
    MultiDialog.FilterIndex = 3;
    MultiDialog.Flags = 0x28080A;
    MultiDialog.InitDir = folder.path().toStdString();

    QStringList filters;
    QString selected_filter;
    QString title;
    QString directory;
    with_next_file_dialog([&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        selected_filter = dialog.selectedNameFilter();
        title = dialog.windowTitle();
        directory = dialog.directory().absolutePath();
        // Typed into the name box: selectFile leaves the box alone once it has the focus, and the dialog would
        // then stay open.
        if (auto* name_box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name_box->setText("wave");
        static_cast<QDialog&>(dialog).accept();  // QFileDialog::accept is protected
    });
    // Blocks in the dialog's event loop; the polling timer answers it from inside that loop.
    MultiDialog.ShowSave();
    EXPECT_EQ(title, QStringLiteral("Floating Data Save"));
    EXPECT_EQ(filters.size(), 5);
    EXPECT_EQ(filters.value(0), QStringLiteral("AWG(*.zqf)")) << "each type shows its pattern once";
    EXPECT_EQ(selected_filter, QStringLiteral("CSV files(*.csv)"));
    EXPECT_EQ(directory, folder.path());
    // The typed name "wave" comes back joined to the start folder, with no extension taken from
    // the selected filter.
    EXPECT_EQ(MultiDialog.FileName, folder.filePath(QStringLiteral("wave")).toStdString());
    EXPECT_EQ(MultiDialog.FileTitle, "wave");
    // FilterIndex is kept at 3 after the accepted save.
    EXPECT_EQ(MultiDialog.FilterIndex, 3);

    // Rejecting the dialog must clear FileName and FileTitle, as a cancel does on the scripted
    // platform.
    with_next_file_dialog([](QFileDialog& dialog) { dialog.reject(); });
    MultiDialog.ShowOpen();
    EXPECT_EQ(MultiDialog.FileName, "");
    EXPECT_EQ(MultiDialog.FileTitle, "");
}

TEST(qt_platform_test, a_path_in_a_missing_folder_is_refused_when_the_path_must_exist)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    qt_platform p;
    common_dialog MultiDialog(p);
    MultiDialog.DialogTitle = "AWG Data Save";
    MultiDialog.Filter = awg_filter;
    MultiDialog.Flags = 0x28080A;
    MultiDialog.InitDir = folder.path().toStdString();

    int dialogs_shown = 0;
    test::seen_box warning;
    // Held in a std::function so the lambda can hand itself to with_next_file_dialog again for the
    // second dialog.
    std::function<void(QFileDialog&)> answer = [&](QFileDialog& dialog) {
        ++dialogs_shown;
        // Typed as a full path: selectFile would first try to change to the missing folder.
        auto* name_box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name_box, nullptr);
        if (dialogs_shown == 1) {
            // Armed before accept, so the warning box raised on refusing the path is answered with
            // Ok when it appears.
            test::answer_next_message_box(warning, QMessageBox::Ok);
            name_box->setText(folder.filePath(QStringLiteral("missing/sig.zqf")));
        } else {
            name_box->setText(folder.filePath(QStringLiteral("sig.zqf")));
        }
        static_cast<QDialog&>(dialog).accept();
        // After the refusal ShowSave shows a fresh dialog, so the wait is set again for it.
        if (dialogs_shown == 1) with_next_file_dialog(answer);
    };
    with_next_file_dialog(answer);
    MultiDialog.ShowSave();
    // Two dialogs: the refused path in the missing folder and the accepted one in the existing
    // folder.
    EXPECT_EQ(dialogs_shown, 2);
    EXPECT_TRUE(warning.shown);
    EXPECT_EQ(MultiDialog.FileName, folder.filePath(QStringLiteral("sig.zqf")).toStdString());
}

TEST(command_scope_test, drops_input_to_the_shown_windows_until_the_command_has_ended)
{
    scripted_platform p;
    QWidget window;
    auto* button = new QPushButton("Go", &window);
    auto* line = new QLineEdit(&window);
    auto* bar = new QScrollBar(Qt::Vertical, &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(button);
    layout->addWidget(line);
    layout->addWidget(bar);
    bar->setRange(0, 100);
    window.show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });

    // Each input is posted as the window system queues it.
    const auto key_x = [](QWidget* to) {
        // Press and release are posted rather than sent, so they wait in the event queue as real
        // input would.
        QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
        QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x"));
    };
    const struct {
        const char* name;
        std::function<void()> post;
        std::function<bool()> acted;
        std::function<void()> undo;
    } inputs[] = {
        {"a click",
         [&] {
             const QPointF at = button->rect().center();
             for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                 QCoreApplication::postEvent(
                     button,
                     new QMouseEvent(type, at, button->mapToGlobal(at), Qt::LeftButton,
                                     type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
             }
         },
         [&] { return clicks != 0; }, [&] { clicks = 0; }},
        {"a key", [&] { key_x(line); }, [&] { return !line->text().isEmpty(); }, [&] { line->clear(); }},
        {"a wheel turn",
         [&] {
             const QPointF at = bar->rect().center();
             QCoreApplication::postEvent(bar, new QWheelEvent(at, bar->mapToGlobal(at), QPoint(), QPoint(0, -120),
                                                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
         },
         [&] { return bar->value() != 0; }, [&] { bar->setValue(0); }},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        bool busy = false;
        bool timer_ran = false;
        QLineEdit dialog_line;
        {
            // While the scope lives, input queued for windows shown before it is dropped; busy is
            // expected false again once the scope ends.
            command_scope scope(p, nullptr, busy);
            input.post();
            // The queue runs during the command, so the posted input is taken out and discarded
            // rather than left waiting.
            p.process_pending_events();  // while the command lets events run
            EXPECT_FALSE(input.acted());

            // A timer still runs, and a window the command opens takes input.
            QTimer::singleShot(0, [&] { timer_ran = true; });
            dialog_line.show();
            key_x(&dialog_line);
            p.process_pending_events();
            EXPECT_TRUE(timer_ran);
            EXPECT_EQ(dialog_line.text(), "x");

            // Posted just before the scope ends so it is still queued at destruction; the check
            // after the block shows it is dropped, not delivered late.
            input.post();  // still queued when the command ends
        }
        // Delivers whatever is left in the queue once the command has ended.
        QCoreApplication::processEvents();
        EXPECT_FALSE(input.acted());
        EXPECT_FALSE(busy);

        // Posting the same input again after the scope proves the drop came from the scope and not
        // from the event itself.
        input.post();
        QCoreApplication::processEvents();
        EXPECT_TRUE(input.acted()) << "the same input acts once the command has ended";
        // Restores zero clicks, an empty line or the bar at 0 before the next input.
        input.undo();
    }
}

TEST(qt_platform_test, busy_pointer_stays_two_state)
{
    qt_platform p;
    p.set_busy_pointer(true);
    // A second true must not stack another override cursor, or the single false below would leave
    // one in place.
    p.set_busy_pointer(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    p.set_busy_pointer(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A false with no override cursor set must leave it unset.
    p.set_busy_pointer(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(qt_platform_test, show_modal_returns_once_the_window_is_hidden_or_destroyed)
{
    qt_platform p;
    dialog_form dialog;
    // The timer's context is the dialog; while show_modal runs, the dialog is expected to be
    // modal, and Hide ends the wait.
    QTimer::singleShot(20, &dialog, [&] {
        EXPECT_TRUE(dialog.isModal() || dialog.windowModality() == Qt::ApplicationModal);
        dialog.Hide();
    });
    p.show_modal(dialog);
    EXPECT_FALSE(dialog.isVisible());
    // show_modal puts the window back to NonModal once it returns.
    EXPECT_EQ(dialog.windowModality(), Qt::NonModal);

    auto* doomed = new form();
    QTimer::singleShot(20, doomed, [doomed] { delete doomed; });
    // show_modal has to notice destruction as well as hiding, or it would wait on a window that no
    // longer exists.
    p.show_modal(*doomed);  // returns although the window is gone

    form modeless;
    // show_modeless returns at once, leaving the window visible and non-modal.
    p.show_modeless(modeless);
    EXPECT_TRUE(modeless.isVisible());
    EXPECT_EQ(modeless.windowModality(), Qt::NonModal);
}

TEST(qt_platform_test, binds_library_entries_from_the_program_folder_only)
{
    qt_platform p;
    // program_folder is the application's folder, and current_folder is the process's working
    // folder at the time of the call.
    EXPECT_EQ(p.program_folder(), QCoreApplication::applicationDirPath().toStdString());
    EXPECT_EQ(p.current_folder(), std::filesystem::current_path().string());

    std::string error;
    EXPECT_NE(p.bind_library_entry("libomsilo.so", "tg_omsilo_bs", error), nullptr) << error;
    EXPECT_NE(p.bind_library_entry("libQUIMBEL.so", "save_Config", error), nullptr) << error;

    struct row {
        const char* library;
        const char* entry;
        const char* error_mentions;
    };
    // A missing entry, a missing library and a name with a folder part must each fail, and the
    // error text must mention the cause.
    const row failures[] = {
        {"libomsilo.so", "tg_omsilo_xx", "tg_omsilo_xx"},
        {"libmissing.so", "anything", "libmissing.so"},
        {"../bin/libomsilo.so", "tg_omsilo_bs", "folder"},
    };
    for (const row& r : failures) {
        SCOPED_TRACE(r.library);
        // Cleared so each row's error message is checked on its own.
        error.clear();
        EXPECT_EQ(p.bind_library_entry(r.library, r.entry, error), nullptr);
        EXPECT_NE(error.find(r.error_mentions), std::string::npos) << error;
    }
}

TEST(qt_platform_test, copy_replaces_the_target_and_delete_reports_a_missing_file)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string from = folder.filePath("$$$3gpp_womtemp").toStdString();
    const std::string to = folder.filePath("sig.zqf").toStdString();
    write_file(from, "new");
    write_file(to, "old content");
    qt_platform p;
    std::string error;
    // The copy replaces the existing target, leaving "new" instead of "old content".
    EXPECT_TRUE(p.copy_file(from, to, error)) << error;
    EXPECT_EQ(read_file(to), "new");
    EXPECT_TRUE(p.delete_file(from, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(from));
    // Deleting the file a second time fails and leaves an error message.
    EXPECT_FALSE(p.delete_file(from, error));
    EXPECT_FALSE(error.empty());
    // Set to an unrelated value first, so the check shows the failed copy leaves its own errno,
    // ENOENT for the missing source.
    errno = EWOULDBLOCK;
    EXPECT_FALSE(p.copy_file(from, to, error));
    EXPECT_EQ(errno, ENOENT) << "the reason, for the failure's message";
    // A failed copy leaves the target untouched.
    EXPECT_EQ(read_file(to), "new");
}

}  // namespace
}  // namespace app::ui

TORVEX_GUI_TEST_MAIN()
