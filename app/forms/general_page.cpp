// Page 0 of each link's tab control, "General Settings for ...": setup, filter, frequency offset and markers.
#include "forms/form1.h"
#include "forms/named.h"
#include "ui/twips.h"

namespace app {

void Form1::build_general_page(int link)
{
    QWidget* p = page[link][0];
    Setup_Frame[link] = named(new ui::frame("Setup", p, link), "Setup_Frame");
    TX_Filter_Frame[link] = named(new ui::frame("TX Filter", p, link), "TX_Filter_Frame");
    Frequency_Offset_Frame[link] = named(new ui::frame("Frequency Offset", p, link), "Frequency_Offset_Frame");
    Marker_Setup_Frame[link] = named(new ui::frame("Marker Setup (AWG file)", p, link), "Marker_Setup_Frame");
    ui::place(Setup_Frame[link], 240, 240, 5640, 1080);
    ui::place(TX_Filter_Frame[link], 240, 1440, 5640, 2760);
    ui::place(Frequency_Offset_Frame[link], 240, 4320, 5640, 2520);
    ui::place(Marker_Setup_Frame[link], 6120, 240, 6720, 4200);
}

}  // namespace app
