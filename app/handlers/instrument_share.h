// The instrument's waveform folder as this computer reaches it: the mount of the share named by
// remote_waveform_folder, made by the system's own SMB client (a CIFS/SMB mount or the desktop's gvfs mount).
#pragma once

#include <string>

#include "program_state.h"

namespace app {

struct instrument_folder {
    std::string path;     // the mounted share's folder; empty when it cannot be reached
    std::string problem;  // when path is empty: the message that says why and what the user must do
};

// Looks the share of state.remote_waveform_folder up in state.mount_table_path and under
// state.runtime_folder/gvfs. An unresolved address, a share that is not mounted, or a mount whose folder answers
// with an error (its server gone) gives a problem message. A share of the same name mounted from a server named
// otherwise (the other form of the address) is not used; the message names it.
instrument_folder find_instrument_folder(const program_state& state);

}  // namespace app
