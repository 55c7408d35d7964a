// Saving files that others use too: colleagues in shared folders and other programs that lock or read the same
// file. Each writer is bound from the built shared library, as the window program binds it.
#include <acl/libacl.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "library_saves.h"
#include "other_user.h"
#include "output_file.h"
#include "quimbel.h"
#include "settings_rec.h"
#include "test_folder.h"

namespace {

using files_test::become_user;
using files_test::colleague;
using files_test::colleague_group;
using files_test::exit_code_in_child;
using files_test::file_kind;
using files_test::four_writers;
using files_test::holds_open;
using files_test::library;
using files_test::lock_kind;
using files_test::lock_kinds;
using files_test::read_file;
using files_test::saver;
using files_test::saver_group;
using files_test::settings_kinds;
using files_test::team;
using files_test::test_folder;
using files_test::without_proc;
using files_test::write_file;
using files_test::writer;

std::string access_acl_bytes(const std::string& path)
{
    char value[1024];
    const ssize_t n = getxattr(path.c_str(), "system.posix_acl_access", value, sizeof value);
    return n > 0 ? std::string(value, static_cast<size_t>(n)) : std::string();
}

// The file's access ACL (its mode where it has none) in the short text form, entries in the system's order.
std::string acl_text(const std::string& path)
{
    acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (acl == nullptr) return "(none)";
    char* text = acl_to_any_text(acl, nullptr, ',', TEXT_NUMERIC_IDS | TEXT_ABBREVIATE);
    const std::string result = text != nullptr ? text : "(none)";
    acl_free(text);
    acl_free(acl);
    return result;
}

bool set_acl(const std::string& path, acl_type_t type, const char* text)
{
    acl_t acl = acl_from_text(text);
    const bool set = acl != nullptr && acl_set_file(path.c_str(), type, acl) == 0;
    if (acl != nullptr) acl_free(acl);
    return set;
}

// What the file is and who may use it.
struct file_access {
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    std::string acl;  // as the system stores it, empty for none
    ino_t inode = 0;
};

file_access access_of(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    return {st.st_uid, st.st_gid, st.st_mode & 07777, access_acl_bytes(path), st.st_ino};
}

enum class way { replaced, in_place, either };

struct access_case {
    const char* name;
    // The folder the file is saved into, and its default ACL (nullptr: none).
    uid_t folder_uid;
    gid_t folder_gid;
    mode_t folder_mode;
    const char* folder_default_acl;
    // The old file (mode 0: none), its ACL, and whether it has a second name.
    uid_t file_uid;
    gid_t file_gid;
    mode_t file_mode;
    const char* file_acl;
    bool second_name;
    // Who saves, with which umask.
    uid_t who;
    mode_t umask;
    // A new file: what an ordinary create gives it here (mode and ACL text); an old one: how it was saved.
    mode_t new_mode;
    const char* new_acl;
    way saved;
};

// An ACL longer than the first buffer a reader of it may try.
const std::string forty_users_acl = [] {
    std::string text = "u::rw-";
    for (int user = 62000; user < 62040; ++user) text += ",u:" + std::to_string(user) + ":r--";
    return text + ",g::---,m::r--,o::---";
}();

const access_case access_cases[] = {
    {"new file in a folder whose default ACL keeps it private, umask 022", saver, saver_group, 0755,
     "u::rwx,g::---,o::---", 0, 0, 0, nullptr, false, saver, 022, 0600, "u::rw-,g::---,o::---", way::replaced},
    {"new file in a folder whose default ACL grants a group, umask 077", saver, saver_group, 0755,
     "u::rwx,g::---,g:61000:rw-,m::rwx,o::---", 0, 0, 0, nullptr, false, saver, 077, 0660,
     "u::rw-,g::---,g:61000:rw-,m::rw-,o::---", way::replaced},
    {"new file in a setgid team folder, umask 002", 0, team, 02775, nullptr, 0, 0, 0, nullptr, false, saver, 002, 0664,
     "u::rw-,g::rw-,o::r--", way::replaced},
    {"own file of the team group", saver, saver_group, 0755, nullptr, saver, team, 0640, nullptr, false, saver, 022, 0,
     nullptr, way::replaced},
    {"own private file that a colleague may read by ACL", saver, saver_group, 0755, nullptr, saver, saver_group, 0600,
     "u::rw-,u:61002:r--,g::---,m::r--,o::---", false, saver, 022, 0, nullptr, way::replaced},
    {"own file whose ACL names forty users", saver, saver_group, 0755, nullptr, saver, saver_group, 0600,
     forty_users_acl.c_str(), false, saver, 022, 0, nullptr, way::replaced},
    {"own set-group-ID file in a folder with a default ACL", saver, saver_group, 0755, "u::rwx,g::r-x,o::---", saver,
     team, 02750, nullptr, false, saver, 022, 0, nullptr, way::replaced},
    {"colleague's file in a setgid team folder", 0, team, 02775, nullptr, colleague, team, 0664, nullptr, false, saver,
     022, 0, nullptr, way::in_place},
    {"own file with a second name", saver, saver_group, 0755, nullptr, saver, saver_group, 0644, nullptr, true, saver,
     022, 0, nullptr, way::in_place},
    {"colleague's writable file in a sticky folder", 0, 0, 01777, nullptr, colleague, colleague_group, 0666, nullptr,
     false, saver, 022, 0, nullptr, way::in_place},
    {"a user's file with an ACL saved by root", colleague, colleague_group, 0755, nullptr, colleague, team, 0640,
     "u::rw-,u:61001:rw-,g::r--,m::rw-,o::---", false, 0, 022, 0, nullptr, way::either},
};

TEST(SharedFile, ASaveGivesWhatAnOrdinarySaveGivesAndKeepsWhoMayUseTheFile)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root to save as other users";
    ASSERT_TRUE(library().loaded()) << dlerror();
    for (const access_case& c : access_cases) {
        for (const writer& w : four_writers()) {
            for (const bool named : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + ", " + w.name +
                             (named ? ", hidden named temporary file" : ", unnamed temporary file"));
                test_folder dir;
                chmod(dir.path().c_str(), 0755);
                const std::string folder = dir.file("place");
                ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
                ASSERT_EQ(chown(folder.c_str(), c.folder_uid, c.folder_gid), 0);
                ASSERT_EQ(chmod(folder.c_str(), c.folder_mode), 0);
                if (c.folder_default_acl != nullptr) {
                    ASSERT_TRUE(set_acl(folder, ACL_TYPE_DEFAULT, c.folder_default_acl)) << std::strerror(errno);
                }
                const std::string target = folder + "/saved";
                const std::string touched = folder + "/touched";
                const std::string twin = folder + "/second name";
                const bool replacing = c.file_mode != 0;
                if (replacing) {
                    write_file(target, "the user's old file");
                    ASSERT_EQ(chown(target.c_str(), c.file_uid, c.file_gid), 0);
                    ASSERT_EQ(chmod(target.c_str(), c.file_mode), 0);
                    if (c.file_acl != nullptr) {
                        ASSERT_TRUE(set_acl(target, ACL_TYPE_ACCESS, c.file_acl));
                    }
                    if (c.second_name) {
                        ASSERT_EQ(link(target.c_str(), twin.c_str()), 0);
                    }
                }
                const file_access before = access_of(target);
                const int result = exit_code_in_child([&] {
                    const auto save = [&] {
                        if (c.who != 0 && !become_user(c.who, saver_group, {saver_group, team})) return 99;
                        umask(c.umask);
                        if (w.save(target.c_str(), 0, 4000) != 0) return 1;
                        // An ordinary create by the same user in the same folder, as touch does it.
                        const int fd = open(touched.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                        return fd >= 0 && close(fd) == 0 ? 0 : 97;
                    };
                    return named ? without_proc(save) : save();
                });
                if (result == 98) GTEST_SKIP() << "cannot hide /proc in a mount namespace here";
                ASSERT_EQ(result, 0);
                const file_access after = access_of(target);
                const std::string content = read_file(target);
                EXPECT_FALSE(content.empty());
                EXPECT_NE(content, "the user's old file");
                if (!replacing) {
                    const file_access ordinary = access_of(touched);
                    EXPECT_EQ(after.mode, ordinary.mode);
                    EXPECT_EQ(after.gid, ordinary.gid);
                    EXPECT_EQ(after.acl, ordinary.acl);
                    EXPECT_EQ(after.mode, c.new_mode);
                    EXPECT_EQ(acl_text(target), c.new_acl);
                } else {
                    EXPECT_EQ(after.uid, before.uid);
                    EXPECT_EQ(after.gid, before.gid);
                    EXPECT_EQ(after.mode, before.mode);
                    EXPECT_EQ(after.acl, before.acl);
                    if (c.saved == way::replaced) {
                        EXPECT_NE(after.inode, before.inode);
                    }
                    if (c.saved == way::in_place) {
                        EXPECT_EQ(after.inode, before.inode);
                    }
                }
                if (c.second_name) {
                    EXPECT_EQ(read_file(twin), content);
                }
                std::vector<std::string> names = files_test::folder_names(folder);
                std::sort(names.begin(), names.end());
                const std::vector<std::string> expected_names =
                    c.second_name ? std::vector<std::string>{"saved", "second name", "touched"}
                                  : std::vector<std::string>{"saved", "touched"};
                EXPECT_EQ(names, expected_names);
            }
        }
    }
}

TEST(SharedFile, LoadsBesideInPlaceSavesGetOneWholeFile)
{
    // An ordinary user saves a file in a folder that takes no new file, so every save writes it in place, two
    // contents in turn; loads running meanwhile each get one of the two, whole.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to save as another user";
    ASSERT_TRUE(library().loaded()) << dlerror();
    for (const file_kind& kind : settings_kinds()) {
        SCOPED_TRACE(kind.name);
        test_folder dir;
        chmod(dir.path().c_str(), 0755);
        ASSERT_EQ(mkdir(dir.file("ro").c_str(), 0755), 0);
        const std::string target = dir.file("ro/shared");
        ASSERT_EQ(kind.save(target.c_str(), 0), 0);
        chmod(target.c_str(), 0666);
        // The saves begun, counted where both processes see them: a load follows each, so that loads cannot keep
        // the writer from its lock for good, as an endless run of them could.
        auto* begun = static_cast<std::atomic<int>*>(
            mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        ASSERT_NE(begun, MAP_FAILED);
        new (begun) std::atomic<int>(0);
        const pid_t writer = fork();
        if (writer == 0) {
            if (!files_test::become_ordinary_user()) _exit(99);
            for (int n = 0; n < 200; ++n) {
                ++*begun;
                if (kind.save(target.c_str(), (n + 1) % 2) != 0) _exit(1);
            }
            _exit(0);
        }
        int loads = 0, status = 0;
        std::string first_fault;
        for (bool writing = true; writing;) {
            const int seen = *begun;
            int which = -1;
            const int32_t result = kind.load(target.c_str(), which);
            ++loads;
            if ((result != 0 || which < 0) && first_fault.empty()) {
                first_fault = "load " + std::to_string(loads) + " returned " + std::to_string(result) +
                              (which < 0 ? " with neither content" : "");
            }
            do {
                writing = waitpid(writer, &status, WNOHANG) == 0;
            } while (writing && *begun == seen);
        }
        munmap(begun, sizeof(std::atomic<int>));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(first_fault, "") << "of " << loads << " loads";
        EXPECT_EQ(files_test::folder_names(dir.file("ro")), std::vector<std::string>{"shared"});
    }
}

// What a save or load of a file another program holds does, in a child process: 0 when it went through, or the
// code it gave up with.
struct file_use {
    const char* name;
    int gave_up;  // the code for giving up: 6 for a refused save, 5 for a file that could not be read
    std::function<int(const std::string& path)> run;
};

std::vector<file_use> file_uses()
{
    const file_kind link = settings_kinds()[0];
    return {
        // A file with a second name is written in place.
        {"save in place", 6,
         [link](const std::string& p) {
             const std::string twin = p + ".twin";
             if (access(twin.c_str(), F_OK) != 0 && ::link(p.c_str(), twin.c_str()) != 0) return 90;
             return static_cast<int>(link.save(p.c_str(), 1));
         }},
        // Through the replace path itself, to see why it gave up.
        {"save through a temporary file", 6,
         [](const std::string& p) {
             const std::string text = read_file(p + ".new");
             files::output_file out(p.c_str());
             out.write(text);
             if (out.commit()) return 0;
             return out.error_number() == EWOULDBLOCK ? 6 : 91;
         }},
        {"load", 5,
         [link](const std::string& p) {
             int which = -1;
             const int result = link.load(p.c_str(), which);
             return result != 0 ? result : which == 0 ? 0 : 92;
         }},
    };
}

TEST(SharedFile, SavesAndLoadsWaitForEveryKindOfLockAndGiveUpOnALongOne)
{
    ASSERT_TRUE(library().loaded()) << dlerror();
    test_folder dir;
    const file_kind link = settings_kinds()[0];
    const std::vector<file_use> uses = file_uses();
    ASSERT_EQ(link.save(dir.file("old").c_str(), 0), 0);
    ASSERT_EQ(link.save(dir.file("new").c_str(), 1), 0);
    const std::string old_file = read_file(dir.file("old")), new_file = read_file(dir.file("new"));
    ASSERT_NE(old_file, new_file);
    // A settings file per kind of lock and use, each held by this process.
    struct held {
        std::string path;
        const file_use* use;
        int holder;
    };
    const auto hold_all = [&](const std::string& round) {
        std::vector<held> files;
        for (const lock_kind& kind : lock_kinds) {
            for (const file_use& use : uses) {
                const std::string path = dir.file(round + ", " + kind.name + ", " + use.name);
                write_file(path, old_file);
                write_file(path + ".new", new_file);
                const int holder = open(path.c_str(), O_RDWR);
                EXPECT_TRUE(kind.take(holder)) << std::strerror(errno);
                files.push_back({path, &use, holder});
            }
        }
        return files;
    };
    // A child would share the holders' open files, and with them their flock and open-file-description locks.
    const auto start = [](const held& h, const std::vector<held>& files) {
        const pid_t child = fork();
        if (child == 0) {
            for (const held& other : files) close(other.holder);
            _exit(h.use->run(h.path));
        }
        return child;
    };
    const auto exit_code = [](pid_t child) {
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    };

    // Holders that keep their files longer than anyone waits, all at once: every save and load gives up, and
    // every file stays as it was.
    {
        const std::vector<held> files = hold_all("kept");
        std::vector<pid_t> children;
        for (const held& h : files) children.push_back(start(h, files));
        for (size_t i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(files[i].path);
            EXPECT_EQ(exit_code(children[i]), files[i].use->gave_up);
            EXPECT_TRUE(read_file(files[i].path) == old_file) << "the held file changed";
        }
        for (const held& h : files) close(h.holder);
    }
    // Holders that let go while the save or load waits: each one then goes through.
    const std::vector<held> files = hold_all("let go");
    for (const held& h : files) {
        SCOPED_TRACE(h.path);
        const pid_t child = start(h, files);
        EXPECT_TRUE(holds_open(child, h.path));
        close(h.holder);
        EXPECT_EQ(exit_code(child), 0);
        EXPECT_TRUE(read_file(h.path) == (h.use->gave_up == 5 ? old_file : new_file)) << "not the expected file";
    }
}

}  // namespace
