// "Adjust Total Power" on each link's channel-table page.
#include "forms/form1.h"
#include "handlers/power_cells.h"
#include "logic/total_power.h"

namespace app {

// Element 0 adjusts the downlink, any other element the uplink. When no offset exists (no active channel, or a
// sum whose logarithm is not finite) nothing changes and nothing is shown. Only the power cells of the shifted
// rows (and on the uplink of DPDCH2 to DPDCH6) are written; nothing else of the rows changed.
void Form1::Adjust_Total_Power_Click(int index)
{
    if (index == 0) {
        dl_section_rec& downlink = state.settings_rec.downlink;
        for (int row : adjust_total_power(downlink)) {
            show_power(CH_POWER_DL[row], CH_POWER_UD_DL[row], downlink.channel[row].power);
        }
        return;
    }
    ul_section_rec& uplink = state.settings_rec.uplink;
    const std::vector<int> shifted = adjust_total_power(uplink);
    if (shifted.empty()) return;
    for (int row : shifted) show_power(CH_POWER_UL[row], CH_POWER_UL_UD[row], uplink.channel[row].power);
    constexpr int dpdch1 = settings::ul_channel_groups[settings::ul_type_dpdch - 1].first_row;
    for (int row = dpdch1 + 1; row < settings::ul_row_count; ++row) {
        show_power(CH_POWER_UL[row], nullptr, uplink.channel[row].power);
    }
}

}  // namespace app
