// Octet commits, the dotted address and the cut of the look-ups' zero-terminated texts.
#include "logic/network_address.h"

#include "logic/number_entry.h"

namespace app {

std::int16_t commit_octet(const std::string& text, std::int16_t stored)
{
    // commit_whole returns either stored or a value in 0..255, so narrowing to int16 does not
    // change it.
    return static_cast<std::int16_t>(commit_whole(text, stored, 0, octet_max));
}

std::string dotted_address(const std::array<std::int16_t, 4>& octets)
{
    std::string dotted;
    for (std::size_t k = 0; k < octets.size(); ++k) {
        if (k > 0) dotted += '.';
        dotted += format_whole(octets[k]);
    }
    return dotted;
}

bool is_unspecified_address(const std::array<std::int16_t, 4>& octets)
{
    // Four int16 values cannot overflow an int sum. As long as the octets stay in 0..255, a zero
    // sum means every octet is 0.
    int sum = 0;
    for (const std::int16_t octet : octets) sum += octet;
    return sum == 0;
}

std::string TrimNull(std::string_view text)
{
    // find gives npos when the text has no zero, and substr(0, npos) then keeps the whole text.
    return std::string(text.substr(0, text.find('\0')));
}

}  // namespace app
