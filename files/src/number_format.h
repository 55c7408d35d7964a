// Number formatting for the file formats: printf's digits without its locale and with the three-digit exponent
// that the instrument and the settings files expect.
#pragma once

#include <cstdint>
#include <string>

namespace files {

// Longest text format_exponent writes: sign, digit, point, 17 digits, 'e', sign, three digits (and "-nan").
constexpr int max_exponent_chars = 26;

// Writes v as printf's "%.<precision>e" (upper case: "%.<precision>E") would, correctly rounded with ties to
// even, but with an exponent of at least three digits: 9.600000e+007, -2.50000000000000E-001. Infinity and
// NaN come out as printf writes them ("inf", "-nan"; upper case "INF"). precision is 1 to 17; out has room for
// max_exponent_chars characters. Returns the end of the text; no terminating zero is written.
char* format_exponent(double v, int precision, bool upper_case, char* out);

// printf's "%.<precision>f": fixed point with exactly that many digits after the point, correctly rounded.
void append_fixed(std::string& text, double v, int precision);

// printf's "%d".
void append_int(std::string& text, int64_t v);

// printf's "%<width>d" (fill ' ') or "%0<width>d" (fill '0').
void append_int_padded(std::string& text, int64_t v, int width, char fill);

}  // namespace files
