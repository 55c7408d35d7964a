// The rules of the scrambling-code boxes.
#include "logic/scrambling_code.h"

#include <algorithm>

#include "logic/number_entry.h"

namespace app {

namespace {

int32_t clamped(int32_t value, int32_t max)
{
    return std::clamp<int32_t>(value, 0, max);
}

// Hexadecimal of a number that may be negative (only a settings file holds one): a sign, then the digits.
std::string signed_hexadecimal(int32_t code)
{
    if (code >= 0) return format_hexadecimal(static_cast<std::uint64_t>(code));
    return "-" + format_hexadecimal(static_cast<std::uint64_t>(-std::int64_t{code}));
}

// Quotient and remainder by 16, rounded toward minus infinity so that 16 x quotient + offset gives the number back.
int32_t quotient_of(int32_t code)
{
    return code >= 0 ? code / 16 : -((-std::int64_t{code} + 15) / 16);
}

}  // namespace

dl_scrambling_forms dl_scrambling_forms_of(int32_t code)
{
    const int32_t quotient = quotient_of(code);
    return {signed_hexadecimal(code), format_whole(quotient),
            format_whole(std::int64_t{code} - 16 * std::int64_t{quotient}), format_whole(code)};
}

ul_scrambling_forms ul_scrambling_forms_of(int32_t code)
{
    return {signed_hexadecimal(code), format_whole(code)};
}

int32_t commit_scrambling_decimal(const std::string& text, int32_t stored, int32_t max)
{
    return static_cast<int32_t>(commit_whole(text, clamped(stored, max), 0, max));
}

int32_t commit_scrambling_hexadecimal(const std::string& text, int32_t stored, int32_t max)
{
    return static_cast<int32_t>(commit_hexadecimal(text, clamped(stored, max), 0, max));
}

int32_t commit_dl_quotient_offset(int box, const std::string& quotient_text, const std::string& offset_text,
                                  int32_t stored)
{
    const int32_t kept = clamped(stored, dl_scrambling_max);
    const std::string& committed = box == 0 ? quotient_text : offset_text;
    if (!decimal_number(committed)) return kept;
    const auto quotient = static_cast<int32_t>(commit_whole(quotient_text, kept / 16, 0, dl_quotient_max));
    const int32_t offset_max = quotient == dl_quotient_max ? dl_scrambling_max % 16 : dl_offset_max;
    const auto offset = static_cast<int32_t>(commit_whole(offset_text, std::min(kept % 16, offset_max), 0, offset_max));
    return 16 * quotient + offset;
}

}  // namespace app
