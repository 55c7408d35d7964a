// Packing the settings record into a synthesis request, the downlink conflict test and the marker arguments.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "logic/generation_request.h"

namespace {

// The records are packed to 4 bytes, so a double field is read by value before a check binds a reference to it.
double value_of(double packed_field)
{
    return packed_field;
}

// A settings record with every byte cleared, then rows made distinguishable by their position.
std::unique_ptr<settings_rec> numbered_settings()
{
    auto s = std::make_unique<settings_rec>();
    // Clearing every byte leaves each field the loops below do not set at zero.
    std::memset(s.get(), 0, sizeof(settings_rec));
    for (int r = 0; r < settings::dl_row_count; ++r) {
        dl_channel_setting& row = s->downlink.channel[r];
        // Each field is derived from the row number so that rows differ; row r has no = r and seed
        // = 1000 + r, which lets a packed record be traced back to its row.
        row.power = -0.5 * r;
        row.type = static_cast<int16_t>(r % 8 + 1);
        row.rate = static_cast<int16_t>(r % 7 + 1);
        row.no = static_cast<int16_t>(r);
        row.timing = static_cast<int16_t>(r % 150);
        row.data = static_cast<int16_t>(r % 7 + 1);
        row.seed = 1000 + r;
        row.mod = static_cast<int16_t>(r % 2 + 1);
        // Every row starts at orth 1, and the orthogonality cases set 2 on the one row they want
        // flagged.
        row.orth = 1;
        row.stat = 1;
    }
    for (int r = 0; r < settings::ul_row_count; ++r) {
        ul_channel_setting& row = s->uplink.channel[r];
        row.power = -1.25 * r;
        row.type = static_cast<int16_t>(r % 3 + 1);
        row.rate = static_cast<int16_t>(r + 1);
        row.no = static_cast<int16_t>(10 + r);
        row.iq = static_cast<int16_t>(r % 2 + 1);
        row.data = static_cast<int16_t>(r % 5 + 1);
        row.seed = 2000 + r;
        row.stat = 1;
    }
    // An index of -1 lists no row, so nothing is active until a test writes the list.
    for (auto& index : s->downlink.channel_index) index = -1;
    for (auto& index : s->uplink.channel_index) index = -1;
    // general[0] serves link 0 and general[1] every other link, as the packing cases below show;
    // both start with the same values.
    for (auto& g : s->general) {
        g.filter_type = 2;
        g.filter_len = 51;
        g.over_sample = 25;
        g.signal_length = 1;
        g.iq_inverse = 1;
        g.freq_offset_type = 1;
    }
    return s;
}

void set_active_dl(settings_rec& s, std::initializer_list<int16_t> rows)
{
    int i = 0;
    // Only the first rows.size() places are written, and later places keep their earlier value, -1
    // from numbered_settings.
    for (int16_t r : rows) s.downlink.channel_index[i++] = r;
    s.downlink.total_multiples = static_cast<int16_t>(rows.size());
}

// Sentinel content, to see which entries a packing leaves alone.
app::generation_request filled_request()
{
    app::generation_request request;
    // 0x5A in every byte marks whatever a packing did not write, so a byte comparison against
    // another filled request finds the untouched entries.
    std::memset(static_cast<void*>(&request), 0x5A, sizeof request);
    return request;
}

TEST(PackGenerationRequest, DownlinkTakesListedRowsInListOrder)
{
    auto s = numbered_settings();
    // The list skips rows and ends at the last row, 152, so records must follow channel_index
    // order, not row order.
    set_active_dl(*s, {0, 3, 30, 152});
    s->downlink.scrambling_no = 0x3FFFE;
    // With offset type 3 the packed offset must be the second double, -2.5, and not the first.
    s->general[0] = {1.5, -2.5, 1, 100, 50, 4, 2, 3, 1, 0, 0, 1, 0, 0};
    s->general[1].over_sample = 4;  // the other link's values must not leak in

    auto request = filled_request();
    // The false argument becomes ref_output 0; the uplink case passes true and gets 1.
    ASSERT_TRUE(app::pack_generation_request(*s, 0, false, request));

    const synth_params& p = request.params;
    EXPECT_EQ(p.scrambling_no, 0x3FFFE);
    EXPECT_EQ(p.channel_count, 4);
    EXPECT_EQ(p.filter_type, 1);
    EXPECT_EQ(p.filter_len, 100);
    EXPECT_EQ(p.over_sample, 50);
    EXPECT_EQ(p.signal_length, 4);
    EXPECT_EQ(p.iq_inverse, 2);
    EXPECT_EQ(p.ref_output, 0);
    EXPECT_EQ(p.freq_offset_type, 3);
    EXPECT_EQ(value_of(p.freq_offset), -2.5);

    const int16_t rows[] = {0, 3, 30, 152};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const dl_channel_setting& row = s->downlink.channel[rows[i]];
        const dl_channel_rec& rec = request.dl_channel_recs[i];
        EXPECT_EQ(rec.type, row.type);
        EXPECT_EQ(rec.rate, row.rate);
        EXPECT_EQ(rec.no, row.no);
        EXPECT_EQ(value_of(rec.power), row.power);
        EXPECT_EQ(rec.timing, row.timing);
        EXPECT_EQ(rec.data, row.data);
        EXPECT_EQ(rec.seed, row.seed);
        EXPECT_EQ(rec.mod, row.mod);
    }
    const auto untouched = filled_request();
    // Only four records are packed, so the fifth downlink record and the whole uplink array must
    // still hold the sentinel.
    EXPECT_EQ(std::memcmp(&request.dl_channel_recs[4], &untouched.dl_channel_recs[4], sizeof(dl_channel_rec)), 0);
    EXPECT_EQ(std::memcmp(&request.ul_channel_recs, &untouched.ul_channel_recs, sizeof request.ul_channel_recs), 0);
}

TEST(PackGenerationRequest, UplinkForEveryLinkOtherThanDownlink)
{
    auto s = numbered_settings();
    s->uplink.channel_index[0] = 0;
    s->uplink.channel_index[1] = 2;
    s->uplink.channel_index[2] = 7;
    s->uplink.total_multiples = 3;
    s->uplink.scrambling_no = 0xFFFFFF;
    s->general[1].filter_type = -2;  // a 16-bit value is widened with its sign
    s->general[1].over_sample = 8;

    // Links 1, 2 and -1 all pack from the uplink section and general[1]; only link 0 is downlink.
    for (int link : {1, 2, -1}) {
        SCOPED_TRACE(link);
        auto request = filled_request();
        ASSERT_TRUE(app::pack_generation_request(*s, link, true, request));
        EXPECT_EQ(request.params.scrambling_no, 0xFFFFFF);
        EXPECT_EQ(request.params.channel_count, 3);
        EXPECT_EQ(request.params.filter_type, -2);
        EXPECT_EQ(request.params.over_sample, 8);
        EXPECT_EQ(request.params.ref_output, 1);
        const int rows[] = {0, 2, 7};
        for (int i = 0; i < 3; ++i) {
            const ul_channel_setting& row = s->uplink.channel[rows[i]];
            const ul_channel_rec& rec = request.ul_channel_recs[i];
            EXPECT_EQ(rec.type, row.type);
            EXPECT_EQ(rec.rate, row.rate);
            EXPECT_EQ(rec.no, row.no);
            EXPECT_EQ(rec.iq, row.iq);
            EXPECT_EQ(value_of(rec.power), row.power);
            EXPECT_EQ(rec.data, row.data);
            EXPECT_EQ(rec.seed, row.seed);
        }
        const auto untouched = filled_request();
        // When the uplink is packed, the downlink records stay at the sentinel.
        EXPECT_EQ(std::memcmp(&request.dl_channel_recs, &untouched.dl_channel_recs, sizeof request.dl_channel_recs), 0);
    }
}

TEST(PackGenerationRequest, OffsetKeepsThePreviousValueWhenTheTypeHasNone)
{
    auto s = numbered_settings();
    set_active_dl(*s, {0});
    s->general[0].freq_error = 1.25;
    s->general[0].if_conversion = -40.0;

    const struct {
        int16_t type;
        double expected;
    } steps[] = {{1, 0.0}, {2, 1.25}, {1, 1.25}, {3, -40.0}, {0, -40.0}, {4, -40.0}, {2, 1.25}};

    // The same request is reused across steps because types 1, 0 and 4 keep whatever offset it
    // already holds. Type 2 takes freq_error (1.25) and type 3 takes if_conversion (-40.0).
    app::generation_request request;  // a fresh request starts at 0 MHz
    for (const auto& step : steps) {
        SCOPED_TRACE(step.type);
        s->general[0].freq_offset_type = step.type;
        ASSERT_TRUE(app::pack_generation_request(*s, 0, false, request));
        EXPECT_EQ(request.params.freq_offset_type, step.type);
        EXPECT_EQ(value_of(request.params.freq_offset), step.expected);
    }
}

TEST(PackGenerationRequest, RefusesAnActiveRowListThatCannotBePacked)
{
    const struct {
        const char* name;
        int link;
        int16_t count;
        int16_t bad_row;
    } cases[] = {
        {"downlink row past the table", 0, 2, 153}, {"downlink -1 inside the count", 0, 2, -1},
        {"downlink above 128", 0, 129, 5},          {"downlink negative count", 0, -1, 5},
        {"uplink row past the table", 1, 2, 8},     {"uplink above 8", 1, 9, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = numbered_settings();
        // Every place lists a valid row, so in each case only the one bad entry at place 1, or the
        // bad count, can cause the refusal.
        for (int i = 0; i < settings::dl_row_count; ++i) s->downlink.channel_index[i] = static_cast<int16_t>(i);
        for (int i = 0; i < settings::ul_row_count; ++i) s->uplink.channel_index[i] = static_cast<int16_t>(i);
        if (c.link == 0) {
            s->downlink.total_multiples = c.count;
            s->downlink.channel_index[1] = c.bad_row;
        } else {
            s->uplink.total_multiples = c.count;
            s->uplink.channel_index[1] = c.bad_row;
        }
        auto request = filled_request();
        // The limits are 128 downlink and 8 uplink places, and rows past the table, a -1 within
        // the count and negative counts are refused. All checks come before any write, so the
        // refused request still equals a freshly filled one.
        EXPECT_FALSE(app::pack_generation_request(*s, c.link, false, request));
        const auto untouched = filled_request();
        EXPECT_EQ(std::memcmp(&request, &untouched, sizeof request), 0) << "nothing may change";
    }
}

TEST(PackGenerationRequest, ExactlyOneHundredTwentyEightDownlinkChannelsFit)
{
    auto s = numbered_settings();
    // Rows 25 to 152 fill all 128 places and reach the last table row, so the downlink limit and
    // the table end are met at once.
    for (int i = 0; i < 128; ++i) s->downlink.channel_index[i] = static_cast<int16_t>(25 + i);
    s->downlink.total_multiples = 128;
    auto request = filled_request();
    ASSERT_TRUE(app::pack_generation_request(*s, 0, false, request));
    EXPECT_EQ(request.params.channel_count, 128);
    // Row 152 has seed 1000 + 152 = 1152, which must land in the last record.
    EXPECT_EQ(request.dl_channel_recs[127].seed, s->downlink.channel[152].seed);
}

TEST(HasOrthogonalityConflict, LooksOnlyAtListedRows)
{
    const struct {
        const char* name;
        std::initializer_list<int16_t> active;
        int flagged_row;  // -1 for none
        int16_t expected;
    } cases[] = {
        {"no active row", {}, 0, 0},
        {"single clean row", {0}, -1, 0},
        {"flag on the last listed row", {0, 25, 26}, 26, 1},
        {"flag on the first listed row", {0, 25, 26}, 0, 1},
        {"flag on an inactive row", {0, 25, 26}, 27, 0},
        {"flag beyond the count", {0, 25}, 152, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = numbered_settings();
        set_active_dl(*s, c.active);
        s->downlink.channel_index[c.active.size()] = 152;  // listed place past total_multiples
        if (c.flagged_row >= 0) s->downlink.channel[c.flagged_row].orth = 2;
        // Only rows at the first total_multiples listed places count: a row with orth 2 gives 1,
        // and anything else gives 0. Row 152, listed at the place after the count, is never read.
        EXPECT_EQ(app::Has_Orthogonality_Conflict(s->downlink), c.expected);
    }
}

TEST(MarkerArguments, OffOnAndPolarity)
{
    const struct {
        const char* name;
        int16_t mode;
        int32_t start, width, n;
        app::marker_arguments expected;
    } cases[] = {
        {"off", 1, 100, 50, 960'000, {1, 0, 0, 0, 0}},
        {"positive", 2, 100, 50, 960'000, {2, 100, 50, 960'000 - 150, 1}},
        {"negative", 3, 0, 960'000, 960'000, {3, 0, 960'000, 0, 2}},
        {"past the end", 2, 900'000, 900'000, 960'000, {2, 900'000, 900'000, -840'000, 1}},
        {"unknown mode from a file", 4, 10, 10, 100, {4, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int marker : {1, 2}) {
            link_general_rec g{};
            g.marker1_sw = g.marker2_sw = 1;
            (marker == 1 ? g.marker1_sw : g.marker2_sw) = c.mode;
            (marker == 1 ? g.marker1_st : g.marker2_st) = c.start;
            (marker == 1 ? g.marker1_hi : g.marker2_hi) = c.width;
            // rest is n - start - width and is not clamped: 960,000 - 150 = 959,850, and past the
            // end 960,000 - 1,800,000 = -840,000. Positive mode gives polarity 1 and negative
            // gives 2, while mode 1 and the unknown mode 4 keep the mode but zero everything else.
            const auto got = app::marker_arguments_of(g, marker, c.n);
            EXPECT_EQ(got.mode, c.expected.mode);
            EXPECT_EQ(got.start, c.expected.start);
            EXPECT_EQ(got.width, c.expected.width);
            EXPECT_EQ(got.rest, c.expected.rest);
            EXPECT_EQ(got.polarity, c.expected.polarity);
            // 3 - marker picks the other marker (2 for 1, 1 for 2), which must come out off
            // whatever was written to its sibling.
            const auto other = app::marker_arguments_of(g, 3 - marker, c.n);
            EXPECT_EQ(other.mode, 1);
            EXPECT_EQ(other.polarity, 0);
        }
    }
}

}  // namespace
