// Every connection from the windows' controls to their handlers, in one place, one function per handler family.
// A control array's event carries its element index; handlers of single controls ignore it.
#include "forms/form1.h"
#include "forms/form2.h"
#include "forms/form3.h"

namespace app {

void Form1::connect_handlers()
{
    connect_output_commands();
    connect_startup_exit();
    connect_settings_commands();
}

void Form1::connect_output_commands()
{
    connect(Make_AWG_Command, &ui::command_button::Click, this, [this](int) { Make_AWG_Command_Click(); });
    connect(Make_Floating_Command, &ui::command_button::Click, this, [this](int) { Make_Floating_Command_Click(); });
}

void Form1::connect_startup_exit()
{
    connect(Exit, &ui::command_button::Click, this, [this](int) { Exit_Click(); });
    connect(this, &ui::form::QueryUnload, this, [this](bool& cancel) { Form_QueryUnload(cancel); });
    connect(Downlink_Tab, &ui::tab_control::Click, this, [this](int previous) { Downlink_Tab_Click(previous); });
    connect(Uplink_Tab, &ui::tab_control::Click, this, [this](int previous) { Uplink_Tab_Click(previous); });
}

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

void Form1::connect_papr_window(Form2& window)
{
    connect(window.PAPR_Command, &ui::command_button::Click, this, [this](int) { PAPR_Command_Click(); });
}

}  // namespace app
