// The link choice: the chosen link's pages are shown and it becomes the link edited and the link saved as shown.
#include "forms/form1.h"

namespace app {

void Form1::Link_Selection_Option_Click(int index)
{
    if (index == settings::link_downlink) {
        Uplink_Tab->set_Visible(false);
        Downlink_Tab->set_Visible(true);
        state.current_link = settings::link_downlink;
    } else {
        Uplink_Tab->set_Visible(true);
        Downlink_Tab->set_Visible(false);
        state.current_link = settings::link_uplink;
    }
    state.active_link = state.current_link;
    Display_Sample_Info();
}

}  // namespace app
