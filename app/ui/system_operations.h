// The system operations both platforms share: folders, file copy and delete, and binding library entries.
#pragma once

#include <string>

namespace app::ui {

std::string executable_folder();
std::string process_current_folder();
// As platform::copy_file.
bool copy_file_replacing(const std::string& from, const std::string& to, std::string& error);
bool remove_file(const std::string& path, std::string& error);
// Opens folder/library_file (once; it stays loaded) and looks entry_name up. Only that exact path is tried:
// no search path and no current folder.
void* bind_entry_in_folder(const std::string& folder, const std::string& library_file, const std::string& entry_name,
                           std::string& error);

}  // namespace app::ui
