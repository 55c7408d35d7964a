// The range of the downlink channel table's scroll bar: the panel of all lines moves inside its window by two
// twips per scroll unit.
#pragma once

namespace app {

struct scroll_range {
    int min;
    int max;
    int large_change;
    int small_change;
};

// Max = (panel height - bar height) / 2, LargeChange = Max / 10, SmallChange = LargeChange / 10, each rounded
// to the nearest whole number with halves to even; Min 0. Heights in twips. A panel no taller than the bar
// gives an empty range (all zero).
scroll_range table_scroll_range(int panel_height_twips, int bar_height_twips);

}  // namespace app
