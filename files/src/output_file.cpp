// Safe replacement of an output file through a temporary file and rename(2).
#include "output_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

bool write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A hidden name beside the target that no other writer is likely to pick; creation with O_EXCL settles the rest.
// The target's name is shortened so that the temporary name stays within the 255-byte name limit.
std::string temp_name(const std::string& target, unsigned attempt) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t x = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(now.tv_sec) << 30) ^
                 (static_cast<uint64_t>(getpid()) << 17) ^ (uint64_t{attempt} * 0x9E3779B97F4A7C15u);
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9u;
    x ^= x >> 32;
    static const char hex[] = "0123456789abcdef";
    const size_t slash = target.rfind('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    std::string name = target.substr(0, base) + ".~" + target.substr(base, 200) + ".";
    for (int i = 0; i < 8; ++i, x >>= 4) name.push_back(hex[x & 15]);
    return name;
}

}  // namespace

output_file::output_file(const char* path) {
    if (path == nullptr || *path == '\0') return;
    target_ = path;

    // Write through a symbolic link to the file it names instead of replacing the link.
    struct stat st{};
    if (::lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path, resolved) != nullptr) target_ = resolved;
    }

    mode_t keep_mode = 0;
    bool replacing = false;
    if (::stat(target_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return;
        if (!S_ISREG(st.st_mode)) {
            fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            direct_ = true;
        } else {
            // A file the user may not write stays as it is, as if it had been opened in place.
            if (::access(target_.c_str(), W_OK) != 0) return;
            keep_mode = st.st_mode & 07777;
            replacing = true;
        }
    }
    if (!direct_) {
        for (unsigned attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            temp_ = temp_name(target_, attempt);
            fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST) break;
        }
        if (fd_ < 0) {
            temp_.clear();
            // A folder that takes no new file may still hold a file the user can write: empty and write that
            // one in place, as opening it for writing would.
            if (!replacing) return;
            fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            direct_ = true;
            in_place_ = true;
        } else if (replacing && ::fchmod(fd_, keep_mode) != 0) {
            failed_ = true;
        }
    }
    if (fd_ < 0) return;
    buffer_.reset(new (std::nothrow) char[buffer_size]);
    if (!buffer_) {
        discard();
        return;
    }
}

output_file::~output_file() { discard(); }

void output_file::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

void output_file::write_out(const char* data, size_t size) {
    if (size == 0 || failed_) return;
    if (!write_all(fd_, data, size)) failed_ = true;
    written_ += size;
    // Start writing the file back to the disk while the rest is being produced, so that the final sync finds
    // little left to do. This only starts the write-back; errors surface at the sync.
    if (!direct_ && written_ - synced_ >= writeback_step) {
        ::sync_file_range(fd_, static_cast<off_t>(synced_), static_cast<off_t>(written_ - synced_),
                          SYNC_FILE_RANGE_WRITE);
        synced_ = written_;
    }
}

void output_file::flush_buffer() {
    write_out(buffer_.get(), used_);
    used_ = 0;
}

void output_file::write(const char* data, size_t size) {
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

bool output_file::commit() {
    if (fd_ < 0) return false;
    flush_buffer();
    if ((!direct_ || in_place_) && !failed_ && ::fsync(fd_) != 0) failed_ = true;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) failed_ = true;
    if (!failed_ && !direct_ && ::rename(temp_.c_str(), target_.c_str()) != 0) failed_ = true;
    if (failed_) {
        discard();
        return false;
    }
    temp_.clear();
    return true;
}

}  // namespace files
