// The ordered active-row list of a link's channel table: channel_index holds the rows in use in ascending order
// at places 0 to total_multiples - 1 and -1 at every later place; each row's stat says whether it is in use.
// The changes below keep that order and never write outside the list, also when a hand-edited settings file
// has broken it (a total outside the list, rows outside the table, rows listed twice).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "settings_rec.h"

namespace app {

// What a change did to the list: the first place whose row may have moved, and the totals before and after
// (the total before is taken within 0 to the number of places).
struct list_change {
    int place;
    int old_total;
    int new_total;
};

// Switches rows first to first + count - 1 on (stat 2) and inserts those that are not listed yet at their
// place in row order. Rows outside the table are passed over; rows that would not fit are not added.
list_change add_dl_rows(dl_section_rec& downlink, int first, int count);
list_change add_ul_rows(ul_section_rec& uplink, int first, int count);

// Switches rows first to first + count - 1 off (stat 1) and takes them out of the list, closing the gap. The
// place is that of row first, or 0 when it is not listed.
list_change remove_dl_rows(dl_section_rec& downlink, int first, int count);
list_change remove_ul_rows(ul_section_rec& uplink, int first, int count);

// A committed row count: the text's decimal value rounded half to even and clamped to 1 .. largest; none when
// the text is not a number.
std::optional<int> committed_count(const std::string& text, int largest);

// The HS-DPCCH channelisation code by the number of DPDCH (3GPP TS 25.213, 4.3.1.2.1): code 33 on Q with the
// DPDCH group off, 64 on Q with one DPDCH, 1 on I with an even number and 32 on Q with an odd number above one.
struct code_and_branch {
    int16_t no;
    int16_t iq;  // 1 I, 2 Q
};
code_and_branch hs_dpcch_code(const channel_type_setting& dpdch_group);

// Whether DPDCH1's rate list is locked (at 960 ksps): the DPDCH group on with two or more DPDCH.
bool dpdch1_rate_locked(const channel_type_setting& dpdch_group);

// The DPDCH1 code number of the rate list position p (0 "15" .. 6 "960"): a quarter of the spreading factor,
// 64 >> p. Positions outside the list give none.
std::optional<int16_t> dpdch1_code_number(int position);

}  // namespace app
