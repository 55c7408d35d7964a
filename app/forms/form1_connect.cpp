// Every connection from the main window's controls to their handlers, in one place. A control's event carries
// its element index; handlers of single controls ignore it.
#include "forms/form1.h"
#include "handlers/output_commands.h"
#include "logic/program_state.h"

namespace app {

void Form1::connect_handlers()
{
  // Closing the main window ends the program for now; the exit dialog takes over with start-up and exit.
  connect(Exit, &ui::command_button::Click, this, [this](int) { Unload(); });
  // "Make AWG File", "Make Floating File" and the PAPR window's OK.
  attach_output_commands(*this, state);
}

}  // namespace app
