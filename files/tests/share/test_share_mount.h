// Mounts the stand-in share of test_share.cpp over a folder of a test and unmounts it on the way out. The tests
// that use it are skipped, with the reason, where the program was not built (no libfuse3 headers) or where FUSE
// cannot be mounted.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <string>

namespace share_test {

class test_share_mount {
public:
    // Serves backing at mount_point; with bytes_before_gone the server goes away after that many bytes written;
    // with refuses_fallocate it sets no disk space aside.
    test_share_mount(const std::string& backing, const std::string& mount_point,
                     std::uint64_t bytes_before_gone = UINT64_MAX, bool refuses_fallocate = false)
        : mount_point_(mount_point)
    {
#ifndef TEST_SHARE_PROGRAM
        why_not_ = "the stand-in share was not built (libfuse3's headers are missing)";
        (void)backing;
        (void)bytes_before_gone;
        (void)refuses_fallocate;
#else
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            why_not_ = "no /dev/fuse here";
            return;
        }
        const std::string bytes = std::to_string(bytes_before_gone);
        server_ = ::fork();
        if (server_ == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) ::dup2(null, STDERR_FILENO);
            ::execl(TEST_SHARE_PROGRAM, TEST_SHARE_PROGRAM, backing.c_str(), mount_point.c_str(), bytes.c_str(),
                    refuses_fallocate ? "no-fallocate" : "", static_cast<char*>(nullptr));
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
                why_not_ = "FUSE cannot be mounted here";
                return;
            }
            const timespec pause{0, 5'000'000};
            ::nanosleep(&pause, nullptr);
        }
        why_not_ = "the stand-in share did not come up within 10 s";
#endif
    }

    ~test_share_mount()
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
            ::kill(server_, SIGTERM);
            ::waitpid(server_, nullptr, 0);
        }
    }
    test_share_mount(const test_share_mount&) = delete;
    test_share_mount& operator=(const test_share_mount&) = delete;

    bool mounted() const
    {
        return mounted_;
    }
    const std::string& why_not() const
    {
        return why_not_;
    }

private:
    std::string mount_point_;
    pid_t server_ = -1;
    bool mounted_ = false;
    std::string why_not_;
};

}  // namespace share_test
