// Every connection from the windows' controls to their handlers, in one place, one function per handler family.
// A control array's event carries its element index; handlers of single controls ignore it.
#include "forms/form1.h"
#include "forms/form2.h"

namespace app {

void Form1::connect_handlers()
{
    connect_output_commands();
    connect_channel_tables();
    // Closing the main window ends the program for now; the exit dialog takes over with start-up and exit.
    connect(Exit, &ui::command_button::Click, this, [this](int) { Unload(); });
}

void Form1::connect_output_commands()
{
    connect(Make_AWG_Command, &ui::command_button::Click, this, [this](int) { Make_AWG_Command_Click(); });
    connect(Make_Floating_Command, &ui::command_button::Click, this, [this](int) { Make_Floating_Command_Click(); });
}

void Form1::connect_channel_tables()
{
    for (ui::text_box* c : CH_POWER_DL) connect(c, &ui::text_box::LostFocus, this, &Form1::CH_POWER_DL_LostFocus);
    for (ui::text_box* c : CH_POWER_DL) connect(c, &ui::text_box::KeyPress, this, &Form1::CH_POWER_DL_KeyPress);
    for (ui::spin_button* c : CH_POWER_UD_DL) connect(c, &ui::spin_button::Change, this, &Form1::CH_POWER_UD_DL_Change);
    for (ui::text_box* c : CH_NO_DL)
        if (c) connect(c, &ui::text_box::LostFocus, this, &Form1::CH_NO_DL_LostFocus);
    for (ui::text_box* c : CH_NO_DL)
        if (c) connect(c, &ui::text_box::KeyPress, this, &Form1::CH_NO_DL_KeyPress);
    for (ui::spin_button* c : CH_NO_UD_DL)
        if (c) connect(c, &ui::spin_button::Change, this, &Form1::CH_NO_UD_DL_Change);
    for (ui::text_box* c : CH_TIMING_DL) connect(c, &ui::text_box::LostFocus, this, &Form1::CH_TIMING_DL_LostFocus);
    for (ui::text_box* c : CH_TIMING_DL) connect(c, &ui::text_box::KeyPress, this, &Form1::CH_TIMING_DL_KeyPress);
    for (ui::spin_button* c : CH_TIMING_UD_DL)
        if (c) connect(c, &ui::spin_button::Change, this, &Form1::CH_TIMING_UD_DL_Change);
    for (ui::text_box* c : CH_SEED_DL)
        if (c) connect(c, &ui::text_box::LostFocus, this, &Form1::CH_SEED_DL_LostFocus);
    for (ui::text_box* c : CH_SEED_DL)
        if (c) connect(c, &ui::text_box::KeyPress, this, &Form1::CH_SEED_DL_KeyPress);
    for (ui::spin_button* c : CH_SEED_UD_DL)
        if (c) connect(c, &ui::spin_button::Change, this, &Form1::CH_SEED_UD_DL_Change);
    for (ui::list_box* c : CH_RATE_DL)
        if (c) connect(c, &ui::list_box::Click, this, &Form1::CH_RATE_DL_Click);
    for (ui::list_box* c : CH_DATA_DL)
        if (c) connect(c, &ui::list_box::Click, this, &Form1::CH_DATA_DL_Click);
    for (ui::list_box* c : CH_MODU_HS_PDSCH)
        if (c) connect(c, &ui::list_box::Click, this, &Form1::CH_MODU_HS_PDSCH_Click);

    for (ui::text_box* c : CH_POWER_UL) connect(c, &ui::text_box::LostFocus, this, &Form1::CH_POWER_UL_LostFocus);
    for (ui::text_box* c : CH_POWER_UL) connect(c, &ui::text_box::KeyPress, this, &Form1::CH_POWER_UL_KeyPress);
    for (ui::spin_button* c : CH_POWER_UL_UD)
        if (c) connect(c, &ui::spin_button::Change, this, &Form1::CH_POWER_UL_UD_Change);
    for (ui::text_box* c : CH_SEED_UL)
        if (c) connect(c, &ui::text_box::LostFocus, this, &Form1::CH_SEED_UL_LostFocus);
    for (ui::text_box* c : CH_SEED_UL)
        if (c) connect(c, &ui::text_box::KeyPress, this, &Form1::CH_SEED_UL_KeyPress);
    for (ui::spin_button* c : CH_SEED_UL_UD)
        if (c) connect(c, &ui::spin_button::Change, this, &Form1::CH_SEED_UL_UD_Change);
    connect(CH_RATE_DPDCH[2], &ui::list_box::Click, this, &Form1::CH_RATE_DPDCH_Click);
    for (ui::list_box* c : CH_DATA_UL)
        if (c) connect(c, &ui::list_box::Click, this, &Form1::CH_DATA_UL_Click);

    for (ui::command_button* c : CH_STAT_DL) connect(c, &ui::command_button::Click, this, &Form1::CH_STAT_DL_Click);
    for (ui::command_button* c : CH_STAT_UL) connect(c, &ui::command_button::Click, this, &Form1::CH_STAT_UL_Click);
    for (ui::text_box* c : CH_MULTI_DL) connect(c, &ui::text_box::LostFocus, this, &Form1::CH_MULTI_DL_LostFocus);
    for (ui::text_box* c : CH_MULTI_DL) connect(c, &ui::text_box::KeyPress, this, &Form1::CH_MULTI_DL_KeyPress);
    for (ui::text_box* c : CH_MULTI_UL) connect(c, &ui::text_box::LostFocus, this, &Form1::CH_MULTI_UL_LostFocus);
    for (ui::text_box* c : CH_MULTI_UL) connect(c, &ui::text_box::KeyPress, this, &Form1::CH_MULTI_UL_KeyPress);
    for (ui::spin_button* c : UpDown1)
        if (c) connect(c, &ui::spin_button::Change, this, &Form1::UpDown1_Change);
    connect(VScroll1, &ui::scroll_bar::Change, this, &Form1::VScroll1_Change);
    for (int i = 0; i < Link_Selection_Option.size(); ++i)
        connect(Link_Selection_Option[i], &ui::option_button::Click, this, &Form1::Link_Selection_Option_Click);
}

void Form1::connect_papr_window(Form2& window)
{
    connect(window.PAPR_Command, &ui::command_button::Click, this, [this](int) { PAPR_Command_Click(); });
}

}  // namespace app
