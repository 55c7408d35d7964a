// The active-row list: adds and removes in any order keep it ascending, its total equal to the rows listed and
// everything inside its places, also when a settings file has broken it.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "logic/active_rows.h"
#include "settings_defaults.h"

namespace app {
namespace {

std::vector<int> listed(const dl_section_rec& d)
{
    // The total is clamped to 0..153 before it is used as a length. A broken total then never
    // gives a negative size or reads past the 153 places.
    return std::vector<int>(d.channel_index, d.channel_index + std::clamp<int>(d.total_multiples, 0, 153));
}

// Every place from the total on holds -1, the listed rows ascend and are exactly the rows with stat 2.
void expect_sound(const dl_section_rec& d)
{
    ASSERT_GE(d.total_multiples, 0);
    ASSERT_LE(d.total_multiples, 153);
    const std::vector<int> rows = listed(d);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    // On a list already checked to be ascending, any duplicate row sits next to its copy, so
    // adjacent_find finds it.
    EXPECT_EQ(std::adjacent_find(rows.begin(), rows.end()), rows.end()) << "a row listed twice";
    for (int p = d.total_multiples; p < 153; ++p) EXPECT_EQ(d.channel_index[p], -1) << "place " << p;
    for (int r = 0; r < 153; ++r) {
        const bool in_list = std::find(rows.begin(), rows.end(), r) != rows.end();
        EXPECT_EQ(d.channel[r].stat == settings::state_on, in_list) << "row " << r;
    }
}

class active_rows_test : public ::testing::Test {
protected:
    // Each test starts from the downlink defaults. As the first test shows, these list row 0 only,
    // with a total of 1.
    void SetUp() override { settings::Set_DL_Default_Settings(rec); }
    dl_section_rec& dl() { return rec.downlink; }
    settings_rec rec{};
};

// Rows 25..27 go in at place 1 after row 0, taking the total from 1 to 4. Row 1 then goes in at
// place 1 as well. Removing row 0 reports place 0, the first place whose content changed.
TEST_F(active_rows_test, group_sequence_keeps_row_order)
{
    // DPCH on with 3, then SCH on, then P-CPICH off.
    list_change c = add_dl_rows(dl(), 25, 3);
    EXPECT_EQ(listed(dl()), (std::vector<int>{0, 25, 26, 27}));
    EXPECT_EQ(c.place, 1);
    EXPECT_EQ(c.old_total, 1);
    EXPECT_EQ(c.new_total, 4);
    c = add_dl_rows(dl(), 1, 1);
    EXPECT_EQ(listed(dl()), (std::vector<int>{0, 1, 25, 26, 27}));
    EXPECT_EQ(c.place, 1);
    c = remove_dl_rows(dl(), 0, 1);
    EXPECT_EQ(listed(dl()), (std::vector<int>{1, 25, 26, 27}));
    EXPECT_EQ(c.place, 0);
    EXPECT_EQ(dl().total_multiples, 4);
    expect_sound(dl());
}

TEST_F(active_rows_test, lowering_and_raising_a_count_restores_the_rows)
{
    add_dl_rows(dl(), 25, 5);
    // The list is 0, 25..29. Removing 27..29 cuts it back from place 3, the place where row 27
    // stood; adding three rows from 27 then restores 27..29.
    const list_change c = remove_dl_rows(dl(), 27, 3);
    EXPECT_EQ(listed(dl()), (std::vector<int>{0, 25, 26}));
    EXPECT_EQ(c.place, 3);
    add_dl_rows(dl(), 27, 3);
    EXPECT_EQ(listed(dl()), (std::vector<int>{0, 25, 26, 27, 28, 29}));
    const list_change unchanged = remove_dl_rows(dl(), 30, 0);
    EXPECT_EQ(unchanged.place, 0) << "an unchanged count lays every row out again";
    EXPECT_EQ(unchanged.new_total, 6);
    expect_sound(dl());
}

TEST_F(active_rows_test, every_group_at_its_largest_count_fills_the_list_in_any_order)
{
    std::vector<int> groups(8);
    std::iota(groups.begin(), groups.end(), 0);
    std::mt19937 shuffle_rng(7);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        settings::Set_DL_Default_Settings(rec);
        // The default row 0 is removed first, so the groups below fill the list from empty. The
        // test expects them together to cover rows 0..152 exactly.
        remove_dl_rows(dl(), 0, 1);
        std::shuffle(groups.begin(), groups.end(), shuffle_rng);
        for (int g : groups) {
            const settings::channel_group& layout = settings::dl_channel_groups[g];
            // Grown in two steps, as a count box raised twice does.
            const int half = std::max(1, layout.largest_count / 2);
            add_dl_rows(dl(), layout.first_row, half);
            add_dl_rows(dl(), layout.first_row + half, layout.largest_count - half);
        }
        std::vector<int> all(153);
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(listed(dl()), all);
        EXPECT_EQ(dl().total_multiples, 153);
        expect_sound(dl());
        // Nothing fits any more: a further add writes nothing past the end.
        const list_change c = add_dl_rows(dl(), 25, 128);
        EXPECT_EQ(c.new_total, 153);
        EXPECT_EQ(listed(dl()), all);
    }
}

TEST_F(active_rows_test, random_adds_and_removes_keep_the_list_sound)
{
    std::mt19937 rng(11);
    for (int step = 0; step < 2000; ++step) {
        const int g = static_cast<int>(rng() % 8);
        const settings::channel_group& layout = settings::dl_channel_groups[g];
        // The count runs from 0 up to the number of rows left from first to the group's last row,
        // so an add never reaches past its group. The fixed seed makes every run repeat the same
        // 2000 steps.
        const int first = layout.first_row + static_cast<int>(rng() % layout.largest_count);
        const int count = static_cast<int>(rng() % (layout.last_row() - first + 2));
        if (rng() % 2 == 0) {
            add_dl_rows(dl(), first, count);
        } else {
            remove_dl_rows(dl(), first, count);
        }
    }
    expect_sound(dl());
}

TEST_F(active_rows_test, broken_lists_stay_inside_their_places)
{
    const struct {
        const char* name;
        int total;
        std::vector<int16_t> list;
        bool add;
        int first, count;
        std::vector<int> after;
    } cases[] = {
        {"total above the places, add", 30000, {0, 25}, true, 1, 1, {}},
        {"negative total, add", -5, {0, 25}, true, 25, 3, {25, 26, 27}},
        {"rows outside the table in the list, remove", 3, {0, 200, -9}, false, 0, 1, {200, -9}},
        {"row already listed is not listed twice", 2, {0, 25}, true, 25, 2, {0, 25, 26}},
        {"removal of rows never listed", 2, {0, 1}, false, 25, 3, {0, 1}},
        {"removal past the end of the table", 2, {0, 152}, false, 150, 20, {0}},
        {"add past the end of the table", 1, {0}, true, 150, 20, {0, 150, 151, 152}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings::Set_DL_Default_Settings(rec);
        std::fill(std::begin(dl().channel_index), std::end(dl().channel_index), int16_t{-1});
        // A total of 30000 marks the case whose list is filled with 0..152. Only the bounds are
        // checked for it, as no single expected list applies.
        if (c.total == 30000) {
            std::iota(std::begin(dl().channel_index), std::end(dl().channel_index), int16_t{0});
        } else {
            std::copy(c.list.begin(), c.list.end(), dl().channel_index);
        }
        dl().total_multiples = static_cast<int16_t>(c.total);
        const list_change change = c.add ? add_dl_rows(dl(), c.first, c.count) : remove_dl_rows(dl(), c.first, c.count);
        EXPECT_GE(change.place, 0);
        EXPECT_LE(change.place, 153);
        EXPECT_GE(dl().total_multiples, 0);
        EXPECT_LE(dl().total_multiples, 153);
        for (int p = dl().total_multiples; p < 153; ++p) {
            ASSERT_EQ(dl().channel_index[p], -1) << p;
        }
        if (c.total != 30000) {
            EXPECT_EQ(listed(dl()), c.after);
        }
    }
}

TEST(active_rows_uplink, dpdch_rows_after_the_hs_dpcch)
{
    settings_rec rec{};
    settings::Set_UL_Default_Settings(rec);
    // Rows 2 and 3, then row 1, are added after the default row 0, giving 0..3 in order. The
    // uplink list is checked over eight places.
    add_ul_rows(rec.uplink, 2, 2);
    add_ul_rows(rec.uplink, 1, 1);
    EXPECT_EQ(std::vector<int>(rec.uplink.channel_index, rec.uplink.channel_index + 8),
              (std::vector<int>{0, 1, 2, 3, -1, -1, -1, -1}));
    // Asking for 10 rows from row 4 fills only rows 4..7, and the total stops at 8.
    const list_change c = add_ul_rows(rec.uplink, 4, 10);
    EXPECT_EQ(c.new_total, 8);
    EXPECT_EQ(std::vector<int>(rec.uplink.channel_index, rec.uplink.channel_index + 8),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(committed_count, rounds_and_clamps_any_number)
{
    const struct {
        const char* text;
        int largest;
        std::optional<int> count;
    } cases[] = {
        {"200", 128, 128}, {"0", 128, 1},    {"2.5", 128, 2},  {"3.5", 16, 4}, {"-7", 4, 1},
        {"1e999", 6, 6},   {"-1e300", 6, 1}, {"abc", 128, {}}, {"", 128, {}},  {"70000", 128, 128},
        {" 5 ", 16, 5},    {"0x10", 16, {}}, {"4", 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(committed_count(c.text, c.largest), c.count);
    }
}

// The HS-DPCCH code and the DPDCH1 rate lock both follow the DPDCH group.
TEST(hs_dpcch_code, and_the_rate_lock_follow_the_dpdch_count)
{
    const struct {
        int16_t state, multiples, no, iq;
        bool locked;
    } cases[] = {
        {1, 1, 33, 2, false}, {1, 4, 33, 2, false}, {2, 1, 64, 2, false}, {2, 2, 1, 1, true},   {2, 3, 32, 2, true},
        {2, 4, 1, 1, true},   {2, 5, 32, 2, true},  {2, 6, 1, 1, true},   {2, 0, 64, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << "/" << c.multiples);
        const code_and_branch code = hs_dpcch_code({c.state, c.multiples});
        EXPECT_EQ(code.no, c.no);
        EXPECT_EQ(code.iq, c.iq);
        EXPECT_EQ(dpdch1_rate_locked({c.state, c.multiples}), c.locked);
    }
}

TEST(dpdch1_code_number, is_a_quarter_of_the_spreading_factor)
{
    const int16_t codes[] = {64, 32, 16, 8, 4, 2, 1};
    // Positions 0..6 give 64 down to 1, halving at each step. Positions -1 and 7 give no number.
    for (int p = 0; p < 7; ++p) EXPECT_EQ(dpdch1_code_number(p), codes[p]);
    EXPECT_FALSE(dpdch1_code_number(-1));
    EXPECT_FALSE(dpdch1_code_number(7));
}

}  // namespace
}  // namespace app
