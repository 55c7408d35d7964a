// Another program holding a file locked, for the window tests of saves that must wait for it.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace app {

// How another program holds a file.
enum class lock_kind { none, ofd_shared, ofd_exclusive, posix_shared, flock_shared, flock_exclusive };

// Another process that holds path locked in the way given until the holder is destroyed.
class lock_holder {
public:
    lock_holder(const std::string& path, lock_kind kind)
    {
        int ready[2];
        if (pipe(ready) != 0 || pipe(release_) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            close(ready[0]);
            close(release_[1]);
            if (hold(path, kind)) {
                const char done = 1;
                if (write(ready[1], &done, 1) != 1) _exit(1);
            }
            close(ready[1]);
            char ignored;
            while (read(release_[0], &ignored, 1) > 0) {
            }
            _exit(0);
        }
        close(ready[1]);
        close(release_[0]);
        char done = 0;
        held_ = child_ > 0 && read(ready[0], &done, 1) == 1;
        close(ready[0]);
    }
    lock_holder(const lock_holder&) = delete;
    lock_holder& operator=(const lock_holder&) = delete;
    ~lock_holder() { release(); }

    bool held() const { return held_; }

    void release()
    {
        if (child_ <= 0) return;
        close(release_[1]);
        waitpid(child_, nullptr, 0);
        child_ = -1;
    }

private:
    // Runs in the child: only system calls.
    static bool hold(const std::string& path, lock_kind kind)
    {
        const int fd = open(path.c_str(), O_RDWR);
        if (fd < 0) return false;
        struct flock whole {};
        whole.l_whence = SEEK_SET;
        switch (kind) {
            case lock_kind::none:
                return true;
            case lock_kind::ofd_shared:
                whole.l_type = F_RDLCK;
                return fcntl(fd, F_OFD_SETLK, &whole) == 0;
            case lock_kind::ofd_exclusive:
                whole.l_type = F_WRLCK;
                return fcntl(fd, F_OFD_SETLK, &whole) == 0;
            case lock_kind::posix_shared:
                whole.l_type = F_RDLCK;
                return fcntl(fd, F_SETLK, &whole) == 0;
            case lock_kind::flock_shared:
                return flock(fd, LOCK_SH | LOCK_NB) == 0;
            case lock_kind::flock_exclusive:
                return flock(fd, LOCK_EX | LOCK_NB) == 0;
        }
        return false;
    }

    pid_t child_ = -1;
    int release_[2] = {-1, -1};
    bool held_ = false;
};

// True while this process has path open: a writer does from before it waits for a lock until it gives up.
inline bool opened_here(const std::string& path)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        if (std::filesystem::read_symlink(entry.path(), error) == path) return true;
    }
    return false;
}

}  // namespace app
