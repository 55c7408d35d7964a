// The remembered folder of the file dialogs as the common settings file keeps it.
#pragma once

#include <string>

namespace app {

// The folder to write into the common settings file: folder itself when the file gives it back whole (at most
// common_folder_max_chars characters and no CR or LF), else an empty folder. A folder that does not fit is left
// out rather than failing the whole save; start-up takes an empty folder for none saved and keeps the working
// folder.
std::string folder_to_save(const std::string& folder);

}  // namespace app
