// What a save's result promises: a save that returns 0 is what the file holds afterwards, and a save that fails
// leaves the file as it was, byte for byte and size included. Tried where a team meets it: two saves and a load
// waiting for another program's lock, in-place saves onto a full disk, a writer killed while it waits, and files
// that carry user attributes. The library's writers are bound from the built shared library; the program's copy
// onto the instrument's share uses the replace path directly, as the program does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "library_saves.h"
#include "other_user.h"
#include "output_file.h"
#include "small_disk.h"
#include "test_folder.h"
#include "test_share_mount.h"

namespace {

using files_test::become_user;
using files_test::colleague;
using files_test::colleague_group;
using files_test::entries;
using files_test::exit_code_in_child;
using files_test::ext4_image;
using files_test::file_kind;
using files_test::folder_names;
using files_test::four_writers;
using files_test::holds_open;
using files_test::library;
using files_test::lock_kind;
using files_test::lock_kinds;
using files_test::read_file;
using files_test::saver;
using files_test::saver_group;
using files_test::settings_kinds;
using files_test::small_disk;
using files_test::team;
using files_test::test_folder;
using files_test::without_date;
using files_test::without_proc;
using files_test::write_file;
using files_test::writer;

// The program's copy of a file onto the instrument's share, as it drives the replace path: open, make_room() for
// the whole copy, the bytes in buffer-sized pieces through reserve() and advance(), commit(). Copies size bytes
// of a pattern told apart by which; 0, or 6 where the copy fails.
int32_t copy_as_the_program_does(const char* path, int which, size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + static_cast<size_t>(which)) % 26);
    files::output_file out(path);
    if (!out.is_open() || !out.make_room(bytes.size())) return 6;
    for (size_t done = 0; done < bytes.size();) {
        const size_t n = std::min(files::output_file::buffer_size, bytes.size() - done);
        std::memcpy(out.reserve(files::output_file::buffer_size), bytes.data() + done, n);
        out.advance(n);
        done += n;
    }
    return out.commit() ? 0 : 6;
}

// The four writers of the library and the program's copy.
std::vector<writer> every_writer()
{
    std::vector<writer> writers = four_writers();
    writers.push_back({"copy onto the share", copy_as_the_program_does});
    return writers;
}

// The writers whose files are as long as asked: the waveform, the text file and the copy.
std::vector<writer> sized_writers()
{
    const std::vector<writer> all = every_writer();
    return {all[0], all[1], all[4]};
}

// What a file holds and is.
struct file_state {
    std::string bytes;
    off_t size = -1;  // -1: no such file
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    ino_t inode = 0;
    std::map<std::string, std::string> user_attributes;
};

std::map<std::string, std::string> user_attributes(const std::string& path)
{
    std::map<std::string, std::string> result;
    std::string names(65536, '\0');
    const ssize_t listed = listxattr(path.c_str(), names.data(), names.size());
    for (size_t at = 0; listed > 0 && at < static_cast<size_t>(listed); at = names.find('\0', at) + 1) {
        const std::string name = names.c_str() + at;
        if (name.compare(0, 5, "user.") != 0) continue;
        std::string value(65536, '\0');
        const ssize_t n = getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        result[name] = n >= 0 ? value.substr(0, static_cast<size_t>(n)) : "(unreadable)";
    }
    return result;
}

file_state state_of(const std::string& path)
{
    file_state state;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return state;
    state.bytes = read_file(path);
    state.size = st.st_size;
    state.uid = st.st_uid;
    state.gid = st.st_gid;
    state.mode = st.st_mode & 07777;
    state.inode = st.st_ino;
    state.user_attributes = user_attributes(path);
    return state;
}

// The state with other bytes, as a save of them leaves it.
file_state with_content(file_state state, const std::string& bytes)
{
    state.bytes = bytes;
    state.size = static_cast<off_t>(bytes.size());
    return state;
}

std::string names_of(const std::map<std::string, std::string>& attributes)
{
    std::string names;
    for (const auto& [name, value] : attributes) names += (names.empty() ? "" : ",") + name;
    return "{" + names + "}";
}

// How the file now differs from what it must be, in words; empty where it does not. The bytes are compared
// without the waveform file's date record, which two saves a second apart differ in; the inode is left out.
std::string differences(const file_state& now, const file_state& must)
{
    std::string said;
    const auto say = [&](const std::string& what) { said += (said.empty() ? "" : "; ") + what; };
    if (now.size != must.size) say("size " + std::to_string(now.size) + " instead of " + std::to_string(must.size));
    const std::string got = without_date(now.bytes), wanted = without_date(must.bytes);
    if (got != wanted) {
        const auto at = std::mismatch(got.begin(), got.end(), wanted.begin(), wanted.end()).first - got.begin();
        say("the bytes differ from offset " + std::to_string(at));
    }
    if (now.uid != must.uid || now.gid != must.gid) {
        say("owner " + std::to_string(now.uid) + ":" + std::to_string(now.gid) + " instead of " +
            std::to_string(must.uid) + ":" + std::to_string(must.gid));
    }
    if (now.mode != must.mode) {
        char modes[64];
        std::snprintf(modes, sizeof modes, "mode %04o instead of %04o", now.mode, must.mode);
        say(modes);
    }
    if (now.user_attributes != must.user_attributes) {
        say("user attributes " + names_of(now.user_attributes) + " instead of " + names_of(must.user_attributes));
    }
    return said;
}

// True while the process holds a lock of any kind on any file through any of its open files.
bool holds_a_lock(pid_t pid)
{
    const std::string fdinfo = "/proc/" + std::to_string(pid) + "/fdinfo";
    for (const std::string& fd : folder_names(fdinfo)) {
        if (read_file(fdinfo + "/" + fd).find("lock:") != std::string::npos) return true;
    }
    return false;
}

// A child process running fn, with fn's result as its exit code; killed on the way out while it still runs, so
// that a failed check leaves none behind.
class child_process {
public:
    explicit child_process(const std::function<int()>& fn) : pid_(fork())
    {
        if (pid_ == 0) _exit(fn());
    }
    ~child_process()
    {
        if (running()) {
            kill(pid_, SIGKILL);
            wait(0);
        }
    }
    child_process(const child_process&) = delete;
    child_process& operator=(const child_process&) = delete;

    pid_t pid() const { return pid_; }

    // Waits for the end: the exit code, or 128 + the signal that ended the process.
    int exit_code()
    {
        while (running()) wait(0);
        return code_;
    }

    void kill_now() const
    {
        if (running()) kill(pid_, SIGKILL);
    }

    // Stops the process at a moment it holds no lock: one stopped in the instant between taking one kind of lock
    // and giving it up again, as a waiting writer or reader does, would keep everybody else waiting. False after
    // 10 s.
    bool stop_holding_no_lock()
    {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (running() && std::chrono::steady_clock::now() < give_up) {
            if (holds_a_lock(pid_)) continue;
            if (kill(pid_, SIGSTOP) != 0 || !wait(WUNTRACED)) return false;
            if (!holds_a_lock(pid_)) return true;
            kill(pid_, SIGCONT);
        }
        return false;
    }
    void go_on() const { kill(pid_, SIGCONT); }

private:
    bool running() const { return pid_ > 0 && code_ < 0; }
    // Waits for the process to end, or with WUNTRACED to stop as well: true when it stopped.
    bool wait(int options)
    {
        int status = 0;
        if (waitpid(pid_, &status, options) != pid_) {
            code_ = 127;
            return false;
        }
        if (WIFSTOPPED(status)) return true;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }

    pid_t pid_;
    int code_ = -1;
};

// Another program that holds a file locked: a process of its own, which no save or load started by the test
// shares an open file with, holding the lock until let_go() or the end of the scope.
class hold {
public:
    hold(const std::string& path, bool (*take)(int fd))
    {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0) return;
        holder_ = fork();
        if (holder_ == 0) {
            const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
            const char locked = fd >= 0 && take(fd) ? 1 : 0;
            if (write(ready[1], &locked, 1) == 1 && locked == 1) pause();  // till killed
            _exit(0);
        }
        close(ready[1]);
        char locked = 0;
        locked_ = holder_ > 0 && read(ready[0], &locked, 1) == 1 && locked == 1;
        close(ready[0]);
    }
    ~hold() { let_go(); }
    hold(const hold&) = delete;
    hold& operator=(const hold&) = delete;
    bool locked() const { return locked_; }
    // Ends the holder: its locks are gone once it is.
    void let_go()
    {
        if (holder_ <= 0) return;
        kill(holder_, SIGKILL);
        waitpid(holder_, nullptr, 0);
        holder_ = -1;
    }

private:
    pid_t holder_ = -1;
    bool locked_ = false;
};

bool shared_flock(int fd)
{
    return flock(fd, LOCK_SH | LOCK_NB) == 0;
}

// When each of two saves returned, by CLOCK_MONOTONIC, where the test process sees what its children record.
class finish_times {
public:
    finish_times()
        : ns_(static_cast<int64_t*>(
              mmap(nullptr, 2 * sizeof(int64_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)))
    {
    }
    ~finish_times() { munmap(ns_, 2 * sizeof(int64_t)); }
    finish_times(const finish_times&) = delete;
    finish_times& operator=(const finish_times&) = delete;
    void record(int who)
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        ns_[who] = int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
    }
    // The one that returned last.
    int last() const { return ns_[1] > ns_[0] ? 1 : 0; }

private:
    int64_t* ns_;
};

// A folder of the saver's in a test folder that every user may pass through.
std::string savers_folder(const test_folder& dir)
{
    chmod(dir.path().c_str(), 0755);
    const std::string folder = dir.file("place");
    EXPECT_EQ(mkdir(folder.c_str(), 0755), 0);
    EXPECT_EQ(chown(folder.c_str(), saver, saver_group), 0);
    return folder;
}

// Makes the file the saver's, with the mode given.
void give_to_saver(const std::string& path, mode_t mode)
{
    EXPECT_EQ(chown(path.c_str(), saver, saver_group), 0);
    EXPECT_EQ(chmod(path.c_str(), mode), 0);
}

struct team_member {
    const char* name;
    uid_t uid;
    gid_t gid;
    bool become() const { return become_user(uid, gid, {gid, team}); }
};
const team_member the_saver{"saver", saver, saver_group}, the_colleague{"colleague", colleague, colleague_group};

constexpr size_t small_file = 100'000;

TEST(SaveOutcome, OfTwoSavesThatWaitedForALockTheOneThatReturnedLastIsInTheFile)
{
    // A file of the saver's that all may write, in the saver's folder, on which another program holds a shared
    // flock. The saver saves it (by a new file, as the file is the saver's), then a colleague (in place, as it is
    // not the colleague's); both wait. Which one goes first once the holder lets go is chosen by stopping the
    // other meanwhile, so that both orders are tried on every run. Both return 0, and the file holds what the one
    // that returned last saved, with the saver's owner, group and mode.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to save as other users";
    ASSERT_TRUE(library().loaded()) << dlerror();
    const team_member users[2] = {the_saver, the_colleague};
    for (const writer& w : every_writer()) {
        for (const int first : {0, 1}) {
            SCOPED_TRACE(std::string(w.name) + ", the " + users[first].name + "'s save let through first");
            test_folder dir;
            std::string saved[2];
            for (const int which : {0, 1}) {
                const std::string path = dir.file("expected " + std::to_string(which));
                ASSERT_EQ(w.save(path.c_str(), which, small_file), 0);
                saved[which] = read_file(path);
            }
            const std::string folder = savers_folder(dir);
            const std::string target = folder + "/shared";
            write_file(target, "the user's old file");
            give_to_saver(target, 0666);
            const file_state before = state_of(target);
            hold held(target, shared_flock);
            ASSERT_TRUE(held.locked());
            finish_times finished;
            std::unique_ptr<child_process> saves[2];
            for (const int who : {0, 1}) {
                saves[who] = std::make_unique<child_process>([&, who] {
                    if (!users[who].become()) return 99;
                    const int32_t result = w.save(target.c_str(), who, small_file);
                    finished.record(who);
                    return static_cast<int>(result);
                });
                ASSERT_TRUE(holds_open(saves[who]->pid(), target)) << "the " << users[who].name << "'s save";
            }
            child_process& then = *saves[1 - first];
            ASSERT_TRUE(then.stop_holding_no_lock());
            held.let_go();
            EXPECT_EQ(saves[first]->exit_code(), 0);
            then.go_on();
            EXPECT_EQ(then.exit_code(), 0);
            const int last = finished.last();
            EXPECT_EQ(differences(state_of(target), with_content(before, saved[last])), "")
                << "the " << users[last].name << "'s save returned last";
            EXPECT_EQ(entries(folder), std::set<std::string>{"shared"});
        }
    }
}

TEST(SaveOutcome, ASaveWhoseFileWasReplacedByOneItCannotStandForWritesIntoThatOne)
{
    // The saver saves a file of its own by a new file, in a team folder, and waits for another program's lock.
    // Meanwhile a colleague's program puts a file of its own there, which a new file of the saver's could not
    // stand for: the colleague's, or one with a second name. Once the lock is gone, the save writes into that
    // file in place: it returns 0, the file holds the saver's content and stays the colleague's, with both
    // names, and nothing else is left in the folder.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to save as other users";
    ASSERT_TRUE(library().loaded()) << dlerror();
    for (const bool second_name : {false, true}) {
        for (const writer& w : every_writer()) {
            SCOPED_TRACE(std::string(w.name) + (second_name ? ", the new file has a second name"
                                                            : ", the new file is the colleague's"));
            test_folder dir;
            chmod(dir.path().c_str(), 0755);
            const std::string folder = dir.file("team");
            ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
            ASSERT_EQ(chown(folder.c_str(), 0, team), 0);
            ASSERT_EQ(chmod(folder.c_str(), 02775), 0);
            const std::string target = folder + "/shared", expected = dir.file("expected");
            ASSERT_EQ(w.save(expected.c_str(), 1, small_file), 0);
            write_file(target, "the user's old file");
            give_to_saver(target, 0664);
            hold held(target, shared_flock);
            ASSERT_TRUE(held.locked());
            child_process save(
                [&] { return the_saver.become() ? static_cast<int>(w.save(target.c_str(), 1, small_file)) : 99; });
            ASSERT_TRUE(holds_open(save.pid(), target)) << "the save does not wait for the lock";
            const std::string replacement = folder + "/colleague's";
            write_file(replacement, "the colleague's file");
            ASSERT_EQ(chown(replacement.c_str(), second_name ? saver : colleague, team), 0);
            ASSERT_EQ(chmod(replacement.c_str(), 0666), 0);
            if (second_name) {
                ASSERT_EQ(link(replacement.c_str(), (folder + "/second name").c_str()), 0);
            }
            ASSERT_EQ(rename(replacement.c_str(), target.c_str()), 0);
            const file_state before = state_of(target);
            held.let_go();
            EXPECT_EQ(save.exit_code(), 0);
            const file_state now = state_of(target);
            EXPECT_EQ(differences(now, with_content(before, read_file(expected))), "");
            EXPECT_EQ(now.inode, before.inode) << "not written into the file that took the old one's place";
            if (second_name) {
                EXPECT_TRUE(read_file(folder + "/second name") == now.bytes) << "the second name names another file";
            }
            const std::set<std::string> names =
                second_name ? std::set<std::string>{"second name", "shared"} : std::set<std::string>{"shared"};
            EXPECT_EQ(entries(folder), names);
        }
    }
}

TEST(SaveOutcome, ALoadThatWaitedForASaveReadsTheFileAsTheSaveLeftIt)
{
    // Another program holds a settings file of the saver's locked. The saver saves it (by a new file, or in place
    // where the file has a second name), then a colleague loads it; both wait. The load is stopped while the
    // holder lets go and the save goes through, then goes on: it reads the settings the save left.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to save and load as other users";
    ASSERT_TRUE(library().loaded()) << dlerror();
    for (const file_kind& kind : settings_kinds()) {
        for (const bool in_place : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (in_place ? ", saved in place" : ", saved by a new file"));
            test_folder dir;
            const std::string folder = savers_folder(dir);
            const std::string target = folder + "/settings";
            ASSERT_EQ(kind.save(target.c_str(), 0), 0);
            give_to_saver(target, 0644);
            if (in_place) {
                ASSERT_EQ(link(target.c_str(), (folder + "/second name").c_str()), 0);
            }
            hold held(target, lock_kinds[0].take);  // an exclusive flock, which a load waits for too
            ASSERT_TRUE(held.locked());
            child_process save(
                [&] { return the_saver.become() ? static_cast<int>(kind.save(target.c_str(), 1)) : 99; });
            ASSERT_TRUE(holds_open(save.pid(), target)) << "the save";
            child_process load([&] {
                if (!the_colleague.become()) return 99;
                int which = -1;
                const int32_t result = kind.load(target.c_str(), which);
                return result != 0 ? result : which == 1 ? 0 : which == 0 ? 90 : 91;
            });
            ASSERT_TRUE(holds_open(load.pid(), target)) << "the load";
            ASSERT_TRUE(load.stop_holding_no_lock());
            held.let_go();
            EXPECT_EQ(save.exit_code(), 0);
            load.go_on();
            EXPECT_EQ(load.exit_code(), 0) << "90: the load read the settings from before the save";
        }
    }
}

// In-place saves onto a disk with 2 MB free: the old file is about 4 MB, the new one larger by what the row
// says.
constexpr size_t old_size = 4'000'000, free_space = size_t{2} << 20;
struct room_case {
    const char* name;
    size_t grows_by;
    int32_t result;
};
const room_case room_cases[] = {
    {"2 MB more than the free space", free_space + (size_t{2} << 20), 6},
    {"less than the free space", size_t{1} << 20, 0},
};

// Fills the file system of folder with a file "filler" till left bytes are free.
void fill_up(const std::string& folder, size_t left)
{
    const auto free_bytes = [&] {
        struct statvfs fs {};
        return statvfs(folder.c_str(), &fs) == 0 ? fs.f_bavail * fs.f_frsize : 0;
    };
    const uint64_t free_now = free_bytes();
    ASSERT_GT(free_now, left);
    write_file(folder + "/filler", std::string(free_now - left, 'f'));
    const int fd = open((folder + "/filler").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(syncfs(fd), 0);
    close(fd);
    ASSERT_NEAR(static_cast<double>(free_bytes()), static_cast<double>(left), 256 * 1024);
}

// A file with a second name, so written in place, made by w in the folder files on a small disk that is then
// filled to 2 MB free, and saved by w through the folder saves (files, or a share over it) as the row says: the
// file is then the new one where the save returned 0, else as it was; both names keep naming it, and nothing
// else is left in the folder. new_file is a scratch path off the small disk.
void check_in_place_save_near_full(const writer& w, const room_case& c, const std::string& files,
                                   const std::string& saves, const std::string& new_file)
{
    const size_t new_size = old_size + c.grows_by;
    ASSERT_EQ(w.save(new_file.c_str(), 1, new_size), 0);
    const std::string file = files + "/saved", twin = files + "/second name";
    ASSERT_EQ(w.save(file.c_str(), 0, old_size), 0);
    ASSERT_EQ(link(file.c_str(), twin.c_str()), 0);
    fill_up(files, free_space);
    if (testing::Test::HasFatalFailure()) return;
    const file_state before = state_of(file);
    EXPECT_EQ(w.save((saves + "/saved").c_str(), 1, new_size), c.result);
    const file_state now = state_of(file);
    EXPECT_EQ(differences(now, c.result == 0 ? with_content(before, read_file(new_file)) : before), "");
    EXPECT_EQ(now.inode, before.inode);
    EXPECT_TRUE(read_file(twin) == now.bytes) << "the second name names another file";
    EXPECT_EQ(entries(files), (std::set<std::string>{"filler", "saved", "second name"}));
}

TEST(SaveOutcome, AnInPlaceSaveOntoAFullShareThatSetsNoSpaceAsideFailsWithTheFileAsItWas)
{
    // A share that cannot set disk space aside, as FUSE mounts of exFAT cannot, over a small disk.
    for (const writer& w : sized_writers()) {
        for (const room_case& c : room_cases) {
            SCOPED_TRACE(std::string(w.name) + ", a save " + c.name);
            test_folder dir;
            const small_disk disk(dir.file("disk"), "size=16m");
            if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root): " << disk.error();
            ASSERT_EQ(mkdir(dir.file("disk/place").c_str(), 0755), 0);
            ASSERT_EQ(mkdir(dir.file("share").c_str(), 0755), 0);
            const share_test::test_share_mount share(dir.file("disk"), dir.file("share"), UINT64_MAX, true);
            if (!share.mounted()) GTEST_SKIP() << share.why_not();
            check_in_place_save_near_full(w, c, dir.file("disk/place"), dir.file("share/place"), dir.file("new"));
        }
    }
}

TEST(SaveOutcome, AnInPlaceSaveRefusedForRoomOnExt4LeavesTheFileAsItWas)
{
    // An ext4 disk, which sets space aside: a refusal may have set part of it aside already.
    for (const writer& w : sized_writers()) {
        for (const room_case& c : room_cases) {
            SCOPED_TRACE(std::string(w.name) + ", a save " + c.name);
            test_folder dir;
            const ext4_image disk(dir.file("disk"), dir.file("disk.img"), 24);
            if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
            ASSERT_EQ(mkdir(dir.file("disk/place").c_str(), 0755), 0);
            check_in_place_save_near_full(w, c, dir.file("disk/place"), dir.file("disk/place"), dir.file("new"));
        }
    }
}

TEST(SaveOutcome, AWriterKilledWhileItWaitsForALockLeavesNothingBehind)
{
    // The saver saves a file of its own, by a new file, while another program holds it locked longer than a
    // writer waits; the writer is killed while it waits (a user closing a program that hangs, a session that
    // ends). The folder then holds the old file alone, unchanged, and no copy of the new one under any name.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to save as another user";
    ASSERT_TRUE(library().loaded()) << dlerror();
    for (const lock_kind& kind : lock_kinds) {
        for (const writer& w : every_writer()) {
            SCOPED_TRACE(std::string(w.name) + ", " + kind.name);
            test_folder dir;
            const std::string folder = savers_folder(dir);
            const int unnamed = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
            if (unnamed < 0)
                GTEST_SKIP() << "the test folder's file system makes no unnamed files: " << strerror(errno);
            close(unnamed);
            const std::string target = folder + "/saved";
            write_file(target, "the user's old file");
            give_to_saver(target, 0644);
            const file_state before = state_of(target);
            hold held(target, kind.take);
            ASSERT_TRUE(held.locked());
            child_process save(
                [&] { return the_saver.become() ? static_cast<int>(w.save(target.c_str(), 1, size_t{1} << 20)) : 99; });
            ASSERT_TRUE(holds_open(save.pid(), target)) << "the writer does not wait for the lock";
            save.kill_now();
            EXPECT_EQ(save.exit_code(), 128 + SIGKILL);
            held.let_go();
            EXPECT_EQ(entries(folder), std::set<std::string>{"saved"});
            const file_state now = state_of(target);
            EXPECT_EQ(differences(now, before), "");
            EXPECT_EQ(now.inode, before.inode);
        }
    }
}

TEST(SaveOutcome, ASavedFileKeepsItsUserAttributes)
{
    // Attributes that desktop tools attach to a file: a note, tags, where it came from (longer than a first
    // buffer may be) and a binary value.
    const std::pair<const char*, std::string> attributes[] = {
        {"user.note", "checked by the lab"},
        {"user.xdg.tags", "uplink,test model 1"},
        {"user.xdg.origin.url", "https://lab.example/waveforms/" + std::string(600, 'w')},
        {"user.checksum", std::string("\x00\x9f\x12\x00", 4)},
    };
    struct attribute_case {
        const char* name;
        const team_member* who;
        bool named_temporary;
        bool replaced;
    };
    const attribute_case cases[] = {
        {"the saver's own file, replaced through an unnamed temporary file", &the_saver, false, true},
        {"the saver's own file, replaced through a hidden named one", &the_saver, true, true},
        {"the saver's file, written in place by a colleague", &the_colleague, false, false},
    };
    if (geteuid() != 0) GTEST_SKIP() << "needs root to save as other users";
    ASSERT_TRUE(library().loaded()) << dlerror();
    for (const attribute_case& c : cases) {
        for (const writer& w : every_writer()) {
            SCOPED_TRACE(std::string(c.name) + ", " + w.name);
            test_folder dir;
            const std::string folder = savers_folder(dir);
            const std::string target = folder + "/tagged", new_file = dir.file("new");
            ASSERT_EQ(w.save(new_file.c_str(), 1, small_file), 0);
            write_file(target, "the user's old file");
            give_to_saver(target, 0666);
            for (const auto& [name, value] : attributes) {
                if (setxattr(target.c_str(), name, value.data(), value.size(), 0) != 0) {
                    GTEST_SKIP() << "the test folder's file system keeps no user attributes: " << strerror(errno);
                }
            }
            const file_state before = state_of(target);
            ASSERT_EQ(before.user_attributes.size(), std::size(attributes));
            const int result = exit_code_in_child([&] {
                const auto save = [&] {
                    return c.who->become() ? static_cast<int>(w.save(target.c_str(), 1, small_file)) : 99;
                };
                return c.named_temporary ? without_proc(save) : save();
            });
            if (result == 98) GTEST_SKIP() << "cannot hide /proc in a mount namespace here";
            EXPECT_EQ(result, 0);
            const file_state now = state_of(target);
            EXPECT_EQ(differences(now, with_content(before, read_file(new_file))), "");
            if (c.replaced) {
                EXPECT_NE(now.inode, before.inode) << "not replaced";
            } else {
                EXPECT_EQ(now.inode, before.inode) << "not written in place";
            }
            EXPECT_EQ(entries(folder), std::set<std::string>{"tagged"});
        }
    }
}

}  // namespace
