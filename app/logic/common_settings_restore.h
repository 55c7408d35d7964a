// What start-up takes over from the common settings file: the texts the file library wrote into the caller's
// buffers, and the four octets of the saved IPv4 address, which may have been edited by hand.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The text of a buffer that the file library may have written: the characters before the first zero.
// nullopt when the buffer holds no zero within size characters, that is, when the library left it unwritten.
std::optional<std::string> written_text(const char* buffer, std::size_t size);

// The four octets of a dotted address, first octet first. The address is split at its first three dots (the
// fourth octet is everything after the third dot); each octet is the leading whole number of its text (blanks
// and a sign allowed before the digits) clamped to 0..255, and 0 when the text does not start with a number or
// the dot is missing. "10.0.0.7" gives 10, 0, 0, 7; "300.x.-4" gives 255, 0, 0, 0.
std::array<int16_t, 4> ip_octets_of(std::string_view address);

}  // namespace app
