// Every connection from the windows' controls to their handlers, in one place, one function per handler family.
// A control array's event carries its element index; handlers of single controls ignore it.
#include "forms/form1.h"
#include "forms/form2.h"
#include "forms/form3.h"
#include "forms/frm_login.h"

namespace app {

// Connects the controls of Form1 and of three other windows (Form2, Form3, frmLogin) to Form1's
// handler methods, always with Form1 as the receiver. Each call has the form connect(sender,
// signal, this, handler). connect_handlers runs ten group functions that cover only Form1's own
// controls. The three functions that take a window reference (connect_exit_dialog,
// connect_papr_window, connect_login_dialog) are not called from here, so whoever creates those
// windows must call them, or those buttons reach no handler. Where a handler's parameters differ
// from the signal's, a lambda adapts the call. Otherwise the member function pointer is passed
// directly, and its signature must then match the signal.
void Form1::connect_handlers()
{
    connect_output_commands();
    connect_startup_exit();
    connect_settings_commands();
    connect_general_settings();
    connect_markers();
    connect_scrambling_codes();
    connect_total_power();
    connect_channel_tables();
    connect_network_settings();
    connect_tester_mode();
}

void Form1::connect_output_commands()
{
    // The Click signal passes an int, but these handlers take no arguments, so the lambda's job is
    // only to drop that parameter.
    connect(Make_AWG_Command, &ui::command_button::Click, this, [this](int) { Make_AWG_Command_Click(); });
    connect(Make_Floating_Command, &ui::command_button::Click, this, [this](int) { Make_Floating_Command_Click(); });
}

void Form1::connect_startup_exit()
{
    connect(Exit, &ui::command_button::Click, this, [this](int) { Exit_Click(); });
    // QueryUnload passes its bool by reference, so any value Form_QueryUnload writes into cancel
    // is seen by the code that raised the event.
    connect(this, &ui::form::QueryUnload, this, [this](bool& cancel) { Form_QueryUnload(cancel); });
    // Unlike the button clicks, the tab controls' int argument is kept and forwarded, under the
    // name previous.
    connect(Downlink_Tab, &ui::tab_control::Click, this, [this](int previous) { Downlink_Tab_Click(previous); });
    connect(Uplink_Tab, &ui::tab_control::Click, this, [this](int previous) { Uplink_Tab_Click(previous); });
}

// A separate Form3 instance is wired here, so this must be called for each such window after it is
// built. Every element of its Exit_Program array goes to the one Form1 handler, and that handler
// tells the buttons apart by the index the event carries.
void Form1::connect_exit_dialog(Form3& window)
{
    for (ui::command_button* button : window.Exit_Program) {
        connect(button, &ui::command_button::Click, this, [this](int index) { Exit_Program_Click(index); });
    }
}

void Form1::connect_settings_commands()
{
    connect(Load_Settings_Command, &ui::command_button::Click, this, [this](int) { Load_Settings_Command_Click(); });
    connect(Save_Settings_Command, &ui::command_button::Click, this, [this](int) { Save_Settings_Command_Click(); });
    connect(Default_Setting_Command, &ui::command_button::Click, this,
            [this](int) { Default_Setting_Command_Click(); });
    connect(SetTestModel, &ui::command_button::Click, this, [this](int) { SetTestModel_Click(); });
}

void Form1::connect_general_settings()
{
    // Each array is indexed from 0 to link_count - 1, so every array in this loop must hold at
    // least link_count elements. The lambdas forward the event's own index i and never the loop
    // variable link.
    for (int link = 0; link < link_count; ++link) {
        connect(Signal_Length_Combo[link], &ui::list_box::Click, this, [this](int i) { Signal_Length_Combo_Click(i); });
        connect(Filter_Type_Combo[link], &ui::list_box::Click, this, [this](int i) { Filter_Type_Combo_Click(i); });
        connect(IQ_Inverse_Combo[link], &ui::list_box::Click, this, [this](int i) { IQ_Inverse_Combo_Click(i); });
        // Each text box gets two connections, LostFocus and KeyPress, and KeyPress also forwards
        // the key code. The spin button beside it uses Change instead.
        connect(Filter_Length_Text[link], &ui::text_box::LostFocus, this,
                [this](int i) { Filter_Length_Text_LostFocus(i); });
        connect(Filter_Length_Text[link], &ui::text_box::KeyPress, this,
                [this](int i, int key) { Filter_Length_Text_KeyPress(i, key); });
        connect(Filter_Length_UpDown[link], &ui::spin_button::Change, this,
                [this](int i) { Filter_Length_UpDown_Change(i); });
        connect(Over_Sample_Text[link], &ui::text_box::LostFocus, this,
                [this](int i) { Over_Sample_Text_LostFocus(i); });
        connect(Over_Sample_Text[link], &ui::text_box::KeyPress, this,
                [this](int i, int key) { Over_Sample_Text_KeyPress(i, key); });
        connect(Oversample_UpDown[link], &ui::spin_button::Change, this,
                [this](int i) { Oversample_UpDown_Change(i); });
        connect(Frequency_Error_Text[link], &ui::text_box::LostFocus, this,
                [this](int i) { Frequency_Error_Text_LostFocus(i); });
        connect(Frequency_Error_Text[link], &ui::text_box::KeyPress, this,
                [this](int i, int key) { Frequency_Error_Text_KeyPress(i, key); });
        connect(Frequency_Error_UpDown[link], &ui::spin_button::Change, this,
                [this](int i) { Frequency_Error_UpDown_Change(i); });
        connect(IF_Conversion_Text[link], &ui::text_box::LostFocus, this,
                [this](int i) { IF_Conversion_Text_LostFocus(i); });
        connect(IF_Conversion_Text[link], &ui::text_box::KeyPress, this,
                [this](int i, int key) { IF_Conversion_Text_KeyPress(i, key); });
        connect(IF_Conversion_UpDown[link], &ui::spin_button::Change, this,
                [this](int i) { IF_Conversion_UpDown_Change(i); });
    }
    // The bound comes from DL_Freq_Ofs_Option alone, yet UL_Freq_Ofs_Option is indexed with the
    // same values, so the UL array must be at least as long as the DL array.
    for (int option = 0; option < DL_Freq_Ofs_Option.size(); ++option) {
        connect(DL_Freq_Ofs_Option[option], &ui::option_button::Click, this,
                [this](int i) { DL_Freq_Ofs_Option_Click(i); });
        connect(UL_Freq_Ofs_Option[option], &ui::option_button::Click, this,
                [this](int i) { UL_Freq_Ofs_Option_Click(i); });
    }
}

void Form1::connect_markers()
{
    // As in connect_general_settings, every marker array must have at least link_count elements,
    // and each handler gets the element index from the event.
    for (int link = 0; link < link_count; ++link) {
        connect(Marker1_Combo[link], &ui::list_box::Click, this, [this](int i) { Marker1_Combo_Click(i); });
        connect(Marker2_Combo[link], &ui::list_box::Click, this, [this](int i) { Marker2_Combo_Click(i); });
        connect(Marker1_Start_Text[link], &ui::text_box::LostFocus, this,
                [this](int i) { Marker1_Start_Text_LostFocus(i); });
        connect(Marker1_High_Text[link], &ui::text_box::LostFocus, this,
                [this](int i) { Marker1_High_Text_LostFocus(i); });
        connect(Marker2_Start_Text[link], &ui::text_box::LostFocus, this,
                [this](int i) { Marker2_Start_Text_LostFocus(i); });
        connect(Marker2_High_Text[link], &ui::text_box::LostFocus, this,
                [this](int i) { Marker2_High_Text_LostFocus(i); });
        // The KeyPress connections come after all four LostFocus connections. Each one passes both
        // the element index and the key code.
        connect(Marker1_Start_Text[link], &ui::text_box::KeyPress, this,
                [this](int i, int key) { Marker1_Start_Text_KeyPress(i, key); });
        connect(Marker1_High_Text[link], &ui::text_box::KeyPress, this,
                [this](int i, int key) { Marker1_High_Text_KeyPress(i, key); });
        connect(Marker2_Start_Text[link], &ui::text_box::KeyPress, this,
                [this](int i, int key) { Marker2_Start_Text_KeyPress(i, key); });
        connect(Marker2_High_Text[link], &ui::text_box::KeyPress, this,
                [this](int i, int key) { Marker2_High_Text_KeyPress(i, key); });
        connect(Marker1_Start_UpDown[link], &ui::spin_button::Change, this,
                [this](int i) { Marker1_Start_UpDown_Change(i); });
        connect(Marker1_High_UpDown[link], &ui::spin_button::Change, this,
                [this](int i) { Marker1_High_UpDown_Change(i); });
        connect(Marker2_Start_UpDown[link], &ui::spin_button::Change, this,
                [this](int i) { Marker2_Start_UpDown_Change(i); });
        connect(Marker2_High_UpDown[link], &ui::spin_button::Change, this,
                [this](int i) { Marker2_High_UpDown_Change(i); });
        // SetSeqMakerAuto is a button array, so its Click index is forwarded to the handler rather
        // than dropped.
        connect(SetSeqMakerAuto[link], &ui::command_button::Click, this, [this](int i) { SetSeqMakerAuto_Click(i); });
    }
}

void Form1::connect_scrambling_codes()
{
    // These DEC and HEX boxes are single controls. Their lambdas drop the event's index, but the
    // KeyPress lambdas keep the key code.
    connect(DL_Scrambling_Code_DEC_Text, &ui::text_box::LostFocus, this,
            [this](int) { DL_Scrambling_Code_DEC_Text_LostFocus(); });
    connect(DL_Scrambling_Code_DEC_Text, &ui::text_box::KeyPress, this,
            [this](int, int key) { DL_Scrambling_Code_DEC_Text_KeyPress(key); });
    connect(DL_Scrambling_Code_HEX_Text, &ui::text_box::LostFocus, this,
            [this](int) { DL_Scrambling_Code_HEX_Text_LostFocus(); });
    connect(DL_Scrambling_Code_HEX_Text, &ui::text_box::KeyPress, this,
            [this](int, int key) { DL_Scrambling_Code_HEX_Text_KeyPress(key); });
    // These range loops connect every element with no null check, unlike several of the
    // channel-table loops below.
    for (ui::text_box* box : DL_Scrambling_Code_DEC16_Text) {
        connect(box, &ui::text_box::LostFocus, this, [this](int i) { DL_Scrambling_Code_DEC16_Text_LostFocus(i); });
        connect(box, &ui::text_box::KeyPress, this,
                [this](int i, int key) { DL_Scrambling_Code_DEC16_Text_KeyPress(i, key); });
    }
    for (ui::spin_button* spin : DL_Scrambling_Code_UpDown) {
        connect(spin, &ui::spin_button::Change, this, [this](int i) { DL_Scrambling_Code_UpDown_Change(i); });
    }
    // SC_UL boxes get the same LostFocus and KeyPress pair, and both forward the element index.
    for (ui::text_box* box : SC_UL) {
        connect(box, &ui::text_box::LostFocus, this, [this](int i) { SC_UL_LostFocus(i); });
        connect(box, &ui::text_box::KeyPress, this, [this](int i, int key) { SC_UL_KeyPress(i, key); });
    }
    for (ui::spin_button* spin : UL_Scrambling_Code_UpDown) {
        connect(spin, &ui::spin_button::Change, this, [this](int i) { UL_Scrambling_Code_UpDown_Change(i); });
    }
}

void Form1::connect_total_power()
{
    // Every Adjust_Total_Power button shares one handler, which tells them apart by index i.
    for (ui::command_button* button : Adjust_Total_Power) {
        connect(button, &ui::command_button::Click, this, [this](int i) { Adjust_Total_Power_Click(i); });
    }
}

void Form1::connect_channel_tables()
{
    // Member pointers are passed here instead of lambdas. So, for example, CH_POWER_DL_KeyPress
    // must take (int index, int key) exactly as text_box::KeyPress supplies them. Loops guarded by
    // if (c) skip null slots, and the unguarded loops connect every slot.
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

    // The uplink tables follow the same pattern, with null checks only on the seed and spin-button
    // arrays.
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
    // Only element 2 of CH_RATE_DPDCH is connected. Clicks on its other elements reach no handler
    // from this file.
    connect(CH_RATE_DPDCH[2], &ui::list_box::Click, this, &Form1::CH_RATE_DPDCH_Click);
    for (ui::list_box* c : CH_DATA_UL)
        if (c) connect(c, &ui::list_box::Click, this, &Form1::CH_DATA_UL_Click);

    // The status buttons and multi-value boxes are connected with no null checks.
    for (ui::command_button* c : CH_STAT_DL) connect(c, &ui::command_button::Click, this, &Form1::CH_STAT_DL_Click);
    for (ui::command_button* c : CH_STAT_UL) connect(c, &ui::command_button::Click, this, &Form1::CH_STAT_UL_Click);
    for (ui::text_box* c : CH_MULTI_DL) connect(c, &ui::text_box::LostFocus, this, &Form1::CH_MULTI_DL_LostFocus);
    for (ui::text_box* c : CH_MULTI_DL) connect(c, &ui::text_box::KeyPress, this, &Form1::CH_MULTI_DL_KeyPress);
    for (ui::text_box* c : CH_MULTI_UL) connect(c, &ui::text_box::LostFocus, this, &Form1::CH_MULTI_UL_LostFocus);
    for (ui::text_box* c : CH_MULTI_UL) connect(c, &ui::text_box::KeyPress, this, &Form1::CH_MULTI_UL_KeyPress);
    // UpDown1 slots may be null and are skipped.
    for (ui::spin_button* c : UpDown1)
        if (c) connect(c, &ui::spin_button::Change, this, &Form1::UpDown1_Change);
    // VScroll1 is a single scroll bar. VScroll1_Change must accept whatever parameters
    // scroll_bar::Change supplies.
    connect(VScroll1, &ui::scroll_bar::Change, this, &Form1::VScroll1_Change);
    // The loop bound is taken from Link_Selection_Option.size(), so this loop covers every element
    // that array holds.
    for (int i = 0; i < Link_Selection_Option.size(); ++i)
        connect(Link_Selection_Option[i], &ui::option_button::Click, this, &Form1::Link_Selection_Option_Click);
}

// PAPR_Command lives on Form2, but its click is handled by Form1. This must be called once the
// Form2 window exists.
void Form1::connect_papr_window(Form2& window)
{
    connect(window.PAPR_Command, &ui::command_button::Click, this, [this](int) { PAPR_Command_Click(); });
}

void Form1::connect_network_settings()
{
    // Each link has its own set of IP_ADDRESS1 to IP_ADDRESS4 boxes, and each box is connected for
    // both KeyDown and LostFocus. The host name box uses the text box's Change signal, unlike the
    // other text boxes in this file.
    for (int link = 0; link < link_count; ++link) {
        connect(IP_ADDRESS1[link], &ui::text_box::KeyDown, this, &Form1::IP_ADDRESS1_KeyDown);
        connect(IP_ADDRESS2[link], &ui::text_box::KeyDown, this, &Form1::IP_ADDRESS2_KeyDown);
        connect(IP_ADDRESS3[link], &ui::text_box::KeyDown, this, &Form1::IP_ADDRESS3_KeyDown);
        connect(IP_ADDRESS4[link], &ui::text_box::KeyDown, this, &Form1::IP_ADDRESS4_KeyDown);
        connect(IP_ADDRESS1[link], &ui::text_box::LostFocus, this, &Form1::IP_ADDRESS1_LostFocus);
        connect(IP_ADDRESS2[link], &ui::text_box::LostFocus, this, &Form1::IP_ADDRESS2_LostFocus);
        connect(IP_ADDRESS3[link], &ui::text_box::LostFocus, this, &Form1::IP_ADDRESS3_LostFocus);
        connect(IP_ADDRESS4[link], &ui::text_box::LostFocus, this, &Form1::IP_ADDRESS4_LostFocus);
        connect(Q4920_Host_Name[link], &ui::text_box::Change, this, &Form1::Q4920_Host_Name_Change);
        connect(Apply_NetConfig[link], &ui::command_button::Click, this, &Form1::Apply_NetConfig_Click);
    }
    // The bound is a fixed 2, so each of these four option arrays must hold at least two elements.
    for (int option = 0; option < 2; ++option) {
        connect(IP_address_DL[option], &ui::option_button::Click, this, &Form1::IP_address_DL_Click);
        connect(IP_address_UL[option], &ui::option_button::Click, this, &Form1::IP_address_UL_Click);
        connect(SaveMode_dl_Option[option], &ui::option_button::Click, this, &Form1::SaveMode_dl_Option_Click);
        connect(SaveMode_ul_Option[option], &ui::option_button::Click, this, &Form1::SaveMode_ul_Option_Click);
    }
}

void Form1::connect_tester_mode()
{
    // TesterMode is a single list box, so its Click index is dropped.
    connect(TesterMode, &ui::list_box::Click, this, [this](int) { TesterMode_Click(); });
}

// The OK and Cancel clicks from the login dialog are handled by Form1 methods. This must be called
// once the frmLogin dialog is constructed.
void Form1::connect_login_dialog(frmLogin& dialog)
{
    connect(dialog.cmdOK, &ui::command_button::Click, this, [this](int) { cmdOK_Click(); });
    connect(dialog.cmdCancel, &ui::command_button::Click, this, [this](int) { cmdCancel_Click(); });
}

}  // namespace app
