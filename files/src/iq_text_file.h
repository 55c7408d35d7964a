// One line of the floating-point I/Q text file.
#pragma once

#include "number_format.h"
#include "omsilo.h"

namespace files {

constexpr int max_iq_line_chars = 2 * max_exponent_chars + 4;

// Writes "I, Q" and CR LF, numbers as "%0.14E" with a three-digit exponent; returns the end of the line.
char* format_iq_line(const iq_pair& pair, char* out);

}  // namespace files
