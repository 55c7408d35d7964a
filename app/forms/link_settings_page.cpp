// Page 1 of each link's tab control, "Downlink Settings" / "Uplink Settings": the channel table, the channel
// status, the scrambling code and, on the downlink, the test models.
#include "forms/form1.h"
#include "forms/named.h"
#include "settings_rec.h"
#include "test_models.h"
#include "ui/twips.h"

namespace app {

namespace {
constexpr int table_line_twips = 360;  // one channel-table line
}

void Form1::build_link_settings_page(int link)
{
    QWidget* p = page[link][1];
    Channel_Parameters_Frame[link] = named(new ui::frame("Channel Parameters", p, link), "Channel_Parameters_Frame");
    Channel_Status_Frame[link] =
        named(new ui::frame("Channel Status and Multiple No.", p, link), "Channel_Status_Frame");
    Scrambling_Code_Frame[link] = named(new ui::frame("Scrambling Code No.", p, link), "Scrambling_Code_Frame");
    Adjust_Total_Power[link] = named(new ui::command_button("Adjust Total Power", p, link), "Adjust_Total_Power");
    ui::place(Channel_Parameters_Frame[link], 120, 120, 9720, 5160);
    ui::place(Channel_Status_Frame[link], 120, 5400, 4800, 4080);
    ui::place(Scrambling_Code_Frame[link], 5040, 5400, 4680, 2520);
    ui::place(Adjust_Total_Power[link], 5040, 8040, 2400, 495);
    build_channel_status(link);
    if (link == settings::link_uplink) build_ul_channel_table();
    build_scrambling_code_frame(link);
    if (link != settings::link_downlink) return;

    // The downlink table scrolls: the panel of all 153 lines moves inside a fixed window.
    Picture1[0] = named(new ui::picture_box(Channel_Parameters_Frame[link], 0), "Picture1");
    ui::place(Picture1[0], 120, 840, 9120, 4200);
    Picture1[1] = named(new ui::picture_box(Picture1[0], 1), "Picture1");
    ui::place(Picture1[1], 0, 0, 9120, table_line_twips * settings::dl_row_count);
    VScroll1 = named(new ui::scroll_bar(Channel_Parameters_Frame[link]), "VScroll1");
    ui::place(VScroll1, 9240, 840, 255, 4200);

    Frame4 = named(new ui::frame("Test Model", p), "Frame4");
    ui::place(Frame4, 9960, 120, 3480, 1560);
    TestModel = named(new ui::list_box(Frame4), "TestModel");
    for (const char* name : settings::test_model_names) TestModel->AddItem(name);
    ui::place(TestModel, 120, 360, 3240, 330);
    SetTestModel = named(new ui::command_button("Set Test Model", Frame4), "SetTestModel");
    ui::place(SetTestModel, 120, 840, 1800, 495);
    build_dl_channel_table();
}

}  // namespace app
