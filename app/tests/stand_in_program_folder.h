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

// Runs scripts/set-access-code.sh (or the copy of it given) for folder with the two entries typed as given;
// returns its exit code (-1 when it did not finish within a minute). said, when given, receives what it printed.
inline int run_access_code_script(const std::string& folder, const std::string& first, const std::string& second,
                                  const std::string& script = TORVEX_SCRIPTS_DIR "/set-access-code.sh",
                                  std::string* said = nullptr)
{
    QProcess run;
    run.start(QStringLiteral("bash"), {QString::fromStdString(script), QString::fromStdString(folder)});
    if (!run.waitForStarted(60'000)) return -1;
    run.write(QByteArray::fromStdString(first + "\n" + second + "\n"));
    run.closeWriteChannel();
    if (!run.waitForFinished(60'000) || run.exitStatus() != QProcess::NormalExit) return -1;
    if (said != nullptr) *said = run.readAllStandardError().toStdString();
    return run.exitCode();
}

inline constexpr const char* access_code_file_name = "tester_access_code";

}  // namespace app::test
