// The scope of one command: its button stays disabled, the program-wide busy flag stays set and, once asked
// for, the busy pointer stays on until the command ends by any way.
#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/platform.h"

namespace app::ui {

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
};

}  // namespace app::ui
