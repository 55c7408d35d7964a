// Result-code messages and the guard of Log10, shown through the window layer's real message boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gui_test_support.h"
#include "message_box.h"
#include "result_messages.h"
#include "ui/qt_platform.h"
#include "ui/scripted_platform.h"
#include "ui/settings_message_box.h"

namespace app::ui {
namespace {

// Installs a platform's message box for the settings routines for the length of a test.
class installed_box {
public:
    // The constructor registers the wrapped box with the settings routines and the destructor
    // resets that registration to null. The destructor body runs before box_ is destroyed, so
    // settings never holds a pointer to a destroyed box, and no later test reaches a box whose
    // platform is gone.
    explicit installed_box(platform& p) : box_(p) { settings::set_message_box(&box_); }
    ~installed_box() { settings::set_message_box(nullptr); }

private:
    settings_message_box box_;
};

TEST(error_messages_test, codes_one_to_six_show_their_message_in_a_critical_box_titled_by_the_caller)
{
    qt_platform real;
    installed_box installed(real);
    struct row {
        int16_t code;
        const char* title;
        const char* message;  // null: no box
    };
    // Codes 0, 7 and -1 lie outside 1 to 6 and must show no box whatever title is passed. Rows run
    // in order, each with its own watcher.
    const row rows[] = {
        {0, "Make AWG File", nullptr},
        {1, "Make AWG File", "Error: Orthogonality between channles is not satisfied!"},
        {2, "Make Floating File", "Error: Multiple number must be lower than or equal to 128."},
        {3, "Load Settings", "Error: invalid data."},
        {4, "Load Settings", "Error: invalid file."},
        {5, "Load Settings", "Error: file not found."},
        {6, "Save Settings", "Error: It is impossible to create config file."},
        {7, "Load Settings", nullptr},
        {-1, "Load Settings", nullptr},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.code);
        test::seen_box seen;
        // The watcher answers the next box with Ok so that the modal call returns. It is stopped
        // and deleted after every row, including rows with no box, so a leftover watcher cannot
        // answer the next row's box.
        QTimer* watcher = test::answer_next_message_box(seen, QMessageBox::Ok);
        settings::Show_Error_Message(r.code, r.title);
        watcher->stop();
        watcher->deleteLater();
        // ASSERT ends the test on a missing or extra box, because the text and caption checks
        // below would otherwise read an empty seen record.
        ASSERT_EQ(seen.shown, r.message != nullptr);
        if (r.message == nullptr) continue;
        EXPECT_EQ(seen.text.toStdString(), r.message);
        EXPECT_EQ(seen.caption.toStdString(), r.title);
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
}

TEST(error_messages_test, log10_guard_asks_with_ok_and_cancel_and_ok_gives_no_number)
{
    qt_platform real;
    installed_box installed(real);
    // Positive inputs return the plain logarithm and raise no box.
    EXPECT_DOUBLE_EQ(settings::Log10(10.0), 1.0);
    EXPECT_DOUBLE_EQ(settings::Log10(1.0), 0.0);

    // Zero, a negative number and NaN all trip the guard. Answering Ok makes Log10 return NaN, not
    // a number.
    for (double x : {0.0, -1.0, std::nan("")}) {
        SCOPED_TRACE(x);
        test::seen_box seen;
        QTimer* watcher = test::answer_next_message_box(seen, QMessageBox::Ok);
        const double result = settings::Log10(x);
        watcher->deleteLater();
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.text.toStdString(), "Number must be more 0 at log10.");
        EXPECT_EQ(seen.caption, QCoreApplication::applicationName());  // no caption of its own
        EXPECT_EQ(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_TRUE(std::isnan(result));
    }
}

TEST(error_messages_test, cancel_in_the_log10_guard_ends_the_program)
{
    // Cancel is queued before the call. The scripted platform reports the end of the program as
    // the program_ended exception, so the ending is checked without leaving the test binary.
    scripted_platform scripted;
    installed_box installed(scripted);
    scripted.answer_message(message_answer::cancel);
    EXPECT_THROW(settings::Log10(0.0), scripted_platform::program_ended);
    // Exactly one box is recorded: the guard asks once before the program ends.
    ASSERT_EQ(scripted.shown.size(), 1u);
    EXPECT_EQ(scripted.shown[0].what, scripted_platform::kind::ok_cancel_message);
    EXPECT_EQ(scripted.shown[0].text, "Number must be more 0 at log10.");
}

}  // namespace
}  // namespace app::ui

TORVEX_GUI_TEST_MAIN()
