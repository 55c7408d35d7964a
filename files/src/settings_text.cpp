// Line pieces and value conversions of the settings-file readers.
#include "settings_text.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <unistd.h>

#include "output_file.h"

namespace files {

line_reader::line_reader(const char* path)
{
    // Opened as the writers reach their files, so that whatever path a writer takes reads back.
    const int fd = output_file::open_for_reading(path);
    if (fd < 0) {
        error_ = errno;
    } else if ((file_ = ::fdopen(fd, "rb")) == nullptr) {
        error_ = errno;
        ::close(fd);
    }
}

line_reader::~line_reader()
{
    if (file_ != nullptr) std::fclose(file_);
}

bool line_reader::next(std::string& piece)
{
    piece.clear();
    bool read_any = false;
    line_ended_ = false;
    while (piece.size() < line_piece_chars) {
        int c = getc_unlocked(file_);
        if (c == EOF) {
            line_ended_ = true;
            break;
        }
        read_any = true;
        if (c == '\r') {
            const int d = getc_unlocked(file_);
            if (d == '\n') {
                c = '\n';
            } else if (d != EOF) {
                ungetc(d, file_);
            }
        }
        piece.push_back(static_cast<char>(c));
        if (c == '\n') {
            line_ended_ = true;
            break;
        }
    }
    // A full piece without its LF ends the line only where the file ends.
    if (!line_ended_) {
        const int c = getc_unlocked(file_);
        if (c == EOF) {
            line_ended_ = true;
        } else {
            ungetc(c, file_);
        }
    }
    const size_t zero = piece.find('\0');
    if (zero != std::string::npos) piece.resize(zero);
    return read_any;
}

bool text_after_colon(const std::string& piece, std::string& text)
{
    const size_t colon = piece.find(':');
    if (colon == std::string::npos) return false;
    text.assign(piece, colon + 1);
    return true;
}

bool line_value(const std::string& piece, std::string& value)
{
    if (!text_after_colon(piece, value)) return false;
    if (!value.empty()) value.pop_back();
    return true;
}

bool parse_double(const std::string& text, double& value)
{
    // The longest leading decimal number: blanks, a sign, digits with at most one point (one digit at least),
    // then an exponent only when it has digits. strtod alone would also take hexadecimal, infinity and NaN.
    const auto is_digit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    for (; is_digit(i); ++i) ++digits;
    if (i < text.size() && text[i] == '.') {
        for (++i; is_digit(i); ++i) ++digits;
    }
    if (digits == 0) {
        value = 0.0;
        return true;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t k = i + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
        if (is_digit(k)) {
            i = k;
            while (is_digit(i)) ++i;
        }
    }
    const std::string number = text.substr(start, i - start);
    // Conversions must not follow the program's locale: the window toolkit sets it from the environment.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    const double v = c_locale == static_cast<locale_t>(0) ? std::strtod(number.c_str(), nullptr)
                                                          : strtod_l(number.c_str(), nullptr, c_locale);
    // The text holds digits only, so an infinite result is an overflow.
    if (std::isinf(v)) return false;
    value = v;
    return true;
}

int32_t parse_int32(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > int64_t{INT32_MAX} + 1) v = int64_t{INT32_MAX} + 1;
    }
    if (negative) v = -v;
    if (v > INT32_MAX) v = INT32_MAX;
    return static_cast<int32_t>(v);
}

int16_t parse_int16(const std::string& text)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(parse_int32(text))));
}

}  // namespace files
