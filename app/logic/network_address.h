// The instrument's address as the network setting frame keeps it: the four octet boxes, the dotted form and the
// texts the file library's look-ups return.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

inline constexpr std::int16_t octet_max = 255;

// The commit of an octet box: the text's decimal value rounded half to even and clamped to 0..255, or stored when
// the text is not a number ("300" -> 255, "-5" -> 0, "12.5" -> 12, "abc" -> stored).
std::int16_t commit_octet(const std::string& text, std::int16_t stored);

// The four octets in decimal without leading zeros, joined by "." (first octet first).
std::string dotted_address(const std::array<std::int16_t, 4>& octets);

// True for 0.0.0.0, the address that names no instrument.
bool is_unspecified_address(const std::array<std::int16_t, 4>& octets);

// The text up to, not including, its first character of code 0; the whole text when it holds none.
std::string TrimNull(std::string_view text);

}  // namespace app
