// The limit tables and the code-number bound of each downlink row.
#include <gtest/gtest.h>

#include "logic/channel_limits.h"

namespace app {
namespace {

class channel_limits_test : public ::testing::Test {
protected:
    // SetUp fills both tables before each test, and the lookups below read only these tables, so
    // every case starts from the same freshly filled values.
    void SetUp() override { fill_limit_tables(codes, seeds); }
    code_number_table codes{};
    seed_table seeds{};
};

TEST_F(channel_limits_test, tables_hold_the_spreading_factors_and_pn_periods)
{
    for (int r = 1; r <= 8; ++r) {
        SCOPED_TRACE(r);
        // Rate code r holds a spreading factor of 512 >> (r - 1), and the highest code number is
        // one less: code 1 gives 512 and 511, and code 8 gives 4 and 3.
        EXPECT_EQ(*max_code_number(codes, r) + 1, 512 >> (r - 1));
        EXPECT_EQ(*spreading_factor(codes, r), 512 >> (r - 1));
    }
    const int orders[] = {9, 15, 19, 20, 23};
    for (int d = 1; d <= 5; ++d) {
        SCOPED_TRACE(d);
        // Data codes 1 to 5 map to PN orders 9, 15, 19, 20 and 23, and the largest seed is 2^order
        // - 1, so code 1 gives 511 and code 5 gives 8,388,607.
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
        // Rows 0 to 2 have no bound. Row 3 and rows from 25 follow the rate: rate 2 gives 255 and
        // rate 8 gives 3. Row 4 gives 255 at both rates, row 8 gives 127 at rate 1 and row 24
        // gives 15 at rate 2, so those rows ignore the rate. A rate of 0 or 9, or a row outside 0
        // to 152, gives nothing.
        EXPECT_EQ(dl_code_number_max(codes, c.row, c.rate), c.max);
    }
}

// What a refresh stores for each row type, whatever the cells showed before: codes and seeds at their nearest
// bound, and nothing else touched.
TEST_F(channel_limits_test, rows_are_brought_within_their_cells_bounds)
{
    const struct {
        const char* name;
        int row, rate, no, data, seed;
        int expected_no, expected_seed;
    } cases[] = {
        {"DPCH at 960 ksps", 25, 8, 100, 1, 600, 3, 511},
        {"DPCH at 7.5 ksps keeps a valid code", 40, 1, 500, 2, 20000, 500, 20000},
        {"SCCPCH at 15 ksps", 3, 2, 300, 5, 9'000'000, 255, 8'388'607},
        {"PICH at its fixed 15 ksps", 4, 8, 600, 1, 0, 255, 0},
        {"HS-SCCH at its fixed 30 ksps", 5, 8, 300, 1, 0, 127, 1},
        {"HS-PDSCH at its fixed 240 ksps", 24, 1, 300, 3, 99999, 15, 99999},
        {"negative code and seed", 152, 3, -4, 1, -7, 0, 1},
        {"PCCPCH has no code cell", 2, 2, 900, 1, 99999, 900, 511},
        {"P-CPICH has neither cell", 0, 2, 900, 1, 0, 900, 0},
        {"SCH has neither cell", 1, 2, 900, 1, 0, 900, 0},
        {"ALL0 keeps its seed", 26, 8, 4, 6, 0, 3, 0},
        {"ALL1 keeps its seed", 27, 8, 4, 7, 99999, 3, 99999},
        {"rate and data codes without an entry bound nothing", 28, 9, 900, 8, 0, 900, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dl_section_rec d{};
        dl_channel_setting& r = d.channel[c.row];
        // Power, timing and mod carry fixed values, so the checks below can show that the clamp
        // changed only no and seed.
        r = {-75.0,
             8,
             static_cast<int16_t>(c.rate),
             static_cast<int16_t>(c.no),
             200,
             static_cast<int16_t>(c.data),
             c.seed,
             9,
             2,
             2};
        // Seeds are bounded by the row's data code: data 1 caps at 511 and data 5 at 8,388,607,
        // while data 6, 7 and 8 leave the seed as stored. A negative seed rises to 1 and a
        // negative code to 0.
        clamp_dl_rows(d, codes, seeds);
        EXPECT_EQ(r.no, c.expected_no);
        EXPECT_EQ(r.seed, c.expected_seed);
        EXPECT_EQ(r.power, -75.0);
        EXPECT_EQ(r.rate, c.rate);
        EXPECT_EQ(r.timing, 200);
        EXPECT_EQ(r.data, c.data);
        EXPECT_EQ(r.mod, 9);
    }

    const struct {
        int row, data, seed, expected_seed;
    } uplink[] = {
        {0, 1, 0, 0},  // the DPCCH and the HS-DPCCH have no seed cell
        {1, 1, 99999, 99999}, {2, 1, 0, 1}, {2, 2, 99999, 32767}, {7, 5, -1, 1}, {5, 6, 0, 0}, {6, 1, 300, 300},
    };
    for (const auto& c : uplink) {
        SCOPED_TRACE(testing::Message() << "uplink row " << c.row << " seed " << c.seed);
        ul_section_rec u{};
        u.channel[c.row].data = static_cast<int16_t>(c.data);
        u.channel[c.row].seed = c.seed;
        u.channel[c.row].no = 900;
        // clamp_ul_rows takes no code table, and code 900 comes back unchanged. Data 2 caps 99999
        // at 32767, and a seed of 0 or -1 on rows 2 and 7 rises to 1, while rows 0 and 1 keep 0
        // and 99999.
        clamp_ul_rows(u, seeds);
        EXPECT_EQ(u.channel[c.row].seed, c.expected_seed);
        EXPECT_EQ(u.channel[c.row].no, 900);
    }
}

}  // namespace
}  // namespace app
