// The number rules of every entry box: the decimal and hexadecimal tests, whole numbers rounded half to even,
// clamping of numbers of any size, and the display forms ("0.00" rounded half up, upper-case hexadecimal).
// Numbers never depend on the locale: the decimal point is '.', whatever the desktop uses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// A decimal number: optional blanks, an optional sign, digits with at most one '.', an optional exponent
// ("e" or "E", optional sign, digits), optional blanks. A number too large for a double comes back as an
// infinity of its sign, one too small as zero, so that clamping still gives the nearest bound.
std::optional<double> decimal_number(const std::string& text);

// A hexadecimal number: optional blanks, then digits 0-9 and letters A-F in either case, nothing else
// (no sign, no "0x"), optional blanks. A number beyond 64 bits comes back as UINT64_MAX.
std::optional<std::uint64_t> hexadecimal_number(const std::string& text);

// Rounds to the nearest whole number, an exact half to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double round_half_even(double value);

// The commit of a level or frequency box: the text's decimal value clamped to lo..hi, or stored when the text
// is not a number. The result is not rounded.
double commit_decimal(const std::string& text, double stored, double lo, double hi);

// The commit of a whole-number box: the text's decimal value rounded half to even and clamped to lo..hi, or
// stored when the text is not a number.
std::int64_t commit_whole(const std::string& text, std::int64_t stored, std::int64_t lo, std::int64_t hi);

// The commit of a hexadecimal box: the text's value clamped to lo..hi, or stored when the text is not a
// hexadecimal number.
std::int64_t commit_hexadecimal(const std::string& text, std::int64_t stored, std::int64_t lo, std::int64_t hi);

// A level or frequency as shown: rounded half up in value, floor(v x 100 + 0.5) / 100, with two decimals
// ("-10.125" -> "-10.12", "-0.004" -> "0.00", "-0.006" -> "-0.01").
std::string format_level(double value);

// Upper-case hexadecimal without leading zeros (511 -> "1FF", 0 -> "0").
std::string format_hexadecimal(std::uint64_t value);

// Decimal text of a whole number.
std::string format_whole(std::int64_t value);

// What a level spin writes into its box: the spin's whole value plus the fraction of the stored value
// (stored - trunc(stored)), as a plain decimal number of up to 15 significant digits (-11 and -10.25 give
// "-11.25").
std::string spin_level_text(int spin_value, double stored);

// The whole part of a level, toward zero, as a spin takes it after Enter (-10.25 -> -10), limited to the int range.
int whole_part(double value);

}  // namespace app
