// Result-code messages and the guarded base-10 logarithm.
#include "result_messages.h"

#include <array>
#include <cmath>
#include <iostream>
#include <limits>

#include "message_box.h"

namespace settings {
namespace {

// The wording is what users and support documents know; keep it as it is, spelling included.
constexpr std::array<const char*, 6> messages{
    "Error: Orthogonality between channles is not satisfied!",
    "Error: Multiple number must be lower than or equal to 128.",
    "Error: invalid data.",
    "Error: invalid file.",
    "Error: file not found.",
    "Error: It is impossible to create config file.",
};

// Shown by Log10 for every argument it refuses, both on standard error and in the OK/Cancel box.
constexpr const char* log10_guard_prompt = "Number must be more 0 at log10.";

// Null until set_message_box installs a box; while null, both functions write to standard error
// instead. The pointer is only stored, never deleted, so the box must outlive its installation.
message_box* installed_box = nullptr;

}  // namespace

void set_message_box(message_box* box) { installed_box = box; }

const char* error_message(int code) {
    // Codes are 1-based: code 1 gives messages[0] and code 6 gives messages[5]; 0, 7 and negatives
    // give nullptr.
    if (code < 1 || code > static_cast<int>(messages.size())) return nullptr;
    return messages[static_cast<std::size_t>(code - 1)];
}

void Show_Error_Message(int16_t code, const std::string& title) {
    const char* text = error_message(code);
    // An unknown code shows nothing at all, neither a box nor a line on standard error.
    if (text == nullptr) return;
    if (installed_box == nullptr) {
        std::cerr << title << ": " << text << '\n';
        return;
    }
    installed_box->critical(text, title);
}

double Log10(double x) {
    // NaN also fails x > 0.0 and reaches the guard. The ratio of natural logs gives 1000 → 3
    // within rounding.
    if (x > 0.0) return std::log(x) / std::log(10.0);
    if (installed_box == nullptr) {
        std::cerr << log10_guard_prompt << '\n';
    } else if (installed_box->ok_cancel(log10_guard_prompt) == box_button::cancel) {
        installed_box->end_program();
    }
    return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace settings
