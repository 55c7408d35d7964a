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

// The scroll value once the lines in use fill the panel's top lines_in_use lines (line_twips each): the value
// itself while the window still shows only lines in use, else the largest value that does, 0 when they all fit
// in the window. So a table scrolled down never shows only empty lines after its rows changed.
int scroll_value_within_lines(int value, int lines_in_use, int line_twips, int bar_height_twips);

}  // namespace app
