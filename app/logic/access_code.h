// The tester-mode access code: six decimal digits, kept only as a salted PBKDF2-HMAC-SHA256 hash in a one-line
// record, and checked against a typed text in constant time. The record's text:
//   "torvex-access-code pbkdf2-sha256 <iterations> <salt, 32 hex digits> <key, 64 hex digits>" and a line end.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

inline constexpr int access_code_iterations = 600'000;
// Records outside this range are refused as damaged; the upper bound keeps a damaged file from freezing the check.
inline constexpr int access_code_min_iterations = 10'000;
inline constexpr int access_code_max_iterations = 10'000'000;
inline constexpr std::size_t access_code_salt_bytes = 16;
inline constexpr std::size_t access_code_key_bytes = 32;
// A record is one short line; a longer file is damaged.
inline constexpr std::size_t access_code_record_max_chars = 256;

struct access_code_record {
    int iterations = 0;
    std::array<std::uint8_t, access_code_salt_bytes> salt{};
    std::array<std::uint8_t, access_code_key_bytes> key{};
};

// Exactly six characters, each a decimal digit.
bool is_valid_access_code(std::string_view code);

// A record for code with a fresh random salt; nothing when code is not six digits or no random salt could be had.
std::optional<access_code_record> make_access_code_record(std::string_view code, int iterations);

// The record's text, line end included.
std::string format_access_code_record(const access_code_record& record);

// The record of a file's text: the exact form above, with or without its line end. Anything else is damaged.
std::optional<access_code_record> parse_access_code_record(std::string_view text);

// Whether typed is the code of the record: the whole text, with no trimming; compared in constant time.
bool access_code_matches(const access_code_record& record, std::string_view typed);

// The same over a file's text: false for a damaged record, whatever was typed.
bool access_code_matches(std::string_view record_text, std::string_view typed);

}  // namespace app
