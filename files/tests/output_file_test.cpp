// Failure behaviour shared by the four writers: nothing half-written ever replaces the user's file.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <fcntl.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "quimbel.h"
#include "other_user.h"
#include "settings_rec.h"
#include "small_disk.h"
#include "test_folder.h"
#include "test_share_mount.h"

namespace {

using files_test::as_ordinary_user;
using files_test::become_ordinary_user;
using files_test::entries;
using files_test::exit_code_in_child;
using files_test::read_file;
using files_test::small_disk;
using files_test::test_folder;
using files_test::without_date;
using files_test::write_file;

// Each writer with enough output to pass a 4 KiB file-size limit, bound to a path.
struct writer {
    const char* name;
    std::function<int32_t(const char*)> write;
};

std::vector<writer> all_writers()
{
    static std::vector<iq_pair> samples(2000, {0.25, -0.5});
    static settings_rec settings{};
    static const std::string long_folder(240, 'f');
    return {
        {"waveform",
         [](const char* p) {
             return save_AWG_data_file(p, samples.data(), 0, 0, 0, 96e6, 2000, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0);
         }},
        {"text", [](const char* p) { return save_ASCII_data_file(p, samples.data(), 2000); }},
        {"text on several threads",
         [](const char* p) {
             static std::vector<iq_pair> many(70'000, {-0.125, 1e-9});
             return save_ASCII_data_file(p, many.data(), 70'000);
         }},
        {"link settings", [](const char* p) { return save_Config(p, &settings, 0, 1); }},
        {"common settings",
         [](const char* p) {
             // The common file is small: the limit below is set under its size for this writer.
             return save_Common_Config(p, "host", "10.0.0.1", 1, 1, 0, long_folder.c_str());
         }},
    };
}

// A writable file in a folder that takes no new file, so that every writer writes it in place (as an ordinary
// user: the folder's mode does not bind root).
struct in_place_target {
    test_folder dir;
    std::string target = dir.file("ro/out");
    in_place_target()
    {
        chmod(dir.path().c_str(), 0777);
        mkdir(dir.file("ro").c_str(), 0755);
        write_file(target, "the user's old file");
        chmod(target.c_str(), 0666);
        chmod(dir.file("ro").c_str(), 0555);
    }
};

TEST(OutputFile, WriteErrorReturnsSixAndKeepsTheOldFile)
{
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

TEST(OutputFile, FullDeviceReturnsSix)
{
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    for (const writer& w : all_writers()) {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(w.write("/dev/full"), 6);
    }
}

TEST(OutputFile, UncreatableTargetsReturnSix)
{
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

TEST(OutputFile, UnwritableFolderAndReadOnlyFile)
{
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
    EXPECT_TRUE(as_ordinary_user(all_refused));
}

TEST(OutputFile, WritableFileInAnUnwritableFolderIsOverwritten)
{
    // No temporary file can be made beside it, but the file itself can be emptied and written, so the writers
    // write it in place.
    const in_place_target place;
    EXPECT_TRUE(as_ordinary_user([&] {
        for (const writer& w : all_writers()) {
            write_file(place.target, "the user's old file");
            if (w.write(place.target.c_str()) != 0) return false;
            const std::string now = read_file(place.target);
            if (now.empty() || now == "the user's old file") return false;
        }
        return true;
    }));
}

TEST(OutputFile, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode)
{
    test_folder dir;
    const mode_t saved = umask(022);
    for (mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}}) {
        umask(mask);
        const std::string name = dir.file("new" + std::to_string(mask));
        ASSERT_EQ(all_writers()[1].write(name.c_str()), 0);  // the text writer
        struct stat st {};
        ASSERT_EQ(stat(name.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "umask " << mask;
    }
    umask(022);
    write_file(dir.file("old"), "previous");
    chmod(dir.file("old").c_str(), 0640);
    ASSERT_EQ(all_writers()[0].write(dir.file("old").c_str()), 0);
    struct stat st {};
    ASSERT_EQ(stat(dir.file("old").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_NE(read_file(dir.file("old")), "previous");
    umask(saved);
}

TEST(OutputFile, WritesThroughASymbolicLink)
{
    test_folder dir;
    write_file(dir.file("real"), "old");
    ASSERT_EQ(symlink(dir.file("real").c_str(), dir.file("link").c_str()), 0);
    const iq_pair s{0.5, -0.25};
    ASSERT_EQ(save_ASCII_data_file(dir.file("link").c_str(), &s, 1), 0);
    struct stat st {};
    ASSERT_EQ(lstat(dir.file("link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_file(dir.file("real")), "5.00000000000000E-001, -2.50000000000000E-001\r\n");
    EXPECT_EQ(dir.names().size(), 2u);
}

TEST(OutputFile, AnyLegalPathWorksThroughTheTemporaryFile)
{
    // Paths of PATH_MAX - 1 bytes, the longest the system takes, ending in the shortest and the longest name.
    for (size_t name_length : {size_t{1}, size_t{NAME_MAX}}) {
        SCOPED_TRACE(testing::Message() << "last name of " << name_length << " characters");
        test_folder dir;
        std::string folder = dir.path();
        while (folder.size() + 1 + name_length < PATH_MAX - 1) {
            const size_t room = PATH_MAX - 1 - folder.size() - 1 - name_length;  // for "/" and a folder name
            folder += "/" + std::string(room - 1 <= 200 ? room - 1 : 150, 'd');
            ASSERT_EQ(mkdir(folder.c_str(), 0700), 0) << std::strerror(errno);
        }
        const std::string target = folder + "/" + std::string(name_length, 'w');
        const std::string twin = folder + "/t";
        ASSERT_EQ(target.size(), size_t{PATH_MAX - 1});
        for (const writer& w : all_writers()) {
            SCOPED_TRACE(w.name);
            unlink(target.c_str());
            ASSERT_EQ(w.write(target.c_str()), 0);
            const std::string fresh = without_date(read_file(target));
            EXPECT_FALSE(fresh.empty());
            // An existing file is replaced by a new one, unless it has a second name: that one is written in
            // place, so that both names keep naming the same file.
            write_file(target, "the user's old file");
            struct stat before {
            }, after{};
            ASSERT_EQ(stat(target.c_str(), &before), 0);
            EXPECT_EQ(w.write(target.c_str()), 0);
            ASSERT_EQ(stat(target.c_str(), &after), 0);
            EXPECT_NE(after.st_ino, before.st_ino);
            EXPECT_EQ(without_date(read_file(target)), fresh);
            write_file(target, "the user's old file");
            unlink(twin.c_str());
            ASSERT_EQ(link(target.c_str(), twin.c_str()), 0) << std::strerror(errno);
            EXPECT_EQ(w.write(target.c_str()), 0);
            EXPECT_EQ(without_date(read_file(target)), fresh);
            EXPECT_EQ(without_date(read_file(twin)), fresh);
            EXPECT_EQ(entries(folder).size(), 2u);  // no temporary file left behind
        }
    }
}

TEST(OutputFile, WritesThroughLinksToTheFileTheyNameAndRefusesLoops)
{
    // Link texts starting with '@' are made absolute in the test's folder.
    struct row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // where, text
        const char* target;
        int32_t result;
        const char* written;  // the file that receives the data
    };
    const row rows[] = {
        {"dangling link", {{"link", "made"}}, "link", 0, "made"},
        {"dangling absolute link", {{"link", "@made"}}, "link", 0, "made"},
        {"chain ending at a missing file", {{"a", "b"}, {"b", "sub/made"}}, "a", 0, "sub/made"},
        {"relative text read from the link's own folder", {{"sub/link", "../made"}}, "sub/link", 0, "made"},
        {"link to an existing file", {{"sub/link", "../real"}}, "sub/link", 0, "real"},
        {"loop of two links", {{"a", "b"}, {"b", "a"}}, "a", 6, nullptr},
        {"link to itself", {{"a", "a"}}, "a", 6, nullptr},
        {"link to a folder", {{"a", "sub"}}, "a", 6, nullptr},
        {"link into a missing folder", {{"a", "missing/made"}}, "a", 6, nullptr},
    };
    for (const row& r : rows) {
        for (const writer& w : all_writers()) {
            SCOPED_TRACE(std::string(r.name) + ", " + w.name);
            test_folder dir;
            ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0700), 0);
            write_file(dir.file("real"), "the user's old file");
            const auto link_text = [&](const std::string& text) {
                return text[0] == '@' ? dir.file(text.substr(1)) : text;
            };
            for (const auto& [where, text] : r.links) {
                ASSERT_EQ(symlink(link_text(text).c_str(), dir.file(where).c_str()), 0);
            }
            const std::set<std::string> before = entries(dir.path());
            EXPECT_EQ(w.write(dir.file(r.target).c_str()), r.result);
            for (const auto& [where, text] : r.links) {  // every link is still the same link
                char now[PATH_MAX] = {};
                EXPECT_GT(readlink(dir.file(where).c_str(), now, sizeof now - 1), 0) << where;
                EXPECT_EQ(now, link_text(text));
            }
            if (r.written != nullptr) {
                struct stat st {};
                ASSERT_EQ(lstat(dir.file(r.written).c_str(), &st), 0);
                EXPECT_TRUE(S_ISREG(st.st_mode));
                EXPECT_GT(st.st_size, 40);
            } else {
                EXPECT_EQ(entries(dir.path()), before);
                EXPECT_EQ(entries(dir.file("sub")), std::set<std::string>{});
            }
            if (std::string(r.written != nullptr ? r.written : "") != "real") {
                EXPECT_EQ(read_file(dir.file("real")), "the user's old file");
            }
        }
    }
}

TEST(OutputFile, PipesAndDevicesAreRefusedWithoutWaiting)
{
    test_folder dir;
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0666), 0);
    ASSERT_EQ(symlink("pipe", dir.file("link to pipe").c_str()), 0);
    for (const std::string& target : {dir.file("pipe"), dir.file("link to pipe"), std::string("/dev/null")}) {
        for (const writer& w : all_writers()) {
            SCOPED_TRACE(target + ", " + w.name);
            // Opening a pipe for writing waits for a reader; the alarm ends a writer that does.
            EXPECT_EXIT(
                {
                    alarm(10);
                    _exit(w.write(target.c_str()));
                },
                testing::ExitedWithCode(6), "");
        }
    }
    struct stat st {};
    ASSERT_EQ(lstat(dir.file("pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(dir.names().size(), 2u);
}

TEST(OutputFile, InPlaceOverwriteSetsItsSpaceAsideFirst)
{
    // A writable file in a folder that takes no new file is written in place. A file-size limit between the
    // old file's size and the new one's stands for a disk that fills up on the way.
    const in_place_target place;
    const std::string& target = place.target;
    struct row {
        const char* name;
        std::string old_file;
        rlim_t limit;
        int32_t result;
    };
    const row rows[] = {
        {"old file longer than the new one", std::string(4'000'000, 'o'), RLIM_INFINITY, 0},
        {"no room for the new file", "the user's old file", 200, 6},
    };
    for (const row& r : rows) {
        for (const writer& w : all_writers()) {
            SCOPED_TRACE(std::string(r.name) + ", " + w.name);
            const std::string expected = place.dir.file("expected");
            ASSERT_EQ(w.write(expected.c_str()), 0);
            write_file(target, r.old_file);
            EXPECT_TRUE(as_ordinary_user([&] {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{r.limit, r.limit};
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
                return w.write(target.c_str()) == r.result;
            }));
            EXPECT_EQ(read_file(target).size(), r.result == 0 ? read_file(expected).size() : r.old_file.size());
            EXPECT_TRUE(without_date(read_file(target)) ==
                        (r.result == 0 ? without_date(read_file(expected)) : r.old_file));
        }
    }
}

TEST(OutputFile, FullDiskKeepsTheOldFile)
{
    // On a full tmpfs with inodes to spare the new file goes to a temporary file; with every inode taken (the
    // root, the target and the filler) no temporary file can be made, and the target is written in place.
    struct row {
        const char* name;
        const char* options;
    };
    const row rows[] = {
        {"through a temporary file", "size=8m,nr_inodes=100"},
        {"in place", "size=8m,nr_inodes=3"},
    };
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    for (const row& r : rows) {
        for (const writer& w : all_writers()) {
            SCOPED_TRACE(std::string(r.name) + ", " + w.name);
            test_folder dir;
            const std::string expected = dir.file("expected");
            ASSERT_EQ(w.write(expected.c_str()), 0);
            const std::string new_file = without_date(read_file(expected));
            const small_disk disk(dir.file("disk"), r.options);
            if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root): " << disk.error();
            const std::string target = dir.file("disk/out");
            const std::string filler = dir.file("disk/filler");
            write_file(target, "the user's old file");
            write_file(filler, std::string(9 << 20, 'f'));  // stops where the disk is full
            // In place, a new file that fits the old file's one page needs no new space.
            const int32_t full = std::string(r.name) == "in place" && new_file.size() <= page ? 0 : 6;
            EXPECT_EQ(w.write(target.c_str()), full);
            EXPECT_EQ(without_date(read_file(target)), full == 0 ? new_file : "the user's old file");
            EXPECT_EQ(entries(dir.file("disk")), (std::set<std::string>{"filler", "out"}));
            // With room again the same write succeeds.
            ASSERT_EQ(truncate(filler.c_str(), 0), 0);
            EXPECT_EQ(w.write(target.c_str()), 0);
            EXPECT_EQ(without_date(read_file(target)), new_file);
            EXPECT_EQ(entries(dir.file("disk")), (std::set<std::string>{"filler", "out"}));
        }
    }
}

TEST(OutputFile, WritersOfOneTargetNeverShareATemporaryFile)
{
    // Four processes replace the same file at once, each with a text of its own: every write succeeds, the file
    // ends as one whole text, and no temporary file is left.
    test_folder dir;
    const std::string target = dir.file("default.cmn");
    std::vector<pid_t> children;
    for (int p = 0; p < 4; ++p) {
        const pid_t child = fork();
        if (child == 0) {
            const std::string host = "writer-" + std::to_string(p) + std::string(200, 'h');
            for (int n = 0; n < 25; ++n) {
                if (save_Common_Config(target.c_str(), host.c_str(), "10.0.0.1", 1, 2, 0, "/w") != 0) _exit(1);
            }
            _exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string text = read_file(target);
    bool whole = false;
    for (int p = 0; p < 4; ++p) {
        whole = whole || text == "3GPP_TORVEX_Common_Configuration_File\nIP Address:10.0.0.1\nHost Name:writer-" +
                                     std::to_string(p) + std::string(200, 'h') +
                                     "\nOutput:Local PC\nIP_HOSTNAME:HOSTNAME\nACTIVE_LINK:DOWNLINK\nCURRENT_PATH:/w\n";
    }
    EXPECT_TRUE(whole) << text;
    EXPECT_EQ(dir.names(), std::vector<std::string>{"default.cmn"});
}

TEST(OutputFile, InPlaceWritersOfOneFileTakeTurns)
{
    // In each round four processes start writing the same file in place at once, each a text of its own; every
    // one reports success and the file ends as one of the texts, whole.
    in_place_target place;
    std::vector<std::vector<iq_pair>> samples;
    std::vector<std::string> texts;
    for (int p = 0; p < 4; ++p) {
        samples.emplace_back(100'000 + 1'000 * p, iq_pair{0.125 * (p + 1), -0.5});
        const std::string expected = place.dir.file("expected" + std::to_string(p));
        ASSERT_EQ(save_ASCII_data_file(expected.c_str(), samples[p].data(), static_cast<int32_t>(samples[p].size())),
                  0);
        texts.push_back(read_file(expected));
    }
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        std::vector<pid_t> children;
        for (int p = 0; p < 4; ++p) {
            const pid_t child = fork();
            if (child == 0) {
                close(start[1]);
                if (!become_ordinary_user()) _exit(99);
                char c;
                if (read(start[0], &c, 1) != 0) _exit(98);  // all start together when the pipe closes
                const auto& mine = samples[p];
                _exit(save_ASCII_data_file(place.target.c_str(), mine.data(), static_cast<int32_t>(mine.size())));
            }
            children.push_back(child);
        }
        close(start[0]);
        close(start[1]);
        for (const pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
        const std::string now = read_file(place.target);
        EXPECT_NE(std::find(texts.begin(), texts.end(), now), texts.end()) << "a mix of " << now.size() << " bytes";
    }
    EXPECT_EQ(entries(place.dir.file("ro")), std::set<std::string>{"out"});
}

TEST(OutputFile, InPlaceWriterGivesUpOnAFileLockedTooLong)
{
    // Another program holds the file for longer than a writer waits: the writer refuses and the file stays.
    in_place_target place;
    const int holder = open(place.target.c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(holder, F_OFD_SETLK, &whole), 0);
    const iq_pair s{0.5, -0.25};
    const auto write_as_ordinary_user = [&] {
        return exit_code_in_child(
            [&] { return become_ordinary_user() ? save_ASCII_data_file(place.target.c_str(), &s, 1) : 99; });
    };
    EXPECT_EQ(write_as_ordinary_user(), 6);
    EXPECT_EQ(read_file(place.target), "the user's old file");
    close(holder);
    EXPECT_EQ(write_as_ordinary_user(), 0);
    EXPECT_EQ(read_file(place.target), "5.00000000000000E-001, -2.50000000000000E-001\r\n");
}

// Runs fn in a child process, as root in a mount namespace of its own with /proc hidden when hide_proc is set:
// a system where an unnamed temporary file cannot be given a name, so the writers use a hidden named one.
// Returns fn's exit code, or -1 when /proc cannot be hidden here (not root).
int run_in_child(bool hide_proc, const std::function<int()>& fn)
{
    const int result = exit_code_in_child([&] {
        if (hide_proc &&
            (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             mount("none", "/proc", "tmpfs", 0, "size=16k") != 0)) {
            return 98;
        }
        return fn();
    });
    return result == 98 ? -1 : result;
}

TEST(OutputFile, OthersCannotReadTheNewContentBeforeTheFileIsComplete)
{
    // Another local user watches the folder and opens every new entry at once while a private file (0600) is
    // saved over and over: it never gets to read a byte, and the saved file keeps its mode.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to watch as another user";
    for (const bool hide_proc : {false, true}) {
        SCOPED_TRACE(hide_proc ? "named temporary file" : "unnamed temporary file");
        test_folder dir;
        chmod(dir.path().c_str(), 0755);
        const std::string target = dir.file("private.txt");
        write_file(target, "old");
        chmod(target.c_str(), 0600);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t watcher = fork();
        if (watcher == 0) {
            alarm(60);  // a watcher that is never told to stop ends all the same
            close(ready[0]);
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
            const int notify = inotify_init1(0);
            if (notify < 0 || inotify_add_watch(notify, dir.path().c_str(), IN_CREATE | IN_MOVED_TO) < 0) _exit(97);
            if (write(ready[1], "r", 1) != 1) _exit(96);
            int opened = 0;
            for (;;) {
                char events[4096] __attribute__((aligned(__alignof__(inotify_event))));
                const ssize_t n = read(notify, events, sizeof events);
                if (n <= 0) _exit(95);
                for (ssize_t at = 0; at < n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(events + at);
                    if (e->len > 0 && std::string(e->name) == "stop") _exit(opened > 0 ? 1 : 0);
                    const int fd = open(dir.file(e->name).c_str(), O_RDONLY);
                    if (fd >= 0) {
                        ++opened;
                        close(fd);
                    }
                    at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                }
            }
        }
        // Once the watcher runs, or has ended (its end of the pipe closes), the saving starts.
        close(ready[1]);
        char c = 0;
        const bool watching = read(ready[0], &c, 1) == 1;
        close(ready[0]);
        const std::vector<iq_pair> samples(50'000, {0.5, -0.25});
        const int saved = !watching ? 0 : run_in_child(hide_proc, [&] {
            for (int n = 0; n < 20; ++n) {
                if (save_ASCII_data_file(target.c_str(), samples.data(), 50'000) != 0) return 1;
            }
            return 0;
        });
        write_file(dir.file("stop"), "");
        int status = 0;
        waitpid(watcher, &status, 0);
        ASSERT_TRUE(watching) << "the watcher did not start; status " << status;
        if (saved == -1) GTEST_SKIP() << "cannot hide /proc in a mount namespace here";
        EXPECT_EQ(saved, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the watcher opened a file; status " << status;
        struct stat st {};
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(read_file(target).size(), 50'000u * 47);
    }
}

TEST(OutputFile, NewFilesFollowTheUmaskWithoutProc)
{
    // Without /proc the umask is found another way; a new file still gets what it leaves of 0666.
    test_folder dir;
    const int r = run_in_child(true, [&] {
        umask(027);
        const iq_pair s{0.5, -0.25};
        if (save_ASCII_data_file(dir.file("new").c_str(), &s, 1) != 0) return 1;
        struct stat st {};
        return stat(dir.file("new").c_str(), &st) == 0 && (st.st_mode & 0777) == 0640 ? 0 : 2;
    });
    if (r == -1) GTEST_SKIP() << "cannot hide /proc in a mount namespace here";
    EXPECT_EQ(r, 0);
}

TEST(OutputFile, AWriterKilledPartWayLeavesNoTemporaryFile)
{
    // The child is killed as soon as it holds a file in the folder open, while it writes a large waveform.
    test_folder dir;
    const std::string target = dir.file("big.zqf");
    write_file(target, "the user's old file");
    const std::vector<iq_pair> samples(7'680'000, {0.25, -0.5});
    for (int round = 0; round < 3; ++round) {
        const pid_t child = fork();
        if (child == 0) {
            save_AWG_data_file(target.c_str(), samples.data(), 0, 0, 0, 96e6, 7'680'000, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,
                               0);
            _exit(0);
        }
        const std::string fds = "/proc/" + std::to_string(child) + "/fd";
        bool writing = false;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!writing && std::chrono::steady_clock::now() < give_up) {
            for (const std::string& fd : files_test::folder_names(fds)) {
                char link[PATH_MAX] = {};
                if (readlink((fds + "/" + fd).c_str(), link, sizeof link - 1) > 0 &&
                    std::string(link).rfind(dir.path() + "/", 0) == 0) {
                    writing = true;
                }
            }
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(writing) << "the writer was not seen writing";
        EXPECT_EQ(dir.names(), std::vector<std::string>{"big.zqf"});
        EXPECT_EQ(read_file(target), "the user's old file");
    }
}

TEST(OutputFile, WritersWorkOnAShareThatKeepsNoModes)
{
    // A share as gvfs mounts it refuses every mode change with ENOTSUP and has no unnamed temporary files: new
    // and replaced files are written all the same, through a hidden temporary file that does not remain.
    test_folder dir;
    mkdir(dir.file("backing").c_str(), 0755);
    mkdir(dir.file("share").c_str(), 0755);
    const share_test::test_share_mount share(dir.file("backing"), dir.file("share"));
    if (!share.mounted()) GTEST_SKIP() << share.why_not();
    for (const writer& w : all_writers()) {
        SCOPED_TRACE(w.name);
        const std::string expected = dir.file("expected");
        ASSERT_EQ(w.write(expected.c_str()), 0);
        for (const char* old_file : {"", "the user's old file"}) {
            if (*old_file != '\0') write_file(dir.file("share/out"), old_file);
            EXPECT_EQ(w.write(dir.file("share/out").c_str()), 0);
            EXPECT_EQ(without_date(read_file(dir.file("backing/out"))), without_date(read_file(expected)));
            EXPECT_EQ(entries(dir.file("backing")), std::set<std::string>{"out"});
            unlink(dir.file("share/out").c_str());
        }
    }
}

TEST(OutputFile, InPlaceSavesGoOnWhereNoSpaceCanBeSetAside)
{
    // A share that sets no disk space aside, as FUSE mounts of an exFAT stick do not: a file written in place (one
    // with a second name) is saved all the same, whole, under both names.
    test_folder dir;
    mkdir(dir.file("backing").c_str(), 0755);
    mkdir(dir.file("share").c_str(), 0755);
    const share_test::test_share_mount share(dir.file("backing"), dir.file("share"), UINT64_MAX, true);
    if (!share.mounted()) GTEST_SKIP() << share.why_not();
    std::set<std::string> names;
    for (const writer& w : all_writers()) {
        SCOPED_TRACE(w.name);
        const std::string expected = dir.file("expected");
        ASSERT_EQ(w.write(expected.c_str()), 0);
        // Names of its own for each writer: the share's attributes of a name are cached for a while.
        const std::string name = std::to_string(names.size() / 2);
        const std::string file = dir.file("backing/" + name), twin = file + " twin";
        write_file(file, std::string(100'000, 'o'));  // more than the new file, and over many blocks
        ASSERT_EQ(link(file.c_str(), twin.c_str()), 0);
        names.insert({name, name + " twin"});
        EXPECT_EQ(w.write(dir.file("share/" + name).c_str()), 0);
        EXPECT_TRUE(without_date(read_file(file)) == without_date(read_file(expected))) << "not the new file";
        EXPECT_TRUE(read_file(twin) == read_file(file)) << "the second name was left with the old file";
        EXPECT_EQ(entries(dir.file("backing")), names);
    }
}

TEST(OutputFile, WritersAndReadersTakeTheSamePaths)
{
    // Paths of 4,096 bytes and more whose folder part and last name fit the system's limits are written and read
    // back by every file kind; a path whose folder part does not fit is refused by both.
    test_folder dir;
    std::string folder = dir.path();
    while (folder.size() < PATH_MAX - 150) {
        folder += "/" + std::string(100, 'd');
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0) << std::strerror(errno);
    }
    const std::string long_path = folder + "/" + std::string(PATH_MAX + 50 - folder.size() - 1, 'n');
    ASSERT_GE(long_path.size(), size_t{PATH_MAX});
    ASSERT_LT(long_path.size() - folder.size(), size_t{NAME_MAX});
    std::string deep = folder;
    while (deep.size() < PATH_MAX + 10) deep += "/" + std::string(100, 'x');
    const std::string too_long = deep + "/n";  // a folder part beyond the limit

    settings_rec settings{};
    settings.general[0].filter_len = 41;
    settings.downlink.scrambling_no = 77;
    ASSERT_EQ(save_Config(long_path.c_str(), &settings, 0, 2), 0);
    settings_rec back{};
    int16_t tab = 0;
    EXPECT_EQ(load_Config(long_path.c_str(), &back, 0, &tab), 0);
    EXPECT_EQ(back.general[0].filter_len, 41);
    EXPECT_EQ(back.downlink.scrambling_no, 77);
    EXPECT_EQ(tab, 2);
    EXPECT_EQ(save_Config(too_long.c_str(), &settings, 0, 2), 6);
    EXPECT_EQ(load_Config(too_long.c_str(), &back, 0, &tab), 5);

    ASSERT_EQ(save_Common_Config(long_path.c_str(), "host", "10.0.0.9", 2, 2, 1, "/w"), 0);
    char host[256] = {}, ip[256] = {}, path[256] = {};
    int16_t output = 0, addressing = 0, link = 0;
    EXPECT_EQ(load_Common_Config(long_path.c_str(), host, ip, &output, &addressing, &link, path), 0);
    EXPECT_STREQ(ip, "10.0.0.9");
    EXPECT_EQ(link, 1);
    EXPECT_EQ(save_Common_Config(too_long.c_str(), "host", "10.0.0.9", 2, 2, 1, "/w"), 6);
    EXPECT_EQ(load_Common_Config(too_long.c_str(), host, ip, &output, &addressing, &link, path), 5);

    // The two sample files have no reader in the library; what the writer took reads back through its folder.
    for (const writer& w : {all_writers()[0], all_writers()[1]}) {  // the waveform and the text writer
        SCOPED_TRACE(w.name);
        ASSERT_EQ(w.write(long_path.c_str()), 0);
        const int in_folder = open(folder.c_str(), O_PATH | O_DIRECTORY);
        const int fd = openat(in_folder, long_path.substr(folder.size() + 1).c_str(), O_RDONLY);
        struct stat st {};
        EXPECT_TRUE(fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 40);
        close(fd);
        close(in_folder);
        EXPECT_EQ(w.write(too_long.c_str()), 6);
    }
}

}  // namespace
