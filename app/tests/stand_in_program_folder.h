// A temporary folder that stands in for the program's folder in window tests: it links both libraries and the
// access-code tool from the build's folder, so that look-ups and commands bind them as the program does, while
// every file the program keeps beside itself (the access-code file, temporary files) lands in the test's folder.
#pragma once

#include <QCoreApplication>
#include <filesystem>
#include <string>

namespace app::test {

inline void link_program_files(const std::string& folder)
{
    const std::filesystem::path build = QCoreApplication::applicationDirPath().toStdString();
    for (const char* name : {"libomsilo.so", "libQUIMBEL.so", "torvex_access_code"}) {
        std::filesystem::create_symlink(build / name, std::filesystem::path(folder) / name);
    }
}

}  // namespace app::test
