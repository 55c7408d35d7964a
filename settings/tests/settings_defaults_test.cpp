/*
 * Tests the routines that fill a settings record's downlink and uplink sections with defaults, and
 * the lookups that map a row to its channel group. Each test starts from a heap record filled with
 * one byte pattern, so any byte a routine fails to write keeps a value the checks reject. The
 * range checks from section_checks then inspect the whole section. Further cases pin particular
 * default values, check that resetting one link leaves the other link's bytes intact, and check
 * that a second reset reproduces the first byte for byte.
 */
#include "settings_defaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "section_checks.h"

namespace settings {
namespace {

using testing::expect_downlink_consistent;
using testing::expect_uplink_consistent;

// A record full of a byte pattern that no field's range admits, so a field the defaults miss shows up.
std::unique_ptr<settings_rec> garbage_record(unsigned char byte = 0x5A) {
    // make_unique value-initialises the record, and the memset then overwrites every byte, padding
    // included. Whole-record memcmp checks therefore compare the pattern in the padding as well.
    auto rec = std::make_unique<settings_rec>();
    std::memset(rec.get(), byte, sizeof(settings_rec));
    return rec;
}

TEST(SettingsDefaults, DownlinkDefaultsFillEveryFieldWithinRange) {
    auto rec = garbage_record();
    // Only the downlink routine runs, yet the whole record is checked.
    Set_DL_Default_Settings(*rec);
    expect_downlink_consistent(*rec);
}

TEST(SettingsDefaults, UplinkDefaultsFillEveryFieldWithinRange) {
    auto rec = garbage_record();
    Set_UL_Default_Settings(*rec);
    expect_uplink_consistent(*rec);
}

TEST(SettingsDefaults, DownlinkStartsWithTheCommonPilotAlone) {
    auto rec = garbage_record();
    Set_DL_Default_Settings(*rec);
    const dl_section_rec& dl = rec->downlink;
    // The active list holds row 0 alone: one multiple, slot 0 names row 0, and slot 1 and the last
    // slot hold -1.
    EXPECT_EQ(dl.total_multiples, 1);
    EXPECT_EQ(dl.channel_index[0], 0);
    EXPECT_EQ(dl.channel_index[1], -1);
    EXPECT_EQ(dl.channel_index[dl_row_count - 1], -1);
    EXPECT_EQ(dl.channel_type[0].state, state_on);
    // Group 0 is the only ON group; every later group must be OFF with multiples 1.
    for (int g = 1; g < dl_group_count; ++g) {
        EXPECT_EQ(dl.channel_type[g].state, state_off) << "group " << g;
        EXPECT_EQ(dl.channel_type[g].multiples, 1) << "group " << g;
    }
    for (int r = 0; r < dl_row_count; ++r) EXPECT_EQ(dl.channel[r].orth, 1) << "row " << r;
}

TEST(SettingsDefaults, UplinkCodesFollowTheDedicatedChannelAllocation) {
    auto rec = garbage_record();
    Set_UL_Default_Settings(*rec);
    const ul_section_rec& ul = rec->uplink;
    // Each row's expected rate, code number and I/Q branch, in row order.
    struct expected_row { int16_t rate, no, iq; };
    // DPCCH, HS-DPCCH, DPDCH1 to DPDCH6 (3GPP TS 25.213, 4.3.1.2).
    const expected_row rows[ul_row_count] = {{2, 0, 2},  {2, 33, 2}, {2, 64, 1}, {8, 1, 2},
                                             {8, 3, 1},  {8, 3, 2},  {8, 2, 1},  {8, 2, 2}};
    for (int r = 0; r < ul_row_count; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(ul.channel[r].rate, rows[r].rate);
        EXPECT_EQ(ul.channel[r].no, rows[r].no);
        EXPECT_EQ(ul.channel[r].iq, rows[r].iq);
        // Only row 0 starts ON; rows 1 to 7 are OFF.
        EXPECT_EQ(ul.channel[r].stat, r == 0 ? state_on : state_off);
    }
    EXPECT_EQ(ul.total_multiples, 1);
}

TEST(SettingsDefaults, GeneralDefaultsAreTheSameForBothLinks) {
    auto rec = garbage_record();
    // Both routines must run so that both general records are written; memcmp then requires them
    // to match byte for byte.
    Set_DL_Default_Settings(*rec);
    Set_UL_Default_Settings(*rec);
    const link_general_rec& dl = rec->general[link_downlink];
    const link_general_rec& ul = rec->general[link_uplink];
    EXPECT_EQ(dl.filter_type, 2) << "root raised cosine, the second entry of the filter list";
    EXPECT_EQ(std::memcmp(&dl, &ul, sizeof(link_general_rec)), 0);
    // 960,000 samples at 96,000,000 per second span 10 ms.
    EXPECT_EQ(rec->downlink.sample_rate, 96'000'000.0);
    EXPECT_EQ(rec->downlink.data_num, 960'000);
}

// Resetting one link must leave the other's general record and section byte for byte as they were.
TEST(SettingsDefaults, ResettingOneLinkLeavesTheOtherUntouched) {
    // Each case pairs a reset routine with the link index that must stay as filled.
    struct link_case { const char* name; void (*reset)(settings_rec&); int other; };
    const link_case cases[] = {{"downlink reset", Set_DL_Default_Settings, link_uplink},
                               {"uplink reset", Set_UL_Default_Settings, link_downlink}};
    for (const link_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both records get the same 0x3C fill, and before is never reset, so its bytes are the
        // expected bytes of the link that was not reset.
        auto rec = garbage_record(0x3C);
        auto before = garbage_record(0x3C);
        c.reset(*rec);
        EXPECT_EQ(std::memcmp(&rec->general[c.other], &before->general[c.other], sizeof(link_general_rec)), 0);
        // The section compared depends on which link was left alone: the uplink section after a
        // downlink reset, the downlink section after an uplink reset.
        if (c.other == link_uplink) {
            EXPECT_EQ(std::memcmp(&rec->uplink, &before->uplink, sizeof(ul_section_rec)), 0);
        } else {
            EXPECT_EQ(std::memcmp(&rec->downlink, &before->downlink, sizeof(dl_section_rec)), 0);
        }
    }
}

TEST(SettingsDefaults, ResettingAgainRestoresEditedFields) {
    auto rec = garbage_record();
    Set_DL_Default_Settings(*rec);
    Set_UL_Default_Settings(*rec);
    // The copy taken after the first pair of resets is the reference for the whole record.
    settings_rec fresh;
    std::memcpy(&fresh, rec.get(), sizeof(settings_rec));
    // One edit in the general record, the downlink rows, the downlink groups and the uplink rows;
    // each must be rewritten by the second reset for the final memcmp to pass.
    rec->general[link_downlink].marker1_st = 1234;
    rec->downlink.channel[30].power = -7.5;
    // Group 7 is switched ON with 128 multiples, away from its default of OFF and 1.
    rec->downlink.channel_type[7] = {state_on, 128};
    rec->uplink.channel[4].seed = 99;
    Set_DL_Default_Settings(*rec);
    Set_UL_Default_Settings(*rec);
    EXPECT_EQ(std::memcmp(rec.get(), &fresh, sizeof(settings_rec)), 0);
}

TEST(ChannelGroups, FindTheGroupOfEveryRow) {
    struct row_case { int row, dl_group, ul_group; };
    // Rows -1 and 153 belong to no group on either link. Row 8 and above have no uplink group,
    // while rows 2 and 7 share uplink group 2. On the downlink, row 8 is in group 5, rows 9 and 24
    // are in group 6, and rows 25 and 152 are in group 7.
    const row_case cases[] = {{-1, -1, -1}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2},   {7, 5, 2},    {8, 5, -1},
                              {9, 6, -1},   {24, 6, -1}, {25, 7, -1}, {152, 7, -1}, {153, -1, -1}};
    for (const row_case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        EXPECT_EQ(dl_group_of_row(c.row), c.dl_group);
        EXPECT_EQ(ul_group_of_row(c.row), c.ul_group);
    }
}

}  // namespace
}  // namespace settings
