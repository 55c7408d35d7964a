// Safe replacement of an output file through a temporary file (unnamed where the file system allows) and
// renameat(2).
#include "output_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

// Links followed from one name before it counts as a loop, as many as the kernel follows.
constexpr int max_link_hops = 40;

bool write_all(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A short hidden name of its own, whatever the length of the target's: ".~" and 12 random hexadecimal digits.
// Creation with O_EXCL settles the rest, so two writers never share a file.
std::string temp_name(unsigned attempt)
{
    uint64_t x = 0;
    if (::getrandom(&x, sizeof x, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof x)) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        x = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(now.tv_sec) << 30) ^
            (static_cast<uint64_t>(getpid()) << 17);
    }
    x ^= uint64_t{attempt} * 0x9E3779B97F4A7C15u;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9u;
    x ^= x >> 32;
    static const char hex[] = "0123456789abcdef";
    std::string name = ".~";
    for (int i = 0; i < 12; ++i, x >>= 4) name.push_back(hex[x & 15]);
    return name;
}

// The process's file-creation mask, read without changing it: umask(2) can only set it, and setting it back
// would race with files other threads create meanwhile.
mode_t current_umask()
{
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr) {
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask & 0777);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Takes an exclusive lock on the whole open file, waiting for another holder up to in_place_lock_wait_ms. An
// open-file-description lock: it belongs to this open of the file, not to the process, so two writers in one
// process exclude each other too, and closing the file releases it.
bool lock_whole_file(int fd)
{
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    timespec pause{0, 1'000'000};
    for (long waited_ns = 0;;) {
        if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) return true;
        if ((errno != EAGAIN && errno != EACCES) || waited_ns >= output_file::in_place_lock_wait_ms * 1'000'000L) {
            if (errno == EACCES) errno = EAGAIN;
            return false;
        }
        ::nanosleep(&pause, nullptr);
        waited_ns += pause.tv_nsec;
        if (pause.tv_nsec < 64'000'000) pause.tv_nsec *= 2;
    }
}

// Gives the file its mode. A file system that keeps no modes (a share mounted through gvfs) refuses every
// change with ENOTSUP; that is no failure, as the file simply has the share's own mode.
bool set_mode(int fd, mode_t mode)
{
    return ::fchmod(fd, mode) == 0 || errno == ENOTSUP || errno == EOPNOTSUPP;
}

// Splits path at its last slash into the folder as written (slash kept, so that "/name" opens the root; "."
// for a bare name) and the last name.
void split_path(const std::string& path, std::string& folder, std::string& name)
{
    const size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int output_file::open_for_reading(const char* path)
{
    if (path == nullptr) {
        errno = ENOENT;
        return -1;
    }
    std::string folder, name;
    split_path(path, folder, name);
    const int dir = ::openat(AT_FDCWD, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return -1;
    const int fd = ::openat(dir, name.empty() ? "." : name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int error = errno;
    ::close(dir);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    errno = error;
    return fd;
}

// Splits path into its folder, opened as dir_fd_, and its last name, and follows symbolic links in the last
// name to the name they end at. Each link is read relative to its own folder's descriptor, so no path longer
// than one given is ever formed. False for a loop, a name that cannot be a file (empty, "." or "..") and a
// folder that cannot be opened.
bool output_file::find_target(const char* path)
{
    std::string rest = path;
    std::string folder, name;
    for (int hops = 0;; ++hops) {
        split_path(rest, folder, name);
        if (name.empty() || name == "." || name == "..") {
            errno = EISDIR;
            return false;
        }
        // A bare name stays in the current folder or in the folder of the link that named it.
        if (rest.find('/') != std::string::npos || dir_fd_ < 0) {
            const int dir =
                ::openat(dir_fd_ < 0 ? AT_FDCWD : dir_fd_, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (dir < 0) return false;
            if (dir_fd_ >= 0) ::close(dir_fd_);
            dir_fd_ = dir;
        }
        char link[PATH_MAX];
        const ssize_t n = ::readlinkat(dir_fd_, name.c_str(), link, sizeof link);
        if (n < 0) {
            name_ = name;
            return errno == EINVAL || errno == ENOENT;  // not a link, or missing: this is the target
        }
        if (static_cast<size_t>(n) >= sizeof link || hops == max_link_hops) {
            errno = ELOOP;
            return false;
        }
        rest.assign(link, static_cast<size_t>(n));
    }
}

// Opens the target for writing without emptying it and locks it against other writers. O_NONBLOCK keeps a pipe
// put there meanwhile from blocking the open; anything but a regular file is refused.
int output_file::open_in_place() const
{
    const int fd = ::openat(dir_fd_, name_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0 || !lock_whole_file(fd)) {
        const int error = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Opens a temporary file in the target's folder, readable by the owner alone until commit() gives it its mode:
// an unnamed one where the file system offers them and /proc lets it be named later, else a hidden one.
int output_file::open_temporary()
{
    if (::access("/proc/self/fd", X_OK) == 0) {
        const int fd = ::openat(dir_fd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temp_ = temp_name(attempt);
        const int fd = ::openat(dir_fd_, temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) {
            if (fd < 0) temp_.clear();
            return fd;
        }
    }
    temp_.clear();
    return -1;
}

// Gives the unnamed temporary file a hidden name of its own in the target's folder.
bool output_file::name_temporary()
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temp_name(attempt);
        if (::linkat(AT_FDCWD, self.c_str(), dir_fd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temp_ = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

output_file::output_file(const char* path)
{
    error_ = ENOENT;
    if (path == nullptr || *path == '\0') return;
    if (!find_target(path)) {
        error_ = errno;
        return;
    }

    struct stat st {};
    if (::fstatat(dir_fd_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        // A folder, a pipe or a device is no file to replace; opening a pipe for writing would wait for a reader.
        if (!S_ISREG(st.st_mode)) {
            error_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            return;
        }
        // A file the user may not write stays as it is, as if it had been opened in place.
        if (::faccessat(dir_fd_, name_.c_str(), W_OK, 0) != 0) {
            error_ = errno;
            return;
        }
        mode_ = st.st_mode & 07777;
        replacing_ = true;
    } else if (errno != ENOENT) {
        error_ = errno;
        return;
    }
    fd_ = open_temporary();
    error_ = fd_ < 0 ? errno : 0;
    if (fd_ < 0) {
        // A folder that takes no new file may still hold a file the user can write: write that one in place,
        // once make_room() has made sure of the space.
        if (!replacing_) return;
        fd_ = open_in_place();
        in_place_ = true;
        // A file system that writes no file in place (gvfs's SMB share) leaves the folder's refusal as the reason,
        // so that a read-only share says "Permission denied".
        if (fd_ < 0 && errno != ENOTSUP && errno != EOPNOTSUPP) error_ = errno;
        if (fd_ < 0) return;
        error_ = 0;
    }
    buffer_.reset(new (std::nothrow) char[buffer_size]);
    if (!buffer_) {
        error_ = ENOMEM;
        discard();
        return;
    }
}

output_file::~output_file()
{
    discard();
    if (dir_fd_ >= 0) ::close(dir_fd_);
}

void output_file::discard()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty() && ::unlinkat(dir_fd_, temp_.c_str(), 0) != 0 && errno != ENOENT) {
        // Say where it stays: the folder as the system names it now, then the hidden name.
        char folder[PATH_MAX];
        const std::string self = "/proc/self/fd/" + std::to_string(dir_fd_);
        const ssize_t n = ::readlink(self.c_str(), folder, sizeof folder);
        left_behind_ = n > 0 && static_cast<size_t>(n) < sizeof folder
                           ? std::string(folder, static_cast<size_t>(n)) + "/" + temp_
                           : temp_;
    }
    temp_.clear();
}

bool output_file::make_room(uint64_t size)
{
    if (fd_ < 0) return false;
    if (!in_place_) return true;
    const int refused = size > uint64_t{INT64_MAX} ? EFBIG
                        : size > 0                 ? ::posix_fallocate(fd_, 0, static_cast<off_t>(size))
                                                   : 0;
    if (refused != 0) {
        fail(refused);
        return false;
    }
    room_ = size;
    return true;
}

void output_file::write_out(const char* data, size_t size)
{
    if (size == 0 || failed_) return;
    // In place, a byte beyond the space set aside could meet a full disk after old bytes are gone.
    if (in_place_ && size > room_ - written_) {
        fail(ENOSPC);
        return;
    }
    if (!write_all(fd_, data, size)) fail(errno);
    written_ += size;
    // Start writing the file back to the disk while the rest is being produced, so that the final sync finds
    // little left to do. This only starts the write-back; errors surface at the sync.
    if (!in_place_ && written_ - synced_ >= writeback_step) {
        ::sync_file_range(fd_, static_cast<off_t>(synced_), static_cast<off_t>(written_ - synced_),
                          SYNC_FILE_RANGE_WRITE);
        synced_ = written_;
    }
}

void output_file::fail(int error)
{
    if (!failed_) error_ = error;
    failed_ = true;
}

void output_file::flush_buffer()
{
    write_out(buffer_.get(), used_);
    used_ = 0;
}

void output_file::write(const char* data, size_t size)
{
    if (size >= buffer_size) {  // large blocks go out without a copy
        flush_buffer();
        write_out(data, size);
        return;
    }
    while (size > 0) {
        if (used_ == buffer_size) flush_buffer();
        const size_t n = size < buffer_size - used_ ? size : buffer_size - used_;
        std::memcpy(buffer_.get() + used_, data, n);
        used_ += n;
        data += n;
        size -= n;
    }
}

bool output_file::commit()
{
    if (fd_ < 0) return false;
    flush_buffer();
    // In place, an old file longer than the new one loses its tail.
    if (in_place_ && !failed_ && ::ftruncate(fd_, static_cast<off_t>(written_)) != 0) fail(errno);
    if (!failed_ && ::fsync(fd_) != 0) fail(errno);
    if (!in_place_ && !failed_) {
        // Only now, complete and synced, may the file be read by others: the mode of the file it replaces, or
        // what a new file gets from the umask. Then an unnamed file gets its name.
        if (!set_mode(fd_, replacing_ ? mode_ : 0666 & ~current_umask())) fail(errno);
        if (!failed_ && temp_.empty() && !name_temporary()) fail(errno);
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(errno);
    if (!failed_ && !in_place_ && ::renameat(dir_fd_, temp_.c_str(), dir_fd_, name_.c_str()) != 0) fail(errno);
    if (failed_) {
        discard();
        return false;
    }
    temp_.clear();
    return true;
}

}  // namespace files
