// The rules of the scrambling-code boxes: the downlink number (0 to 262,142, 3GPP TS 25.213, 5.2.2) shown in
// hexadecimal, in decimal and as quotient and offset by 16; the uplink number (24 bits) in hexadecimal and decimal.
#pragma once

#include <cstdint>
#include <string>

namespace app {

inline constexpr int32_t dl_scrambling_max = 262'142;  // 3FFFE = 16 x 16,383 + 14
inline constexpr int32_t ul_scrambling_max = 16'777'215;
inline constexpr int32_t dl_quotient_max = dl_scrambling_max / 16;  // 16,383
inline constexpr int32_t dl_offset_max = 15;

// The downlink number in its four display forms.
struct dl_scrambling_forms {
    std::string hex;       // upper case, no leading zeros
    std::string quotient;  // number / 16, remainder dropped
    std::string offset;    // remainder by 16
    std::string dec;
};
dl_scrambling_forms dl_scrambling_forms_of(int32_t code);

// The uplink number in its two display forms.
struct ul_scrambling_forms {
    std::string hex;
    std::string dec;
};
ul_scrambling_forms ul_scrambling_forms_of(int32_t code);

// The commits of a decimal and of a hexadecimal box: the entry clamped to 0 .. max, or the stored number (itself
// brought into 0 .. max, since a settings file may hold any number) when the text is not a number of its kind.
int32_t commit_scrambling_decimal(const std::string& text, int32_t stored, int32_t max);
int32_t commit_scrambling_hexadecimal(const std::string& text, int32_t stored, int32_t max);

// The commit of the downlink quotient box (box 0) or offset box (box 1), given both boxes' texts. The committed
// box is clamped to 0 .. 16,383 or 0 .. 15; the offset to 0 .. 14 while the quotient is 16,383, so that the number
// never exceeds 262,142. The other box is read the same way, with the stored number's part when it holds no
// number. When the committed box holds no number, the stored number is kept.
int32_t commit_dl_quotient_offset(int box, const std::string& quotient_text, const std::string& offset_text,
                                  int32_t stored);

}  // namespace app
