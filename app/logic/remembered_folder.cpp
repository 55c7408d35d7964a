// The remembered folder in the common settings file.
#include "logic/remembered_folder.h"

#include "quimbel.h"

namespace app {

std::string folder_to_save(const std::string& folder)
{
    const bool fits = folder.size() <= common_folder_max_chars && folder.find_first_of("\r\n") == std::string::npos;
    return fits ? folder : std::string();
}

}  // namespace app
