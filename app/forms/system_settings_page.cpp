// Page 2 of each link's tab control, "Common System Settings": the instrument's network setting (addressing by IP
// address or host name, the four octet boxes, the host name box, "Apply" and what the look-ups found) and the
// output save mode. Both pages carry the same controls; the handlers keep them in step.
#include "forms/form1.h"
#include "forms/named.h"
#include "ui/twips.h"

namespace app {

// Runs once per link and fills the [link] slots of each array. Each link gets its own option
// groups, chosen by the link number.
void Form1::build_system_settings_page(int link)
{
    QWidget* p = page[link][2];
    Network_Setting_Frame[link] = named(new ui::frame("Q4920 Network Setting", p, link), "Network_Setting_Frame");
    Output_Save_Mode_Frame[link] = named(new ui::frame("Output Save Mode", p, link), "Output_Save_Mode_Frame");
    ui::place(Network_Setting_Frame[link], 240, 240, 7680, 3840);
    ui::place(Output_Save_Mode_Frame[link], 240, 4320, 7680, 1440);

    ui::frame* net = Network_Setting_Frame[link];
    ui::option_group& addressing = link == 0 ? IP_address_DL : IP_address_UL;
    const char* addressing_name = link == 0 ? "IP_address_DL" : "IP_address_UL";
    // Both options share one object name. "IP Address" at 420 shares a line with the octet boxes
    // at 390, and "Host Name" at 1620 with the host box at 1590.
    ui::place(named(addressing.add("IP Address", net), addressing_name), 240, 420, 1800, 300);
    ui::place(named(addressing.add("Host Name", net), addressing_name), 240, 1620, 1800, 300);
    // IP Address starts chosen, which matches the host name box being disabled further down.
    addressing[0]->setChecked(true);

    // Pointers to the four octet arrays let one loop store octet k into this link's slot.
    const std::array<std::array<ui::text_box*, link_count>*, 4> octets = {&IP_ADDRESS1, &IP_ADDRESS2, &IP_ADDRESS3,
                                                                          &IP_ADDRESS4};
    const char* octet_names[4] = {"IP_ADDRESS1", "IP_ADDRESS2", "IP_ADDRESS3", "IP_ADDRESS4"};
    for (int k = 0; k < 4; ++k) {
        ui::text_box* box = named(new ui::text_box(net, link), octet_names[k]);
        box->set_MaxLength(3);
        box->set_Text("0");
        box->setAlignment(Qt::AlignRight);
        // Octet boxes are 600 wide at lefts 2160, 3000, 3840 and 4680.
        ui::place(box, 2160 + 840 * k, 390, 600, 330);
        (*octets[k])[link] = box;
        // A dot follows only the first three octets, at 2790 + 840k: for k = 0, at 2790, inside
        // the 240-twip gap between 2760 and 3000.
        if (k < 3) ui::place(new ui::label(".", net), 2790 + 840 * k, 420, 180, 300);
    }
    // Starts empty. This is where the result of a host-name look-up is shown.
    host_name_info[link] = named(new ui::label("", net, link), "host_name_info");
    ui::place(host_name_info[link], 2160, 900, 5280, 300);

    Q4920_Host_Name[link] = named(new ui::text_box(net, link), "Q4920_Host_Name");
    Q4920_Host_Name[link]->set_Enabled(false);
    ui::place(Q4920_Host_Name[link], 2160, 1590, 3240, 330);
    // Starts empty too, for the address that a look-up finds.
    ip_address_info[link] = named(new ui::label("", net, link), "ip_address_info");
    ui::place(ip_address_info[link], 2160, 2100, 5280, 300);

    Apply_NetConfig[link] = named(new ui::command_button("Apply", net, link), "Apply_NetConfig");
    ui::place(Apply_NetConfig[link], 5880, 3060, 1560, 495);

    ui::frame* save = Output_Save_Mode_Frame[link];
    ui::option_group& save_mode = link == 0 ? SaveMode_dl_Option : SaveMode_ul_Option;
    const char* save_mode_name = link == 0 ? "SaveMode_dl_Option" : "SaveMode_ul_Option";
    ui::place(named(save_mode.add("Save on This Computer", save), save_mode_name), 240, 420, 7200, 300);
    ui::place(named(save_mode.add("Save on Waveform file Folder in Q4920 SG Option", save), save_mode_name), 240, 840,
              7200, 300);
    // The first save mode, this computer, starts selected.
    save_mode[0]->setChecked(true);
}

}  // namespace app
