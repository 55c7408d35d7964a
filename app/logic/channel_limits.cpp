// The limits of the channel-table cells.
#include "logic/channel_limits.h"

#include <algorithm>

namespace app {

namespace {
// Index k holds the PN order of data code k + 1, so the seed limits run from 511 to 8,388,607.
constexpr std::array<int, 5> pn_orders{9, 15, 19, 20, 23};
constexpr int chip_rate_ksps = 3840;

bool has_dl_seed_cell(int row)
{
    return row == 2 || row == 3 || (row >= 5 && row < settings::dl_row_count);
}

void clamp_seed(int32_t& seed, int data_code, const seed_table& seeds)
{
    // Only data codes with a table entry set a bound; any other code leaves the seed as stored,
    // and a seed of 0 becomes 1.
    if (const std::optional<int32_t> max = max_seed(seeds, data_code)) seed = std::clamp<int32_t>(seed, 1, *max);
}

}  // namespace

void fill_limit_tables(code_number_table& max_code_number_table, seed_table& max_seed_table)
{
    for (std::size_t k = 0; k < max_code_number_table.size(); ++k) {
        // k = 0 gives 511 and k = 7 gives 3.
        max_code_number_table[k] = static_cast<int16_t>((512 >> k) - 1);
    }
    for (std::size_t k = 0; k < max_seed_table.size(); ++k) {
        // The shift is done in long; the largest, 2^23 - 1 = 8,388,607, fits int32_t.
        max_seed_table[k] = static_cast<int32_t>((1L << pn_orders[k]) - 1);
    }
}

std::optional<int> max_code_number(const code_number_table& table, int rate_code)
{
    if (rate_code < 1 || rate_code > static_cast<int>(table.size())) return std::nullopt;
    return table[static_cast<std::size_t>(rate_code - 1)];
}

std::optional<int> spreading_factor(const code_number_table& table, int rate_code)
{
    const std::optional<int> max = max_code_number(table, rate_code);
    if (!max) return std::nullopt;
    return *max + 1;
}

std::optional<int32_t> max_seed(const seed_table& table, int data_code)
{
    if (data_code < 1 || data_code > static_cast<int>(table.size())) return std::nullopt;
    return table[static_cast<std::size_t>(data_code - 1)];
}

std::optional<int> fixed_rate_ksps(int row)
{
    if (row == 0 || row == 1 || row == 2 || row == 4) return 15;
    if (row >= 5 && row <= 8) return 30;
    if (row >= 9 && row <= 24) return 240;
    return std::nullopt;
}

std::optional<int> dl_code_number_max(const code_number_table& table, int row, int rate_code)
{
    if (row == 3 || (row >= 25 && row <= 152)) return max_code_number(table, rate_code);
    // Rows 4 to 24 always have a fixed rate, so the dereference has a value: row 4 gives 3840 / 15
    // - 1 = 255, row 5 gives 127 and row 9 gives 15.
    if (row >= 4 && row <= 24) return chip_rate_ksps / *fixed_rate_ksps(row) - 1;
    return std::nullopt;
}

void clamp_dl_rows(dl_section_rec& downlink, const code_number_table& codes, const seed_table& seeds)
{
    for (int row = 0; row < settings::dl_row_count; ++row) {
        dl_channel_setting& r = downlink.channel[row];
        // Rows without a code cell, or with a rate code outside 1 to 8, bound nothing.
        if (const std::optional<int> max = dl_code_number_max(codes, row, r.rate)) {
            r.no = static_cast<int16_t>(std::clamp<int>(r.no, 0, *max));
        }
        if (has_dl_seed_cell(row)) clamp_seed(r.seed, r.data, seeds);
    }
}

void clamp_ul_rows(ul_section_rec& uplink, const seed_table& seeds)
{
    // Rows 0 and 1 are skipped, since they have no seed cell.
    for (int row = 2; row < settings::ul_row_count; ++row)
        clamp_seed(uplink.channel[row].seed, uplink.channel[row].data, seeds);
}

}  // namespace app
