// 3GPP_TORVEX: starts the main window and runs until it closes.
#include <QApplication>
#include <QStyleFactory>

#include "forms/form1.h"
#include "message_box.h"
#include "program_state.h"
#include "ui/qt_platform.h"
#include "ui/settings_message_box.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("3GPP_TORVEX"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    app::ui::qt_platform platform;
    app::ui::settings_message_box messages(platform);
    // The message box is registered before the window is built and loaded, so messages from the
    // settings code during start-up go through it.
    settings::set_message_box(&messages);

    app::program_state state;
    app::Form1 window(platform, state);
    // The window loads before it is shown.
    window.Form_Load();
    // When the window reports Unloaded, the event loop ends and exec returns.
    QObject::connect(&window, &app::Form1::Unloaded, &application, &QApplication::quit);
    window.show();
    const int result = QApplication::exec();
    // Cleared before `messages` goes out of scope, so the settings code is left holding no pointer
    // to it.
    settings::set_message_box(nullptr);
    return result;
}
