// Page 2 of each link's tab control, "Common System Settings": the instrument's network setting and the output
// save mode.
#include "forms/form1.h"
#include "forms/named.h"
#include "ui/twips.h"

namespace app {

void Form1::build_system_settings_page(int link)
{
    QWidget* p = page[link][2];
    Network_Setting_Frame[link] = named(new ui::frame("Q4920 Network Setting", p, link), "Network_Setting_Frame");
    Output_Save_Mode_Frame[link] = named(new ui::frame("Output Save Mode", p, link), "Output_Save_Mode_Frame");
    ui::place(Network_Setting_Frame[link], 240, 240, 7680, 3840);
    ui::place(Output_Save_Mode_Frame[link], 240, 4320, 7680, 1440);
}

}  // namespace app
