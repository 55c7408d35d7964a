// File names used by the waveform output commands.
#include "logic/file_names.h"

namespace app {

// A dot counts only when it lies in the file name: for "/d/a.b/wave" the last '/' is at 6, so
// name_start is 7 and the dot at 4 is passed over, giving "/d/a.b/wave.ref" for ext "ref".
std::string Change_Extension(std::string& path, std::string_view ext)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    std::string result;
    if (dot == std::string::npos || dot < name_start) {
        result = path;
        result += '.';
    } else {
        // The dot itself is kept and only the text after it is replaced, so "x/out.bin" becomes
        // "x/out." and then "x/out.ref".
        result = path.substr(0, dot + 1);
    }
    result += ext;
    path = result;
    return result;
}

std::string folder_of(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    // The slash is kept in the folder, so "/d/wave.ref" gives "/d/".
    if (slash == std::string_view::npos) return {};
    return std::string(path.substr(0, slash + 1));
}

std::string file_title_of(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    // Without any '/', the whole path is the title.
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string temporary_file_path(std::string_view program_folder)
{
    std::string path(program_folder);
    path += '/';
    path += temporary_file_name;
    return path;
}

}  // namespace app
