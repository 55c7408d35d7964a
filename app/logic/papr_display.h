// Text of the PAPR window's boxes: a crest factor in dB rounded half up to two decimals.
#pragma once

#include <string>

namespace app {

// floor(100 x db + 0.5) / 100, always with two decimals and a '.' whatever the locale:
// 3.14159 -> "3.14", 2.5 -> "2.50", 2.999 -> "3.00".
std::string format_crest_factor(double db);

}  // namespace app
