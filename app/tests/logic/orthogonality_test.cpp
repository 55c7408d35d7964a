// The code-conflict pass over the active downlink rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "logic/orthogonality.h"
#include "settings_defaults.h"

namespace app {
namespace {

// One active downlink row: its table index, its rate code and its code number.
struct row_setup {
    int row, rate, no;
};

class orthogonality_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The seed table is filled alongside the code table but only the code table is kept for
        // the pass.
        seed_table seeds{};
        fill_limit_tables(codes, seeds);
        settings::Set_DL_Default_Settings(rec);
    }
    // Lists the rows given (ascending) with their rate and code.
    void activate(std::initializer_list<row_setup> rows)
    {
        dl_section_rec& d = rec.downlink;
        // Every list place is reset to -1 first, so no entry from an earlier call stays listed
        // beyond the new rows.
        std::fill(std::begin(d.channel_index), std::end(d.channel_index), int16_t{-1});
        int place = 0;
        for (const row_setup& r : rows) {
            d.channel[r.row].rate = static_cast<int16_t>(r.rate);
            d.channel[r.row].no = static_cast<int16_t>(r.no);
            d.channel_index[place++] = static_cast<int16_t>(r.row);
        }
        d.total_multiples = static_cast<int16_t>(place);
    }
    // A value of 2 in orth is the conflict mark. Every table row is scanned, not just listed ones,
    // so a stale mark on an unlisted row would show up here.
    std::vector<int> marked() const
    {
        std::vector<int> rows;
        for (int r = 0; r < settings::dl_row_count; ++r) {
            if (rec.downlink.channel[r].orth == 2) rows.push_back(r);
        }
        return rows;
    }
    code_number_table codes{};
    settings_rec rec{};
};

// The case names pair rate code 2 with SF 256 and rate code 3 with SF 128. SF 128 code 5 covers
// the SF 256 codes 2·5 = 10 and 11, so those two conflict while 9 and 12 do not. With three
// HS-PDSCH rows, only the two sharing code 1 are marked; row 9 at code 0 stays clear.
TEST_F(orthogonality_test, conflicts_follow_the_code_tree)
{
    const struct {
        const char* name;
        std::vector<row_setup> rows;
        std::vector<int> marked;
    } cases[] = {
        {"default P-CPICH alone", {{0, 2, 0}}, {}},
        {"P-CPICH and HS-SCCH code 0 at SF 128", {{0, 2, 0}, {5, 3, 0}}, {0, 5}},
        {"two HS-PDSCH at code 0", {{9, 6, 0}, {10, 6, 0}}, {9, 10}},
        {"two HS-PDSCH at codes 0 and 1", {{9, 6, 0}, {10, 6, 1}}, {}},
        {"HS-PDSCH pair cleared, third still conflicts", {{9, 6, 0}, {10, 6, 1}, {11, 6, 1}}, {10, 11}},
        {"SF 128 code 5 and SF 256 code 10", {{25, 3, 5}, {26, 2, 10}}, {25, 26}},
        {"SF 128 code 5 and SF 256 code 11", {{25, 3, 5}, {26, 2, 11}}, {25, 26}},
        {"SF 128 code 5 and SF 256 code 9", {{25, 3, 5}, {26, 2, 9}}, {}},
        {"SF 128 code 5 and SF 256 code 12", {{25, 3, 5}, {26, 2, 12}}, {}},
        {"SCH never marked", {{0, 2, 0}, {1, 2, 0}, {25, 2, 0}}, {0, 25}},
        {"SCH alone with a DPCH of its code", {{1, 8, 0}, {25, 8, 0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Defaults are reloaded for each case so rates and codes from the previous case do not
        // linger.
        settings::Set_DL_Default_Settings(rec);
        dl_section_rec& d = rec.downlink;
        std::fill(std::begin(d.channel_index), std::end(d.channel_index), int16_t{-1});
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            d.channel[c.rows[i].row].rate = static_cast<int16_t>(c.rows[i].rate);
            d.channel[c.rows[i].row].no = static_cast<int16_t>(c.rows[i].no);
            d.channel_index[i] = static_cast<int16_t>(c.rows[i].row);
        }
        d.total_multiples = static_cast<int16_t>(c.rows.size());
        mark_code_conflicts(d, codes);
        // marked() lists rows in ascending order, which is why each case's marks are written
        // ascending.
        EXPECT_EQ(marked(), c.marked);
    }
}

// Rate code 8 here puts row 25 at SF 4. SF 4 code 0 spans 256 / 4 = 64 codes at SF 256, so codes 0
// to 63 conflict and 64 upward do not. The P-CPICH at SF 256 code 0 always lies under it, so rows
// 0 and 25 are marked on every pass.
TEST_F(orthogonality_test, sf4_code0_conflicts_with_every_sf256_code_below_64)
{
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        activate({{0, 2, 0}, {25, 8, 0}, {26, 2, code}});
        mark_code_conflicts(rec.downlink, codes);
        // 1 is the flag a listed row gets when it has no conflict.
        EXPECT_EQ(rec.downlink.channel[26].orth, code < 64 ? 2 : 1);
        EXPECT_EQ(rec.downlink.channel[25].orth, 2) << "the P-CPICH lies below SF 4 code 0";
        EXPECT_EQ(rec.downlink.channel[0].orth, 2);
    }
}

TEST_F(orthogonality_test, every_run_forgets_earlier_marks)
{
    // Marks are set on all rows, listed or not, to show the pass clears the whole table.
    for (auto& row : rec.downlink.channel) row.orth = 2;  // stale marks, also on rows not in use
    activate({{0, 2, 0}});
    mark_code_conflicts(rec.downlink, codes);
    EXPECT_TRUE(marked().empty());
}

// Row 25 is set to code 0, the same code as the P-CPICH in row 0. With rate code 2 they conflict.
// Rate codes outside the known set, list entries outside the table, and a total past the list's
// length are all passed over. A negative total reads no entry.
TEST_F(orthogonality_test, unsound_records_never_read_outside_the_tables)
{
    const struct {
        const char* name;
        std::vector<int16_t> list;
        int total;
        int16_t dpch_rate;
        std::vector<int> marked;
    } cases[] = {
        {"rate code 0 cannot conflict", {0, 25}, 2, 0, {}},
        {"rate code 9 cannot conflict", {0, 25}, 2, 9, {}},
        {"rate code -3 cannot conflict", {0, 25}, 2, -3, {}},
        {"rows outside the table passed over", {0, 200, -1, 25, -7, 153}, 6, 2, {0, 25}},
        {"total beyond the list", {0, 25}, 30000, 2, {0, 25}},
        {"negative total", {0, 25}, -4, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings::Set_DL_Default_Settings(rec);
        dl_section_rec& d = rec.downlink;
        d.channel[25].rate = c.dpch_rate;
        d.channel[25].no = 0;  // the P-CPICH's code
        std::fill(std::begin(d.channel_index), std::end(d.channel_index), int16_t{-1});
        // Only the case's entries are copied. The remaining places keep the -1 written just
        // before.
        std::copy(c.list.begin(), c.list.end(), d.channel_index);
        d.total_multiples = static_cast<int16_t>(c.total);
        mark_code_conflicts(d, codes);
        EXPECT_EQ(marked(), c.marked);
    }
}

TEST(codes_conflict, is_symmetric)
{
    // Argument pairs are spreading factor then code, and swapping the pairs gives the same answer.
    EXPECT_TRUE(codes_conflict(256, 10, 128, 5));
    EXPECT_TRUE(codes_conflict(128, 5, 256, 10));
    // SF 4 code 1 spans SF 256 codes 64 to 127, so 63 lies just outside it and 64 just inside.
    EXPECT_FALSE(codes_conflict(4, 1, 256, 63));
    EXPECT_TRUE(codes_conflict(4, 1, 256, 64));
}

}  // namespace
}  // namespace app
