// Safe replacement of an output file through a temporary file and renameat(2).
#include "output_file.h"

#include <cerrno>
#include <climits>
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

// Gives the file its mode. A file system that keeps no modes (a share mounted through gvfs) refuses every
// change with ENOTSUP; that is no failure, as the file simply has the share's own mode.
bool set_mode(int fd, mode_t mode)
{
    return ::fchmod(fd, mode) == 0 || errno == ENOTSUP || errno == EOPNOTSUPP;
}

}  // namespace

// Splits path into its folder, opened as dir_fd_, and its last name, and follows symbolic links in the last
// name to the name they end at. Each link is read relative to its own folder's descriptor, so no path longer
// than one given is ever formed. False for a loop, a name that cannot be a file (empty, "." or "..") and a
// folder that cannot be opened.
bool output_file::find_target(const char* path)
{
    std::string rest = path;
    for (int hops = 0;; ++hops) {
        const size_t slash = rest.rfind('/');
        const std::string name = slash == std::string::npos ? rest : rest.substr(slash + 1);
        if (name.empty() || name == "." || name == "..") {
            errno = EISDIR;
            return false;
        }
        if (slash != std::string::npos || dir_fd_ < 0) {
            // The folder as written, slash kept so that "/name" opens the root; a bare name stays in the
            // current folder or in the folder of the link that named it.
            const std::string folder = slash == std::string::npos ? "." : rest.substr(0, slash + 1);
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

// Opens the target for writing without emptying it. O_NONBLOCK keeps a pipe put there meanwhile from
// blocking the open; anything but a regular file is refused.
int output_file::open_in_place() const
{
    const int fd = ::openat(dir_fd_, name_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

output_file::output_file(const char* path)
{
    error_ = ENOENT;
    if (path == nullptr || *path == '\0') return;
    if (!find_target(path)) {
        error_ = errno;
        return;
    }

    mode_t keep_mode = 0;
    bool replacing = false;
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
        keep_mode = st.st_mode & 07777;
        replacing = true;
    } else if (errno != ENOENT) {
        error_ = errno;
        return;
    }
    for (unsigned attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = temp_name(attempt);
        fd_ = ::openat(dir_fd_, temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    error_ = fd_ < 0 ? errno : 0;
    if (fd_ < 0) {
        temp_.clear();
        // A folder that takes no new file may still hold a file the user can write: write that one in place,
        // once make_room() has made sure of the space.
        if (!replacing) return;
        fd_ = open_in_place();
        in_place_ = true;
        if (fd_ < 0) return;
        error_ = 0;
    } else if (replacing && !set_mode(fd_, keep_mode)) {
        fail(errno);
    }
    if (fd_ < 0) return;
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
    if (!temp_.empty()) ::unlinkat(dir_fd_, temp_.c_str(), 0);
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
