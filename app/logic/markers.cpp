// The rules of the two markers of a link.
#include "logic/markers.h"

#include <algorithm>

#include "logic/number_entry.h"

namespace app {

bool marker_is_on(int16_t mode)
{
    // Only modes 2 and 3 count as on. A code outside 1..3 from a settings file counts as off.
    return mode == marker_positive || mode == marker_negative;
}

int32_t commit_marker_position(const std::string& text, int32_t stored, int32_t data_num)
{
    // A negative data_num would put hi below lo. Raising it to 0 pins every committed position at
    // 0.
    return static_cast<int32_t>(commit_whole(text, stored, 0, std::max<int32_t>(data_num, 0)));
}

void auto_setup_markers(link_general_rec& general, int32_t data_num)
{
    // Integer halving drops an odd sample: 960,001 gives a width of 480,000 for both markers.
    const int32_t half = std::max<int32_t>(data_num, 0) / 2;
    general.marker1_st = 0;
    general.marker1_hi = half;
    general.marker2_st = 0;
    general.marker2_hi = half;
}

}  // namespace app
