// "Adjust Total Power": shifts the powers of a link's active channels by one offset so that their linear powers
// add up to 1 (0 dB) while their differences stay.
#pragma once

#include <optional>
#include <vector>

#include "settings_rec.h"

namespace app {

// The offset in dB that brings a linear power sum to 1: 10 x Log10(1 / sum). Nothing when the sum is 0 (no
// active channel, or powers so low that they underflow) or when the logarithm is not finite; a sum that is
// infinite or not a number goes through the guard of Log10, which asks the user.
std::optional<double> total_power_offset_db(double linear_sum);

// Adds the offset to the power of every row in the active-row list, unrounded and unclamped (a power may end
// below the editors' -60 dB). On the uplink, DPDCH2 to DPDCH6 then take DPDCH1's power whatever their state.
// Listed rows outside the table are passed over. Returns the rows of the active-row list that were shifted, in
// list order; none, and nothing changed, when no offset exists.
std::vector<int> adjust_total_power(dl_section_rec& downlink);
std::vector<int> adjust_total_power(ul_section_rec& uplink);

}  // namespace app
