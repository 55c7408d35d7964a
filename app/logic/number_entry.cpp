// The number rules of every entry box.
#include "logic/number_entry.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace app {

namespace {

// Only blanks and tabs are trimmed. Any other whitespace, such as a line end, stays and makes
// has_decimal_form fail.
std::string_view trimmed(const std::string& text)
{
    std::string_view s(text);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// True when s has the decimal form of decimal_number (after the blanks are gone).
bool has_decimal_form(std::string_view s)
{
    // The form is an optional sign, then digits with an optional fraction, then an optional
    // exponent that must have digits, with nothing after it. ".5" and "5." pass, while "." alone
    // fails. Forms strtod would also take, such as "inf", "nan" or hexadecimal, are refused here.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        while (i < s.size() && is_digit(s[i])) ++i, ++exponent_digits;
        if (exponent_digits == 0) return false;
    }
    return i == s.size();
}

}  // namespace

std::optional<double> decimal_number(const std::string& text)
{
    // The trimmed view is copied into a string because strtod_l needs a zero-terminated text.
    const std::string s(trimmed(text));
    if (!has_decimal_form(s)) return std::nullopt;
    // strtod in the C locale: a '.' whatever the desktop's locale, and a number out of range becomes an
    // infinity of its sign or zero, so that clamping still gives the nearest bound.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    // The end pointer is not needed, since has_decimal_form has already shown that the whole text
    // is a number.
    return strtod_l(s.c_str(), nullptr, c_locale);
}

std::optional<std::uint64_t> hexadecimal_number(const std::string& text)
{
    const std::string_view s = trimmed(text);
    // Only hexadecimal digits are allowed, with no sign and no "0x" prefix. Any other character
    // means the text is not a number.
    if (s.empty()) return std::nullopt;
    std::uint64_t value = 0;
    bool saturated = false;
    for (char c : s) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        // The check runs before the shift, because a value above max >> 4 would lose its top bits.
        // The result then saturates at the maximum: a "1" followed by sixteen zeros (seventeen
        // digits) gives UINT64_MAX.
        if (value > (std::numeric_limits<std::uint64_t>::max() >> 4)) saturated = true;
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    return saturated ? std::numeric_limits<std::uint64_t>::max() : value;
}

double round_half_even(double value)
{
    // nearbyint rounds to even in the default rounding mode, which the program never changes.
    return std::nearbyint(value);
}

double commit_decimal(const std::string& text, double stored, double lo, double hi)
{
    const std::optional<double> value = decimal_number(text);
    if (!value) return stored;
    // A NaN never arrives here, since its form is refused. Infinities from strtod land on hi or
    // lo.
    if (*value > hi) return hi;
    if (*value < lo) return lo;
    return *value;
}

std::int64_t commit_whole(const std::string& text, std::int64_t stored, std::int64_t lo, std::int64_t hi)
{
    const std::optional<double> value = decimal_number(text);
    if (!value) return stored;
    // Rounding comes before clamping: within range, "2.5" gives 2 and "3.5" gives 4.
    const double whole = round_half_even(*value);
    // Comparing as doubles keeps a huge or infinite value from being cast to int64, which would be
    // undefined behaviour. In those cases hi or lo itself is returned.
    if (whole >= static_cast<double>(hi)) return hi;
    if (whole <= static_cast<double>(lo)) return lo;
    return static_cast<std::int64_t>(whole);
}

std::int64_t commit_hexadecimal(const std::string& text, std::int64_t stored, std::int64_t lo, std::int64_t hi)
{
    const std::optional<std::uint64_t> value = hexadecimal_number(text);
    if (!value) return stored;
    // The comparison is done unsigned, so a value above INT64_MAX, including a saturated one,
    // returns hi instead of turning negative in the cast.
    if (*value >= static_cast<std::uint64_t>(hi)) return hi;
    if (static_cast<std::int64_t>(*value) <= lo) return lo;
    return static_cast<std::int64_t>(*value);
}

std::string format_level(double value)
{
    // Infinities and NaN are shown as "0.00".
    if (!std::isfinite(value)) return "0.00";
    // Adding 0.0 turns a negative zero into zero, so nothing is ever shown as "-0.00".
    const double shown = std::floor(value * 100.0 + 0.5) / 100.0 + 0.0;
    // Fixed notation of a value near the largest double needs over 300 digits before the point,
    // hence the large buffer.
    char text[400];
    const auto end = std::to_chars(text, text + sizeof text, shown, std::chars_format::fixed, 2).ptr;
    return std::string(text, end);
}

std::string format_hexadecimal(std::uint64_t value)
{
    char text[32];
    // Base 16 writes lowercase digits, which the loop turns to uppercase. For example, 255 shows
    // as "FF", with no prefix and no leading zeros.
    const auto end = std::to_chars(text, text + sizeof text, value, 16).ptr;
    std::string shown(text, end);
    for (char& c : shown) {
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    }
    return shown;
}

std::string format_whole(std::int64_t value)
{
    return std::to_string(value);
}

std::string spin_level_text(int spin_value, double stored)
{
    // The spin box supplies the whole part and the stored level keeps its fraction: stored 12.25
    // with spin 13 gives "13.25". A non-finite stored value adds no fraction.
    const double fraction = std::isfinite(stored) ? stored - std::trunc(stored) : 0.0;
    char text[64];
    // The text is limited to fifteen significant digits, within double precision.
    const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(spin_value) + fraction,
                                   std::chars_format::general, 15)
                         .ptr;
    return std::string(text, end);
}

int whole_part(double value)
{
    // value == value is false only for NaN, which gives 0.
    if (!(value == value)) return 0;
    const double t = std::trunc(value);
    // The value is truncated toward zero and then clamped to int's range before the cast, since
    // casting an out-of-range double is undefined. For example, 1e12 gives INT_MAX and -3.7 gives
    // -3.
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

}  // namespace app
