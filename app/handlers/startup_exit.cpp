// Start-up of the main window.
#include "forms/form1.h"
#include "handlers/synthesis_buffers.h"
#include "settings_defaults.h"

namespace app {

void Form1::Form_Load()
{
    allocate_synthesis_buffers(state);
    if (state.current_path.empty()) state.current_path = platform.current_folder();
    settings::Set_DL_Default_Settings(state.settings_rec);
    settings::Set_UL_Default_Settings(state.settings_rec);
}

}  // namespace app
