// Reading back what a test wrote, shared by the window tests.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace app::test {

// The whole file, byte for byte; empty when it cannot be read.
inline std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names of what folder holds, sorted.
inline std::vector<std::string> names_in(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The waveform file without its DATE record, which holds the time of writing.
inline std::string without_date(std::string file)
{
    const std::size_t start = file.find("{DATE:");
    if (start != std::string::npos) file.erase(start, file.find('\n', start) + 1 - start);
    return file;
}

}  // namespace app::test
