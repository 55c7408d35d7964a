// The settings routines' message boxes (Show_Error_Message, the guard of Log10) shown through the platform.
#pragma once

#include "message_box.h"
#include "ui/platform.h"

namespace app::ui {

class settings_message_box : public settings::message_box {
public:
    explicit settings_message_box(platform& p) : platform_(p) {}

    void critical(const std::string& prompt, const std::string& caption) override
    {
        platform_.critical_message(prompt, caption);
    }
    settings::box_button ok_cancel(const std::string& prompt) override
    {
        return platform_.ok_cancel_message(prompt) == message_answer::ok ? settings::box_button::ok
                                                                         : settings::box_button::cancel;
    }
    void end_program() override { platform_.end_program(); }

private:
    platform& platform_;
};

}  // namespace app::ui
