// A temporary folder that stands in for the program's folder in window tests: it links both libraries and the
// access-code tool from the build's folder, so that look-ups and commands bind them as the program does, while
// every file the program keeps beside itself (the access-code file, temporary files) lands in the test's folder.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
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

// Runs scripts/set-access-code.sh for folder with the two entries typed as given; returns its exit code (-1 when
// it did not finish within a minute).
inline int run_access_code_script(const std::string& folder, const std::string& first, const std::string& second)
{
    QProcess script;
    script.start(QStringLiteral("bash"),
                 {QStringLiteral(TORVEX_SCRIPTS_DIR "/set-access-code.sh"), QString::fromStdString(folder)});
    if (!script.waitForStarted(60'000)) return -1;
    script.write(QByteArray::fromStdString(first + "\n" + second + "\n"));
    script.closeWriteChannel();
    if (!script.waitForFinished(60'000) || script.exitStatus() != QProcess::NormalExit) return -1;
    return script.exitCode();
}

inline constexpr const char* access_code_file_name = "tester_access_code";

}  // namespace app::test
