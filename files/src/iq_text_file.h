// Lines of the floating-point I/Q text file.
#pragma once

#include "number_format.h"
#include "omsilo.h"
#include "output_file.h"

namespace files {

constexpr int max_iq_line_chars = 2 * max_exponent_chars + 4;

// Writes "I, Q" and CR LF, numbers as "%0.14E" with a three-digit exponent; returns the end of the line.
char* format_iq_line(const iq_pair& pair, char* out);

// Writes count lines to out, formatting large counts on up to `threads` threads; the same bytes for any number.
void write_iq_text(output_file& out, const iq_pair* samples, int32_t count, unsigned threads);

// The number of threads the text writer uses on this machine: 1 to 4.
unsigned text_threads();

}  // namespace files
