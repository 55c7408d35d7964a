// The channel table's scroll range.
#include "logic/table_scroll_range.h"

#include <algorithm>

#include "logic/number_entry.h"

namespace app {

scroll_range table_scroll_range(int panel_height_twips, int bar_height_twips)
{
    // A panel that is no taller than the bar would give a negative Max, so the range is all zero
    // instead.
    if (panel_height_twips <= bar_height_twips) return {0, 0, 0, 0};
    // Example: panel 5400 and bar 3600 give Max 900, LargeChange 90 and SmallChange 9.
    const int max = static_cast<int>(round_half_even((panel_height_twips - bar_height_twips) / 2.0));
    const int large = static_cast<int>(round_half_even(max / 10.0));
    const int small = static_cast<int>(round_half_even(large / 10.0));
    return {0, max, large, small};
}

int scroll_value_within_lines(int value, int lines_in_use, int line_twips, int bar_height_twips)
{
    // A negative line count counts as none; the panel height is the number of lines in use times
    // line_twips.
    const int max = table_scroll_range(std::max(lines_in_use, 0) * line_twips, bar_height_twips).max;
    return std::clamp(value, 0, max);
}

}  // namespace app
