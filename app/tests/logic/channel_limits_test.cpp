// The limit tables and the code-number bound of each downlink row.
#include <gtest/gtest.h>

#include "logic/channel_limits.h"

namespace app {
namespace {

class channel_limits_test : public ::testing::Test {
protected:
    void SetUp() override { fill_limit_tables(codes, seeds); }
    code_number_table codes{};
    seed_table seeds{};
};

TEST_F(channel_limits_test, tables_hold_the_spreading_factors_and_pn_periods)
{
    for (int r = 1; r <= 8; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(*max_code_number(codes, r) + 1, 512 >> (r - 1));
        EXPECT_EQ(*spreading_factor(codes, r), 512 >> (r - 1));
    }
    const int orders[] = {9, 15, 19, 20, 23};
    for (int d = 1; d <= 5; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(*max_seed(seeds, d), (1 << orders[d - 1]) - 1);
    }
}

TEST_F(channel_limits_test, codes_without_an_entry_give_nothing)
{
    for (int code : {-32768, -1, 0, 9, 100, 32767}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(max_code_number(codes, code));
        EXPECT_FALSE(spreading_factor(codes, code));
        EXPECT_FALSE(max_seed(seeds, code));
    }
    EXPECT_FALSE(max_seed(seeds, 6)) << "ALL0 has no seed";
    EXPECT_FALSE(max_seed(seeds, 7)) << "ALL1 has no seed";
}

TEST_F(channel_limits_test, code_number_bound_of_each_row)
{
    const struct {
        int row, rate;
        std::optional<int> max;
    } cases[] = {
        {0, 2, std::nullopt},
        {1, 2, std::nullopt},
        {2, 2, std::nullopt},
        {3, 2, 255},
        {3, 8, 3},
        {4, 2, 255},
        {4, 8, 255},
        {5, 3, 127},
        {8, 1, 127},
        {9, 6, 15},
        {24, 2, 15},
        {25, 1, 511},
        {152, 8, 3},
        {60, 3, 127},
        {25, 0, std::nullopt},
        {152, 9, std::nullopt},
        {153, 2, std::nullopt},
        {-1, 2, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " rate " << c.rate);
        EXPECT_EQ(dl_code_number_max(codes, c.row, c.rate), c.max);
    }
}

}  // namespace
}  // namespace app
