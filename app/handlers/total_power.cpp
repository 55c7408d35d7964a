// "Adjust Total Power" on each link's channel-table page.
#include "forms/form1.h"
#include "logic/total_power.h"

namespace app {

// Element 0 adjusts the downlink, any other element the uplink. When no offset exists (no active channel, or a
// sum whose logarithm is not finite) nothing changes and nothing is redrawn.
void Form1::Adjust_Total_Power_Click(int index)
{
    const int link = index == 0 ? settings::link_downlink : settings::link_uplink;
    const bool changed = link == settings::link_downlink ? adjust_total_power(state.settings_rec.downlink)
                                                         : adjust_total_power(state.settings_rec.uplink);
    if (changed) Display_All_Rows(link);
}

}  // namespace app
