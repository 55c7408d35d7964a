// The scope of one command: its button stays disabled, the program-wide busy flag stays set, once asked for the
// busy pointer stays on, and the user's input to the program's windows is dropped, until the command ends by any
// way.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <vector>

#include "ui/platform.h"

namespace app::ui {

// Drops mouse buttons, keys, wheel turns and shortcuts aimed at the windows that were shown when it was made. A
// window opened later (a dialog of the command) and the window shown modally get their input; paints, timers
// and every other event pass.
class input_blocker : public QObject {
public:
    input_blocker()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) windows_.emplace_back(window);
        }
        qApp->installEventFilter(this);
    }
    input_blocker(const input_blocker&) = delete;
    input_blocker& operator=(const input_blocker&) = delete;
    ~input_blocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!is_user_input(event->type())) return false;
        // A shortcut goes to the control or action that owns it; look for the widget it belongs to.
        QObject* owner = receiver;
        while (owner != nullptr && !owner->isWidgetType()) owner = owner->parent();
        if (owner == nullptr) return false;
        QWidget* window = static_cast<QWidget*>(owner)->window();
        if (window == QApplication::activeModalWidget()) return false;
        for (const QPointer<QWidget>& shown : windows_) {
            if (shown == window) return true;
        }
        return false;
    }

private:
    static bool is_user_input(QEvent::Type type)
    {
        switch (type) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
                return true;
            default:
                return false;
        }
    }

    std::vector<QPointer<QWidget>> windows_;
};

class command_scope {
public:
    // busy is the program's one busy flag; start a command only while it is false (see may_start).
    command_scope(platform& platform, QWidget* button, bool& busy) : platform_(platform), button_(button), busy_(busy)
    {
        busy_ = true;
        if (button_) button_->setEnabled(false);
    }
    command_scope(const command_scope&) = delete;
    command_scope& operator=(const command_scope&) = delete;
    ~command_scope()
    {
        // Input that arrived while the command blocked and is still queued is delivered now, to the blocker:
        // a click made during a long save must not act once the save is over. Not while an exception passes.
        if (std::uncaught_exceptions() == 0) platform_.process_pending_events();
        if (pointer_) platform_.set_busy_pointer(false);
        if (button_) button_->setEnabled(true);
        busy_ = false;
    }

    // Shows the busy pointer until the scope ends.
    void set_busy()
    {
        platform_.set_busy_pointer(true);
        pointer_ = true;
    }

    // False while another command runs: a click that arrives while a command lets pending events run is dropped.
    static bool may_start(bool busy) { return !busy; }

private:
    platform& platform_;
    QPointer<QWidget> button_;
    bool& busy_;
    bool pointer_ = false;
    input_blocker blocker_;  // the last member: it goes only after the destructor's body has run
};

}  // namespace app::ui
