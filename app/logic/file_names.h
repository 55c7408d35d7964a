// File names used by the waveform output commands and the file dialogs: extension change, the remembered
// folder, the file title and the temporary file in the program's folder. POSIX paths: '/' separates folders.
#pragma once

#include <string>
#include <string_view>

namespace app {

// Replaces the text after the last '.' of the file name (the part after the last '/') by ext, or
// appends "." and ext when the name holds no '.'. Dots in folder names are not touched; an empty
// name becomes "." + ext. The result is written back into path and also returned.
std::string Change_Extension(std::string& path, std::string_view ext);

// The folder of a chosen file with its trailing '/', as the file dialogs remember it: the path
// shortened by its file name. A path without '/' gives an empty folder.
std::string folder_of(std::string_view path);

// The file name alone: the text after the last '/'.
std::string file_title_of(std::string_view path);

// The instrument save mode writes each file here first and copies it to the chosen path.
// program_folder comes without a trailing '/'.
std::string temporary_file_path(std::string_view program_folder);

inline constexpr std::string_view temporary_file_name = "$$$3gpp_womtemp";
inline constexpr std::string_view reference_extension = "ref";

}  // namespace app
