// The downlink channel table's scroll range.
#include <gtest/gtest.h>

#include "logic/table_scroll_range.h"

namespace {

TEST(TableScrollRange, HalfTheHiddenHeightWithTenthsRoundedHalfToEven)
{
    const struct {
        int panel, bar;
        int max, large, small;
    } cases[] = {
        {360 * 153, 4200, 25440, 2544, 254},  // the window's table: 153 lines in a 4200-twip window
        {5050, 5000, 25, 2, 0},               // 2.5 -> 2 and 0.2 -> 0
        {5070, 5000, 35, 4, 0},               // 3.5 -> 4
        {5001, 5000, 0, 0, 0},                // 0.5 -> 0
        {5003, 5000, 2, 0, 0},                // 1.5 -> 2
        {5000, 5000, 0, 0, 0},
        {4000, 5000, 0, 0, 0},  // a panel that fits never scrolls
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.panel << " in " << c.bar);
        const app::scroll_range r = app::table_scroll_range(c.panel, c.bar);
        EXPECT_EQ(r.min, 0);
        EXPECT_EQ(r.max, c.max);
        EXPECT_EQ(r.large_change, c.large);
        EXPECT_EQ(r.small_change, c.small);
    }
}

TEST(TableScrollRange, AScrolledTableKeepsShowingLinesInUse)
{
    const struct {
        int value, lines, expected;
    } cases[] = {
        {20000, 4, 0},        // a few lines fit in the 4200-twip window: back to the top
        {25000, 128, 20940},  // 128 lines: the last of them at the window's bottom
        {3000, 128, 3000},    // still among the lines in use: kept
        {25440, 153, 25440},  // the whole table in use
        {500, 0, 0},         {-5, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " with " << c.lines << " lines");
        EXPECT_EQ(app::scroll_value_within_lines(c.value, c.lines, 360, 4200), c.expected);
    }
}

}  // namespace
