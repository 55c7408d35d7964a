// Text of the PAPR window's boxes.
#include "logic/papr_display.h"

#include <charconv>
#include <cmath>

namespace app {

std::string format_crest_factor(double db)
{
    const double hundredths = std::floor(100.0 * db + 0.5);
    // hundredths / 100 is the double nearest the two-decimal value, so fixed notation with two
    // decimals reproduces it exactly; to_chars ignores the locale.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, hundredths / 100.0, std::chars_format::fixed, 2);
    return std::string(text, result.ptr);
}

}  // namespace app
