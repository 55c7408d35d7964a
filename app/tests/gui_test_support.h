// Shared by the window tests: one QApplication per test binary (created in main), and helpers that wait for a
// window to become active and answer the next modal message box.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <functional>

namespace app::test {

// Shows w and waits until it has the focus, which text-box tests need.
inline bool show_and_activate(QWidget& w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// The control called name (element index, -1 for a single control) among root's descendants.
template <class T>
T* find_control(QWidget& root, const char* name, int index = -1)
{
    for (T* w : root.findChildren<T*>(QString::fromLatin1(name))) {
        if (w->Index == index) return w;
    }
    return nullptr;
}

// What a modal message box showed.
struct seen_box {
    bool shown = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Arms a timer that waits (up to 5 s) for the next modal QMessageBox, records it into seen and presses
// press. Returns the timer so a test that expects no box can stop it.
inline QTimer* answer_next_message_box(seen_box& seen, QMessageBox::StandardButton press)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, rounds = 0, &seen, press]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            if (++rounds > 500) timer->stop();
            return;
        }
        timer->stop();
        seen.shown = true;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        if (QAbstractButton* b = box->button(press)) b->click();
    });
    timer->start(10);
    return timer;
}

}  // namespace app::test

// Every window test binary's main: QApplication first, then the tests.
#define TORVEX_GUI_TEST_MAIN()                                                   \
    int main(int argc, char** argv)                                              \
    {                                                                            \
        QApplication application(argc, argv);                                    \
        QApplication::setApplicationName(QStringLiteral("3GPP_TORVEX"));         \
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); \
        ::testing::InitGoogleTest(&argc, argv);                                  \
        return RUN_ALL_TESTS();                                                  \
    }
