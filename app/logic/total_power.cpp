// "Adjust Total Power".
#include "logic/total_power.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "result_messages.h"

namespace app {

namespace {

// The rows at places 0 .. total_multiples - 1 of the active-row list that lie in the table.
template <class Section, class Visit>
void for_each_active_row(Section& section, Visit visit)
{
    // The row count comes from the section's own array, so one template serves both links.
    const int rows = static_cast<int>(std::size(section.channel));
    const int places = std::clamp<int>(section.total_multiples, 0, rows);
    for (int place = 0; place < places; ++place) {
        const int row = section.channel_index[place];
        if (row >= 0 && row < rows) visit(row, section.channel[row]);
    }
}

template <class Section>
std::vector<int> shift_active_powers(Section& section)
{
    double sum = 0.0;
    // Each power in dB becomes linear as 10^(dB / 10). Example: two rows at 0 dB sum to 2, and the
    // offset is 10 × Log10(0.5) ≈ −3.01 dB, which leaves each row at about −3.01 dB.
    for_each_active_row(section, [&](int, const auto& row) { sum += std::pow(10.0, row.power / 10.0); });
    const std::optional<double> offset = total_power_offset_db(sum);
    std::vector<int> shifted;
    // Without an offset, no power changes and the returned list is empty.
    if (!offset) return shifted;
    // The second pass walks the same places as the first, so the rows that are shifted are exactly
    // the rows that were summed.
    for_each_active_row(section, [&](int r, auto& row) {
        row.power += *offset;
        shifted.push_back(r);
    });
    return shifted;
}

}  // namespace

std::optional<double> total_power_offset_db(double linear_sum)
{
    // An exact zero is refused before the logarithm, since 1 / 0 would be infinite.
    if (linear_sum == 0.0) return std::nullopt;
    const double offset = 10.0 * settings::Log10(1.0 / linear_sum);
    // Any other sum whose offset comes out non-finite also gives nothing.
    if (!std::isfinite(offset)) return std::nullopt;
    return offset;
}

std::vector<int> adjust_total_power(dl_section_rec& downlink)
{
    return shift_active_powers(downlink);
}

std::vector<int> adjust_total_power(ul_section_rec& uplink)
{
    std::vector<int> shifted = shift_active_powers(uplink);
    // The DPDCH powers are copied only when the shift took place; otherwise nothing changes.
    if (shifted.empty()) return shifted;
    // The first row of the DPDCH group. The group table is indexed by type code minus one.
    constexpr int dpdch1 = settings::ul_channel_groups[settings::ul_type_dpdch - 1].first_row;
    // Every row after DPDCH1, up to the end of the uplink table, takes its power whether it is on
    // or off.
    for (int row = dpdch1 + 1; row < settings::ul_row_count; ++row) {
        uplink.channel[row].power = uplink.channel[dpdch1].power;
    }
    return shifted;
}

}  // namespace app
