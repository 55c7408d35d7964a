/*
 * Tests the table of test-model presets: the two routines that fill it, each preset's record
 * rules, code orthogonality, power sums, and copying a preset into a downlink section.
 * filled_table builds one shared table on first use, prefilled with 0xA5 so that bytes left
 * unwritten stand out. records returns a copy of a preset's first count channel records. A
 * value-parameterised suite runs the per-preset checks on every preset and names each test after
 * its entry in test_model_names. Plain tests then pin the record counts, the DPCH timing sequence,
 * sample records, and which bytes each fill routine writes.
 */
#include "test_models.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "section_checks.h"
#include "settings_defaults.h"

namespace settings {
namespace {

// Test-model number of each preset index: presets 0 to 2 are model 1, preset 3 is model 2, presets
// 4 and 5 are model 3, presets 6 and 7 are model 4, and presets 8 to 10 are model 5.
constexpr int test_model_of_preset[test_model_count] = {1, 1, 1, 2, 3, 3, 4, 4, 5, 5, 5};
// A byte that marks places no routine has written.
constexpr unsigned char unwritten = 0xA5;

const test_model_table& filled_table() {
    // The lambda runs once, on the first call; TM1 is filled first and TM2 to TM5 second, and
    // every test then reads this one table.
    static const std::unique_ptr<test_model_table> table = [] {
        auto t = std::make_unique<test_model_table>();
        std::memset(t.get(), unwritten, sizeof(test_model_table));
        Set_Test_Model_Table_TM1(*t);
        Set_Test_Model_Table_TM2_TM5(*t);
        return t;
    }();
    return *table;
}

std::vector<test_model_channel> records(int preset) {
    // There is no bounds check, so preset must lie in 0 to test_model_count - 1.
    const test_model_entry& e = filled_table()[static_cast<std::size_t>(preset)];
    // Only the first count records are copied; the places after them are left out.
    return {e.channel, e.channel + e.count};
}

// Copies a preset into the downlink as the test-model command does: groups, then every row OFF and out of the
// list, then the listed rows ON in record order.
void apply_preset(const test_model_entry& e, dl_section_rec& dl) {
    for (int g = 0; g < dl_group_count; ++g) dl.channel_type[g] = e.channel_type[g];
    // Every row is cleared before the preset's rows are listed, so no row left ON by the defaults
    // stays in the list.
    for (int r = 0; r < dl_row_count; ++r) {
        dl.channel[r].stat = state_off;
        dl.channel_index[r] = -1;
    }
    for (int k = 0; k < e.count; ++k) {
        const test_model_channel& c = e.channel[k];
        dl_channel_setting& row = dl.channel[c.row];
        // List slot k takes the k-th record's row, so the list follows record order and slots from
        // count onward keep -1.
        dl.channel_index[k] = static_cast<int16_t>(c.row);
        row.no = static_cast<int16_t>(c.no);
        row.data = static_cast<int16_t>(c.data);
        row.mod = static_cast<int16_t>(c.mod);
        row.power = c.power;
        row.rate = static_cast<int16_t>(c.rate);
        row.seed = c.seed;
        row.timing = static_cast<int16_t>(c.timing);
        row.stat = state_on;
    }
    // The multiple count equals the record count, for example 21 for preset 0.
    dl.total_multiples = e.count;
}

class TestModelPreset : public ::testing::TestWithParam<int> {
protected:
    int preset() const { return GetParam(); }
    int test_model() const { return test_model_of_preset[preset()]; }
    const test_model_entry& entry() const { return filled_table()[static_cast<std::size_t>(preset())]; }
};

TEST_P(TestModelPreset, AppliedToTheDownlinkKeepsEveryFieldInRangeAndTheActiveListInStep) {
    auto rec = std::make_unique<settings_rec>();
    // Downlink defaults are applied first, then the preset, as the command does, before the same
    // range checks the defaults tests use.
    Set_DL_Default_Settings(*rec);
    apply_preset(entry(), rec->downlink);
    testing::expect_downlink_consistent(*rec);
    EXPECT_LE(entry().count, test_model_capacity);
}

TEST_P(TestModelPreset, RecordsFollowTheTableRules) {
    for (int g = 0; g < dl_group_count; ++g) {
        // A group that is OFF must keep multiples 1, as in the downlink defaults.
        if (entry().channel_type[g].state == state_off) {
            EXPECT_EQ(entry().channel_type[g].multiples, 1) << "group " << g;
        }
    }
    std::vector<test_model_channel> recs = records(preset());
    for (std::size_t k = 0; k < recs.size(); ++k) {
        const test_model_channel& c = recs[k];
        SCOPED_TRACE("record " + std::to_string(k) + ", row " + std::to_string(c.row));
        if (k > 0) {
            // Rows must strictly ascend, which also rules out a row appearing twice.
            EXPECT_GT(c.row, recs[k - 1].row) << "rows ascend";
        }
        // The type is the group plus one, so group 0 is type 1; types up to PICH have fixed codes,
        // and P-CPICH, SCH and PICH carry no data.
        const int type = dl_group_of_row(c.row) + 1;
        const bool fixed = type <= dl_type_pich;
        const bool no_data = type == dl_type_p_cpich || type == dl_type_sch || type == dl_type_pich;

        if (fixed) {
            // Indexed by type - 1, one code per fixed type.
            constexpr int fixed_codes[] = {0, 0, 1, 3, 16};
            EXPECT_EQ(c.no, fixed_codes[type - 1]);
            EXPECT_EQ(c.rate, 2);
        } else if (type == dl_type_hs_scch) {
            EXPECT_EQ(c.rate, 3);
        } else if (type == dl_type_hs_pdsch) {
            EXPECT_EQ(c.rate, 6);
        } else {
            // The remaining rows, the DPCH, use rate 2 in test model 3 and rate 3 in every other
            // model.
            EXPECT_EQ(c.rate, test_model() == 3 ? 2 : 3);
        }

        // DPCH timing varies between records and is checked against the test-model-1 sequence
        // further on; PICH must use 120 and every other type 0.
        if (type != dl_type_dpch) {
            EXPECT_EQ(c.timing, type == dl_type_pich ? 120 : 0);
        }
        EXPECT_EQ(c.mod, type == dl_type_hs_pdsch ? 2 : 1);

        if (no_data) {
            EXPECT_EQ(c.data, 0);
            EXPECT_EQ(c.seed, 0);
        } else {
            EXPECT_EQ(c.data, 1);
            // The seed is derived from rate and code. For example, a rate-3 record with code 2
            // gets 384 + 2 = 386, and HS-PDSCH code 4 at rate 6 gets 23 × 4 = 92. The 1 to 511
            // bounds then rule out code 0 under the 23 × no rule.
            const int32_t seed = c.rate == 2 ? 256 + c.no : c.rate == 3 ? 384 + c.no : 23 * c.no;
            EXPECT_EQ(c.seed, seed);
            EXPECT_GE(c.seed, 1);
            EXPECT_LE(c.seed, 511);
        }
        EXPECT_EQ(c.power, std::round(c.power)) << "whole dB";
    }
}

// Every preset must pass the window's code-orthogonality check: no active code equals another or lies below
// it in the OVSF tree (3GPP TS 25.213, 5.2.1). The SCH has no channelisation code.
TEST_P(TestModelPreset, ChannelisationCodesAreMutuallyOrthogonal) {
    // Each unordered pair of records is checked once.
    std::vector<test_model_channel> recs = records(preset());
    for (std::size_t i = 0; i < recs.size(); ++i) {
        for (std::size_t j = i + 1; j < recs.size(); ++j) {
            const test_model_channel& a = recs[i];
            const test_model_channel& b = recs[j];
            if (a.row == 1 || b.row == 1) continue;
            // The factor ratio k sets how many codes one branch holds at the longer factor. If k
            // is 2 and the shorter code is 3, codes 6 and 7 at the longer factor lie below it.
            // When the rates are equal, k is 1 and the check reduces to equal codes.
            const test_model_channel& s = a.rate >= b.rate ? a : b;  // smaller spreading factor
            const test_model_channel& l = a.rate >= b.rate ? b : a;
            const int k = testing::spreading_factor(l.rate) / testing::spreading_factor(s.rate);
            EXPECT_FALSE(l.no >= s.no * k && l.no <= s.no * k + k - 1)
                << "rows " << a.row << " and " << b.row << " share a code branch";
        }
    }
}

TEST_P(TestModelPreset, LevelsAddUpToFullPowerAndTheSchFollowsThePccpch) {
    std::vector<test_model_channel> recs = records(preset());
    double linear = 0.0;
    // NaN compares unequal even to itself, so the EXPECT_EQ below fails unless the preset holds
    // both row 1 and row 2.
    double sch = NAN;
    double pccpch = NAN;
    for (const test_model_channel& c : recs) {
        if (c.row == 1) {
            sch = c.power;
            continue;
        }
        if (c.row == 2) pccpch = c.power;
        // The SCH level is skipped, so only the other channels are summed as linear power. For
        // example, ten channels at -10 dB sum to 1.0, which is 0 dB.
        linear += std::pow(10.0, c.power / 10.0);
    }
    EXPECT_EQ(sch, pccpch);
    // Test model 4 presets are exempt from the 0 dB total, within 0.05 dB.
    if (test_model() != 4) {
        EXPECT_NEAR(10.0 * std::log10(linear), 0.0, 0.05);
    }
}

// Range excludes its end, so the parameters run from 0 to test_model_count - 1.
INSTANTIATE_TEST_SUITE_P(AllPresets, TestModelPreset, ::testing::Range(0, test_model_count),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = test_model_names[static_cast<std::size_t>(info.param)];
                             for (char& ch : name) {
                                 // Googletest test names allow only letters, digits and
                                 // underscores, so every other character becomes '_'.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

TEST(TestModelTable, CountsMatchTheGroupSizes) {
    constexpr int counts[test_model_count] = {21, 37, 69, 8, 21, 37, 2, 3, 15, 25, 45};
    for (int p = 0; p < test_model_count; ++p) {
        SCOPED_TRACE(test_model_names[static_cast<std::size_t>(p)]);
        EXPECT_EQ(filled_table()[static_cast<std::size_t>(p)].count, counts[p]);
    }
}

TEST(TestModelTable, DpchTimingOffsetsFollowTestModelOnesSequence) {
    // Preset 2 has the most records, 69; its records from index 5 onward form the reference DPCH
    // sequence.
    const std::vector<test_model_channel> longest = records(2);
    for (int p : {0, 1, 4, 5, 8, 9, 10}) {
        SCOPED_TRACE(test_model_names[static_cast<std::size_t>(p)]);
        std::size_t k = 0;
        for (const test_model_channel& c : records(p)) {
            // Only rows from the first row of downlink group 7 onward are compared; the k-th such
            // record is matched with reference record 5 + k.
            if (c.row < dl_channel_groups[7].first_row) continue;
            const test_model_channel& ref = longest[5 + k++];
            EXPECT_EQ(c.timing, ref.timing);
            // Code numbers must match only within test model 1; the other models share the timing
            // offsets alone.
            if (test_model_of_preset[p] == 1) {
                EXPECT_EQ(c.no, ref.no);
            }
        }
    }
}

TEST(TestModelTable, ExampleRecords) {
    // Record 5 of preset 0 is its first DPCH: row 25, code 2 at rate 3, so its seed is 384 + 2 =
    // 386.
    const test_model_channel tm1_16_first_dpch = records(0)[5];
    EXPECT_EQ(tm1_16_first_dpch.row, 25);
    EXPECT_EQ(tm1_16_first_dpch.rate, 3);
    EXPECT_EQ(tm1_16_first_dpch.no, 2);
    EXPECT_EQ(tm1_16_first_dpch.power, -10.0);
    EXPECT_EQ(tm1_16_first_dpch.timing, 86);
    EXPECT_EQ(tm1_16_first_dpch.seed, 386);

    // The last record of preset 2 has code 126, so its seed is 384 + 126 = 510.
    const test_model_channel tm1_64_last = records(2).back();
    EXPECT_EQ(tm1_64_last.row, 88);
    EXPECT_EQ(tm1_64_last.no, 126);
    EXPECT_EQ(tm1_64_last.timing, 69);
    EXPECT_EQ(tm1_64_last.power, -15.0);
    EXPECT_EQ(tm1_64_last.seed, 510);

    const test_model_entry& tm4_off = filled_table()[6];
    EXPECT_EQ(tm4_off.channel_type[0].state, state_off);
    // ASSERT ends the test before the two records are read if the count differs.
    ASSERT_EQ(tm4_off.count, 2);
    EXPECT_EQ(tm4_off.channel[0].row, 1);
    EXPECT_EQ(tm4_off.channel[1].row, 2);
    EXPECT_EQ(tm4_off.channel[0].power, 0.0);
    EXPECT_EQ(tm4_off.channel[1].power, 0.0);

    // Records 7 to 14 of preset 10 are its eight HS-PDSCH. The last one has code 15 and seed 23 ×
    // 15 = 345.
    const std::vector<test_model_channel> tm5_30 = records(10);
    const test_model_channel& first_hs_pdsch = tm5_30[7];
    const test_model_channel& last_hs_pdsch = tm5_30[14];
    EXPECT_EQ(first_hs_pdsch.row, 9);
    EXPECT_EQ(first_hs_pdsch.seed, 92);
    EXPECT_EQ(last_hs_pdsch.no, 15);
    EXPECT_EQ(last_hs_pdsch.seed, 345);
    EXPECT_EQ(last_hs_pdsch.mod, 2);
}

TEST(TestModelTable, EachRoutineWritesOnlyItsOwnEntriesAndPlaces) {
    auto table = std::make_unique<test_model_table>();
    std::memset(table.get(), unwritten, sizeof(test_model_table));
    // Returns true when every byte from from_byte up to the group states still holds the marker.
    auto untouched = [](const test_model_entry& e, std::size_t from_byte) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&e);
        for (std::size_t b = from_byte; b < offsetof(test_model_entry, channel_type); ++b) {
            if (bytes[b] != unwritten) return false;
        }
        return true;
    };
    auto whole_entry_untouched = [&](const test_model_entry& e) {
        // Group 0's state must also be neither ON nor OFF, that is, still the marker bytes.
        return untouched(e, 0) && e.channel_type[0].state != state_on && e.channel_type[0].state != state_off;
    };

    Set_Test_Model_Table_TM1(*table);
    // After the TM1 routine alone, entries 3 onward must be entirely unwritten.
    for (int p = 3; p < test_model_count; ++p) EXPECT_TRUE(whole_entry_untouched((*table)[p])) << "entry " << p;
    Set_Test_Model_Table_TM2_TM5(*table);
    for (int p = 0; p < test_model_count; ++p) {
        const test_model_entry& e = (*table)[static_cast<std::size_t>(p)];
        // After both routines, the places past each entry's counted records must still hold the
        // marker.
        EXPECT_TRUE(untouched(e, offsetof(test_model_entry, channel) +
                                     static_cast<std::size_t>(e.count) * sizeof(test_model_channel)))
            << "places beyond the count of entry " << p;
    }
}

}  // namespace
}  // namespace settings
