// Every connection from the windows' controls to their handlers, in one place, one function per handler family.
// A control array's event carries its element index; handlers of single controls ignore it.
#include "forms/form1.h"
#include "forms/form2.h"

namespace app {

void Form1::connect_handlers()
{
    connect_output_commands();
    // Closing the main window ends the program for now; the exit dialog takes over with start-up and exit.
    connect(Exit, &ui::command_button::Click, this, [this](int) { Unload(); });
}

void Form1::connect_output_commands()
{
    connect(Make_AWG_Command, &ui::command_button::Click, this, [this](int) { Make_AWG_Command_Click(); });
    connect(Make_Floating_Command, &ui::command_button::Click, this, [this](int) { Make_Floating_Command_Click(); });
}

void Form1::connect_papr_window(Form2& window)
{
    connect(window.PAPR_Command, &ui::command_button::Click, this, [this](int) { PAPR_Command_Click(); });
}

}  // namespace app
