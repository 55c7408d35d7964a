// Reading the line-oriented settings files: lines read in pieces as a 256-character fgets buffer on a
// text-mode stream sees them, and the value conversions of the readers. The writers go through output_file.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace files {

// Room a reader has per piece of a line: 255 characters and the terminating zero.
constexpr size_t line_piece_chars = 255;

class line_reader {
public:
    // Opens path for reading. Anything but a regular file (a folder, a pipe, a device) counts as a file that
    // cannot be opened; a pipe without a writer is refused at once, not waited for.
    explicit line_reader(const char* path);
    line_reader(const line_reader&) = delete;
    line_reader& operator=(const line_reader&) = delete;
    ~line_reader();

    bool is_open() const { return file_ != nullptr; }

    // When the file could not be opened: the system's reason (EWOULDBLOCK: another program's lock on it
    // outlasted the wait).
    int error_number() const { return error_; }

    // The next piece: at most 255 characters, up to and including a line end; CR LF reads as LF. A piece ends
    // at its first zero byte, as a C string would. False at the end of the file (or a read error) with nothing
    // left to read.
    bool next(std::string& piece);

    // True when the last piece held the end of its line: its LF, or the end of the file. False when the line
    // goes on beyond the piece; the next piece then gives more of it.
    bool line_ended() const { return line_ended_; }

private:
    std::FILE* file_ = nullptr;
    int error_ = 0;
    bool line_ended_ = false;
};

// The value of a "key:value" piece: the text after the first ':' without the piece's last character (normally
// the LF). False when the piece holds no ':'.
bool line_value(const std::string& piece, std::string& value);

// The text after the first ':'; false when there is none.
bool text_after_colon(const std::string& piece, std::string& text);

// Decimal conversion of the longest leading decimal number after leading blanks, in the C locale, into value;
// 0.0 for none (hexadecimal, infinity and NaN texts are no decimal numbers). False, with value untouched, for
// a number beyond the range of a double (1e400): no double holds it. One too small for a double (1e-400)
// gives the nearest, 0.0 or a subnormal.
bool parse_double(const std::string& text, double& value);

// Decimal integer: leading blanks, an optional sign, then digits up to the first non-digit; 0 for none. Values
// beyond the 32-bit range saturate at its bounds.
int32_t parse_int32(const std::string& text);

// As parse_int32, then cut to the low 16 bits: 70000 gives 4464.
int16_t parse_int16(const std::string& text);

}  // namespace files
