// The rules of the two markers of a link: modes, the clamping of starts and widths to the signal, Auto Setup.
#pragma once

#include <cstdint>
#include <string>

#include "settings_rec.h"

namespace app {

// Marker modes, stored as the mode list's position + 1.
inline constexpr int16_t marker_off = 1;
inline constexpr int16_t marker_positive = 2;
inline constexpr int16_t marker_negative = 3;
inline constexpr int marker_mode_count = 3;

// True when the mode switches the marker on, so that its start and width can be edited.
bool marker_is_on(int16_t mode);

// The commit of a start or width box: the text's number rounded half to even and clamped to 0 .. data_num
// (0 .. 0 for a negative data_num), or stored when the text is not a number.
int32_t commit_marker_position(const std::string& text, int32_t stored, int32_t data_num);

// Auto Setup: both markers start at 0 and last half the signal; the modes stay as they are.
void auto_setup_markers(link_general_rec& general, int32_t data_num);

}  // namespace app
