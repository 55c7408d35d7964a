// The message boxes that the settings routines show, behind an interface that the window layer implements.
#pragma once

#include <string>

namespace settings {

enum class box_button { ok, cancel };

class message_box {
public:
    virtual ~message_box() = default;
    // Critical (stop) icon, one OK button; returns when the user closes the box.
    virtual void critical(const std::string& prompt, const std::string& caption) = 0;
    // OK and Cancel buttons with the platform's default caption; returns the button pressed.
    virtual box_button ok_cancel(const std::string& prompt) = 0;
    // Ends the program at once. The real window layer does not return; a test stand-in may.
    virtual void end_program() = 0;
};

// Installs the box that Show_Error_Message and Log10 use; the program sets it once at start-up. The object must
// outlive every later call; nullptr removes it, and the routines then write their prompt to stderr instead.
void set_message_box(message_box* box);

}  // namespace settings
