// Mounts a FUSE stand-in over a folder of a test and unmounts it on the way out: the share of test_share.cpp,
// or the folder of stuck_share.cpp. The tests that use one are skipped, with the reason, where its program was
// not built (no libfuse3 headers) or where FUSE cannot be mounted.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <string>
#include <vector>

namespace share_test {

// A FUSE stand-in program serving a folder of a test at mount_point until the end of the test. program is null
// where the stand-in was not built (no libfuse3 headers); mounted() is then false and why_not() says so, as it
// does where FUSE cannot be mounted. args follow the program's name on its command line.
class fuse_stand_in {
public:
    fuse_stand_in(const char* program, const char* what, std::initializer_list<std::string> args,
                  const std::string& mount_point, int stop_signal = SIGTERM)
        : mount_point_(mount_point), stop_signal_(stop_signal)
    {
        if (program == nullptr) {
            why_not_ = std::string(what) + " was not built (libfuse3's headers are missing)";
            return;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            why_not_ = "no /dev/fuse here";
            return;
        }
        std::vector<const char*> argv{program};
        for (const std::string& arg : args) argv.push_back(arg.c_str());
        argv.push_back(nullptr);
        server_ = ::fork();
        if (server_ == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) ::dup2(null, STDERR_FILENO);
            ::execv(program, const_cast<char* const*>(argv.data()));
            ::_exit(127);
        }
        // Mounted once the mount point lies on another device than its folder; the server ending first is a refusal.
        const std::string parent = mount_point.substr(0, mount_point.rfind('/'));
        for (int waited_ms = 0; waited_ms < 10'000; waited_ms += 5) {
            struct stat at {
            }, above{};
            if (::stat(mount_point.c_str(), &at) == 0 && ::stat(parent.c_str(), &above) == 0 &&
                at.st_dev != above.st_dev) {
                mounted_ = true;
                return;
            }
            int status = 0;
            if (::waitpid(server_, &status, WNOHANG) == server_) {
                server_ = -1;
                why_not_ = "FUSE cannot be mounted here (this needs root or fusermount3)";
                return;
            }
            const timespec pause{0, 5'000'000};
            ::nanosleep(&pause, nullptr);
        }
        why_not_ = std::string(what) + " did not come up within 10 s";
    }

    ~fuse_stand_in()
    {
        if (mounted_ && ::umount2(mount_point_.c_str(), MNT_DETACH) != 0) {
            const pid_t helper = ::fork();
            if (helper == 0) {
                ::execlp("fusermount3", "fusermount3", "-u", "-z", mount_point_.c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
            if (helper > 0) ::waitpid(helper, nullptr, 0);
        }
        if (server_ > 0) {
            ::kill(server_, stop_signal_);
            ::waitpid(server_, nullptr, 0);
        }
    }
    fuse_stand_in(const fuse_stand_in&) = delete;
    fuse_stand_in& operator=(const fuse_stand_in&) = delete;

    // Kills the server at once; the kernel then fails every request still waiting for it. Safe from another
    // thread: the server's process id does not change once mounted.
    void stop_server() const
    {
        if (server_ > 0) ::kill(server_, SIGKILL);
    }

    bool mounted() const { return mounted_; }
    const std::string& why_not() const { return why_not_; }

private:
    std::string mount_point_;
    int stop_signal_;
    pid_t server_ = -1;
    bool mounted_ = false;
    std::string why_not_;
};

#ifdef TEST_SHARE_PROGRAM
constexpr const char* test_share_program = TEST_SHARE_PROGRAM;
#else
constexpr const char* test_share_program = nullptr;
#endif

// The stand-in share of test_share.cpp serving backing. With bytes_before_gone the server goes away after that
// many bytes written; with refuses_fallocate it sets no disk space aside.
class test_share_mount : public fuse_stand_in {
public:
    test_share_mount(const std::string& backing, const std::string& mount_point,
                     std::uint64_t bytes_before_gone = UINT64_MAX, bool refuses_fallocate = false)
        : fuse_stand_in(
              test_share_program, "the stand-in share",
              {backing, mount_point, std::to_string(bytes_before_gone), refuses_fallocate ? "no-fallocate" : ""},
              mount_point)
    {
    }
};

#ifdef STUCK_SHARE_PROGRAM
constexpr const char* stuck_share_program = STUCK_SHARE_PROGRAM;
#else
constexpr const char* stuck_share_program = nullptr;
#endif

// The stand-in folder of stuck_share.cpp, whose files' reads never return: killed, not asked to stop, on the way
// out, as a blocked request would keep it from stopping.
class stuck_share_mount : public fuse_stand_in {
public:
    explicit stuck_share_mount(const std::string& mount_point)
        : fuse_stand_in(stuck_share_program, "the stand-in folder", {mount_point}, mount_point, SIGKILL)
    {
    }
};

}  // namespace share_test
