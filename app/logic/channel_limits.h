// The limits of the channel-table cells: the largest code number of each rate code, the largest seed of each PN
// pattern, and the code-number bound of a downlink row. Look-ups of codes that have no entry (only a
// hand-edited settings file can hold one) give no value instead of reading outside a table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "settings_rec.h"

namespace app {

// Index k belongs to rate code k + 1: the spreading factor 512 / 2^k minus 1 (511 down to 3).
using code_number_table = std::array<int16_t, 8>;
// Index k belongs to data code k + 1 (PN9, PN15, PN19, PN20, PN23): 2^n - 1 for PN order n.
using seed_table = std::array<int32_t, 5>;

void fill_limit_tables(code_number_table& max_code_number_table, seed_table& max_seed_table);

// The table entry of rate code 1 to 8; none for any other code.
std::optional<int> max_code_number(const code_number_table& table, int rate_code);
// The spreading factor of rate code 1 to 8 (the table entry + 1); none for any other code.
std::optional<int> spreading_factor(const code_number_table& table, int rate_code);
// The table entry of data code 1 to 5; none for ALL0, ALL1 and any other code.
std::optional<int32_t> max_seed(const seed_table& table, int data_code);

// The fixed symbol rate (ksps) that the rate cell of a downlink row shows when the row has no rate list:
// 15 on rows 0, 1, 2 and 4, 30 on the HS-SCCH rows 5 to 8, 240 on the HS-PDSCH rows 9 to 24; none otherwise.
std::optional<int> fixed_rate_ksps(int row);

// The largest code number that a downlink row's code cell accepts: from the stored rate code on the SCCPCH
// (row 3) and the DPCH rows (25 to 152), 3840 / fixed rate - 1 on rows 4 to 24. None when the stored rate code
// has no entry or the row has no code-number cell.
std::optional<int> dl_code_number_max(const code_number_table& table, int row, int rate_code);

// Whether a data code is a PN pattern whose seed is shown (1 to 5).
constexpr bool is_pn_pattern(int data_code)
{
    return data_code >= 1 && data_code <= 5;
}

// Brings every row of a section within the bounds that its cells' editors keep, as a whole-table refresh shows
// it: a code number outside 0 .. the row's largest (by its stored rate, or by the fixed rate of rows 4 to 24)
// goes to the nearest bound, and so does a seed outside 1 .. its PN pattern's largest seed, on every row with a
// seed cell (downlink rows 2, 3 and 5 to 152, uplink rows 2 to 7). Rows in use or not are treated alike. A rate
// or data code without a table entry bounds nothing, and every other field is left as stored.
void clamp_dl_rows(dl_section_rec& downlink, const code_number_table& codes, const seed_table& seeds);
void clamp_ul_rows(ul_section_rec& uplink, const seed_table& seeds);

}  // namespace app
