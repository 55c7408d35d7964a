// Failure behaviour shared by the four writers: nothing half-written ever replaces the user's file.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "quimbel.h"
#include "settings_rec.h"
#include "test_folder.h"

namespace {

using files_test::read_file;
using files_test::test_folder;
using files_test::write_file;

// Each writer with enough output to pass a 4 KiB file-size limit, bound to a path.
struct writer {
    const char* name;
    std::function<int32_t(const char*)> write;
};

std::vector<writer> all_writers() {
    static std::vector<iq_pair> samples(2000, {0.25, -0.5});
    static settings_rec settings{};
    static const std::string long_folder(240, 'f');
    return {
        {"waveform", [](const char* p) {
             return save_AWG_data_file(p, samples.data(), 0, 0, 0, 96e6, 2000, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0);
         }},
        {"text", [](const char* p) { return save_ASCII_data_file(p, samples.data(), 2000); }},
        {"text on several threads", [](const char* p) {
             static std::vector<iq_pair> many(70'000, {-0.125, 1e-9});
             return save_ASCII_data_file(p, many.data(), 70'000);
         }},
        {"link settings", [](const char* p) { return save_Config(p, &settings, 0, 1); }},
        {"common settings", [](const char* p) {
             // The common file is small: the limit below is set under its size for this writer.
             return save_Common_Config(p, "host", "10.0.0.1", 1, 1, 0, long_folder.c_str());
         }},
    };
}

TEST(OutputFile, WriteErrorReturnsSixAndKeepsTheOldFile) {
    for (const writer& w : all_writers()) {
        SCOPED_TRACE(w.name);
        test_folder dir;
        const std::string target = dir.file("out");
        write_file(target, "the user's old file");
        // A file-size limit makes write(2) fail with EFBIG part-way, as a full disk would.
        const auto write_limited = [&] {
            const rlimit limit{200, 200};
            std::signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &limit);
            _exit(w.write(target.c_str()));
        };
        EXPECT_EXIT(write_limited(), testing::ExitedWithCode(6), "");
        EXPECT_EQ(read_file(target), "the user's old file");
        EXPECT_EQ(dir.names(), std::vector<std::string>{"out"});  // no temporary file left behind
    }
}

TEST(OutputFile, FullDeviceReturnsSix) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    for (const writer& w : all_writers()) {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(w.write("/dev/full"), 6);
    }
}

TEST(OutputFile, UncreatableTargetsReturnSix) {
    test_folder dir;
    mkdir(dir.file("sub").c_str(), 0700);
    write_file(dir.file("plain"), "x");
    const std::string targets[] = {
        dir.file("missing/out"),  // folder does not exist
        dir.file("sub"),          // a folder
        dir.file("plain/out"),    // a file used as a folder
        "",
        "/proc/quimbel_cannot_create_here",
    };
    for (const std::string& t : targets) {
        for (const writer& w : all_writers()) {
            SCOPED_TRACE(t + " " + w.name);
            EXPECT_EQ(w.write(t.c_str()), 6);
        }
    }
    EXPECT_EQ(save_Config(nullptr, nullptr, 0, 0), 6);
}

TEST(OutputFile, UnwritableFolderAndReadOnlyFile) {
    test_folder dir;
    chmod(dir.path().c_str(), 0777);
    mkdir(dir.file("ro").c_str(), 0555);
    write_file(dir.file("locked"), "keep");
    chmod(dir.file("locked").c_str(), 0444);
    // Every writer refuses both; the read-only file is refused although its folder would allow a rename.
    const auto all_refused = [&] {
        for (const writer& w : all_writers()) {
            if (w.write(dir.file("ro/out").c_str()) != 6 || w.write(dir.file("locked").c_str()) != 6) return false;
        }
        return read_file(dir.file("locked")) == "keep" && dir.names().size() == 2;
    };
    if (geteuid() != 0) {
        EXPECT_TRUE(all_refused());
        return;
    }
    // Permissions do not bind root: check them as an ordinary user in a child process.
    const auto as_nobody = [&] {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
        _exit(all_refused() ? 0 : 1);
    };
    EXPECT_EXIT(as_nobody(), testing::ExitedWithCode(0), "");
}

TEST(OutputFile, WritableFileInAnUnwritableFolderIsOverwritten) {
    // No temporary file can be made beside it, but the file itself can be emptied and written, so the writers
    // write it in place.
    test_folder dir;
    chmod(dir.path().c_str(), 0777);
    mkdir(dir.file("ro").c_str(), 0755);
    const std::string target = dir.file("ro/out");
    const auto overwritten_by_all = [&] {
        for (const writer& w : all_writers()) {
            write_file(target, "the user's old file");
            if (w.write(target.c_str()) != 0) return false;
            const std::string now = read_file(target);
            if (now.empty() || now == "the user's old file") return false;
        }
        return true;
    };
    const auto run = [&] {
        write_file(target, "");
        chmod(target.c_str(), 0666);
        chmod(dir.file("ro").c_str(), 0555);
        if (geteuid() != 0) return overwritten_by_all();
        // Permissions do not bind root: write as an ordinary user in a child process.
        const pid_t child = fork();
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
            _exit(overwritten_by_all() ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_TRUE(run());
    chmod(dir.file("ro").c_str(), 0755);
    unlink(target.c_str());
}

TEST(OutputFile, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode) {
    test_folder dir;
    const mode_t saved = umask(022);
    for (mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}}) {
        umask(mask);
        const std::string name = dir.file("new" + std::to_string(mask));
        ASSERT_EQ(all_writers()[1].write(name.c_str()), 0);  // the text writer
        struct stat st{};
        ASSERT_EQ(stat(name.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "umask " << mask;
    }
    umask(022);
    write_file(dir.file("old"), "previous");
    chmod(dir.file("old").c_str(), 0640);
    ASSERT_EQ(all_writers()[0].write(dir.file("old").c_str()), 0);
    struct stat st{};
    ASSERT_EQ(stat(dir.file("old").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_NE(read_file(dir.file("old")), "previous");
    umask(saved);
}

TEST(OutputFile, WritesThroughASymbolicLink) {
    test_folder dir;
    write_file(dir.file("real"), "old");
    ASSERT_EQ(symlink(dir.file("real").c_str(), dir.file("link").c_str()), 0);
    const iq_pair s{0.5, -0.25};
    ASSERT_EQ(save_ASCII_data_file(dir.file("link").c_str(), &s, 1), 0);
    struct stat st{};
    ASSERT_EQ(lstat(dir.file("link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_file(dir.file("real")), "5.00000000000000E-001, -2.50000000000000E-001\r\n");
    EXPECT_EQ(dir.names().size(), 2u);
}

}  // namespace
