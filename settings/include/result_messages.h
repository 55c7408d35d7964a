// Result codes of the libraries and of the program's own checks, their messages, and a guarded log10.
#pragma once

#include <cstdint>
#include <string>

namespace settings {

using result_code = int32_t;

inline constexpr result_code result_success = 0;
inline constexpr result_code result_not_orthogonal = 1;  // also: address not found, empty common file
inline constexpr result_code result_too_many_channels = 2;
inline constexpr result_code result_invalid_data = 3;
inline constexpr result_code result_invalid_file = 4;
inline constexpr result_code result_file_not_found = 5;
inline constexpr result_code result_cannot_create = 6;

// The message shown for a code of 1 to 6; nullptr for any other code, 0 included.
const char* error_message(int code);

// Shows the code's message in a critical box captioned with title (the caption of the command's button) and
// returns when the user closes it. Shows nothing for a code outside 1 to 6.
void Show_Error_Message(int16_t code, const std::string& title);

// Base-10 logarithm, ln(x) / ln(10), for x > 0 (infinity included).
// For x <= 0 or NaN it asks "Number must be more 0 at log10." with OK and Cancel: Cancel ends the program,
// OK returns a quiet NaN, which the caller must test before using the result.
double Log10(double x);

}  // namespace settings
