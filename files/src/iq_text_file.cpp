// The floating-point I/Q text file: one line "I, Q" per pair, each number as "%0.14E" with a three-digit
// exponent, every line ending in CR LF.
#include <cstring>

#include "iq_text_file.h"
#include "number_format.h"
#include "output_file.h"
#include "quimbel.h"

namespace files {

char* format_iq_line(const iq_pair& pair, char* out) {
    out = format_exponent(pair.i, 14, true, out);
    *out++ = ',';
    *out++ = ' ';
    out = format_exponent(pair.q, 14, true, out);
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

}  // namespace files

extern "C" QUIMBEL_EXPORT int32_t save_ASCII_data_file(const char* file, const iq_pair* samples, int32_t count) {
    using namespace files;
    constexpr int32_t cannot_create = 6;
    try {
        if (count > 0 && samples == nullptr) return cannot_create;
        output_file out(file);
        if (!out.is_open()) return cannot_create;
        for (int32_t n = 0; n < count; ++n) {
            char* line = out.reserve(max_iq_line_chars);
            out.advance(static_cast<size_t>(format_iq_line(samples[n], line) - line));
        }
        return out.commit() ? 0 : cannot_create;
    } catch (...) {
        return cannot_create;
    }
}
