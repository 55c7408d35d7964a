// Copying a test-model preset into the downlink.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "logic/test_model_preset.h"
#include "settings_defaults.h"
#include "test_models.h"

namespace {

const settings::test_model_table& presets()
{
    // The table is built once, on the first call, through a function-local static. Initialisation
    // of such a static is thread-safe in standard C++. TM1 is filled first, then TM2 to TM5.
    static const std::unique_ptr<settings::test_model_table> table = [] {
        auto t = std::make_unique<settings::test_model_table>();
        settings::Set_Test_Model_Table_TM1(*t);
        settings::Set_Test_Model_Table_TM2_TM5(*t);
        return t;
    }();
    return *table;
}

// A downlink that is far from every preset: every row ON with its own odd values, every group ON.
dl_section_rec busy_downlink()
{
    dl_section_rec d;
    // memcmp in the twice-applied test compares every byte, padding included. That is why the
    // whole record starts from a fixed byte.
    std::memset(&d, 0x5A, sizeof d);  // fills the padding too, so two copies compare byte for byte
    for (int r = 0; r < settings::dl_row_count; ++r) {
        dl_channel_setting& row = d.channel[r];
        // Each row gets its own power and seed, so no preset value can match the starting state by
        // chance.
        row.power = -33.25 - r;
        row.type = static_cast<int16_t>(r % 8 + 1);
        row.rate = 7;
        row.no = static_cast<int16_t>(r % 4);
        row.timing = 149;
        row.data = 6;
        row.seed = 123'456 + r;
        row.mod = 2;
        row.orth = 2;
        row.stat = settings::state_on;
        d.channel_index[r] = static_cast<int16_t>(r);
    }
    for (auto& group : d.channel_type) group = {settings::state_on, 1};
    // Every row is listed and ON, so any row the preset leaves out must be switched off by the
    // copy.
    d.total_multiples = settings::dl_row_count;
    d.scrambling_no = 4711;
    d.data_num = 4 * 38'400;
    d.sample_rate = 15'360'000.0;
    return d;
}

TEST(TestModelPreset, EveryPresetLeavesExactlyItsRowsActiveInOrder)
{
    for (int p = 0; p < settings::test_model_count; ++p) {
        SCOPED_TRACE(settings::test_model_names[static_cast<std::size_t>(p)]);
        const settings::test_model_entry& e = presets()[static_cast<std::size_t>(p)];
        const dl_section_rec before = busy_downlink();
        dl_section_rec d = before;
        app::copy_test_model(d, e);

        for (int k = 0; k < settings::dl_row_count; ++k) {
            // The first e.count list places take the preset's rows in preset order. Every later
            // place must be -1.
            EXPECT_EQ(d.channel_index[k], k < e.count ? e.channel[k].row : -1) << "list entry " << k;
        }
        int active = 0;
        for (int r = 0; r < settings::dl_row_count; ++r) {
            const dl_channel_setting& row = d.channel[r];
            const dl_channel_setting& old = before.channel[r];
            // The bool adds 1 for each row that is ON.
            active += row.stat == settings::state_on;
            EXPECT_EQ(row.type, old.type) << "row " << r << " keeps its type";
            // orth is left as it was because the copy does not recompute it.
            EXPECT_EQ(row.orth, old.orth) << "row " << r << ": the orthogonality check recomputes the flag";
        }
        // Exactly the preset's rows remain ON, so every other row was turned off.
        EXPECT_EQ(active, e.count);
        for (int k = 0; k < e.count; ++k) {
            const settings::test_model_channel& c = e.channel[k];
            const dl_channel_setting& row = d.channel[c.row];
            EXPECT_EQ(row.stat, settings::state_on);
            EXPECT_EQ(row.power, c.power);
            EXPECT_EQ(row.rate, c.rate);
            EXPECT_EQ(row.no, c.no);
            EXPECT_EQ(row.timing, c.timing);
            EXPECT_EQ(row.data, c.data);
            EXPECT_EQ(row.seed, c.seed);
            EXPECT_EQ(row.mod, c.mod);
        }
        for (int g = 0; g < settings::dl_group_count; ++g) {
            EXPECT_EQ(d.channel_type[g].state, e.channel_type[g].state) << "group " << g;
            EXPECT_EQ(d.channel_type[g].multiples, e.channel_type[g].multiples) << "group " << g;
        }
        // The copy leaves total_multiples, the scrambling number, the data size and the sample
        // rate untouched.
        EXPECT_EQ(d.total_multiples, before.total_multiples) << "the command sets the count itself";
        EXPECT_EQ(d.scrambling_no, before.scrambling_no);
        EXPECT_EQ(d.data_num, before.data_num);
        EXPECT_EQ(d.sample_rate, before.sample_rate);
    }
}

// A second copy of the same preset must change no byte. That means the copy depends only on the
// preset, not on the prior state of the rows it writes.
TEST(TestModelPreset, ApplyingAPresetTwiceEqualsApplyingItOnce)
{
    for (int p = 0; p < settings::test_model_count; ++p) {
        SCOPED_TRACE(settings::test_model_names[static_cast<std::size_t>(p)]);
        dl_section_rec once = busy_downlink();
        dl_section_rec twice = once;
        app::copy_test_model(once, presets()[static_cast<std::size_t>(p)]);
        app::copy_test_model(twice, presets()[static_cast<std::size_t>(p)]);
        app::copy_test_model(twice, presets()[static_cast<std::size_t>(p)]);
        EXPECT_EQ(std::memcmp(&once, &twice, sizeof once), 0);
    }
}

TEST(TestModelPreset, PcpichOffLeavesSchAndPccpchAlone)
{
    const settings::test_model_entry& e = presets()[6];
    // The index 6 is checked by name first. ASSERT stops the test if the table order differs.
    ASSERT_EQ(std::string(settings::test_model_names[6]), "TestModel4 P-CPICH OFF");
    settings_rec rec{};
    settings::Set_DL_Default_Settings(rec);
    rec.downlink.channel[25].stat = settings::state_on;  // a DPCH row the previous settings had on
    rec.downlink.channel[25].power = -7.5;
    app::copy_test_model(rec.downlink, e);
    const dl_section_rec& d = rec.downlink;
    EXPECT_EQ(e.count, 2);
    EXPECT_EQ(d.channel_index[0], 1);
    EXPECT_EQ(d.channel_index[1], 2);
    EXPECT_EQ(d.channel_index[2], -1);
    EXPECT_EQ(d.channel[1].power, 0.0);
    EXPECT_EQ(d.channel[2].power, 0.0);
    // Group states are indexed by type minus one.
    EXPECT_EQ(d.channel_type[settings::dl_type_p_cpich - 1].state, settings::state_off);
    EXPECT_EQ(d.channel[0].stat, settings::state_off);
    EXPECT_EQ(d.channel[25].stat, settings::state_off);
    // Row 25 is switched off but its power is not reset.
    EXPECT_EQ(d.channel[25].power, -7.5) << "an inactive row keeps its other fields";
}

}  // namespace
