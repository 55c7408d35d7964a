// Safe replacement of an output file through a temporary file (unnamed where the file system allows) and
// renameat(2).
#include "output_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <endian.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <linux/limits.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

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

// Writes zero bytes from offset on up to end and syncs them, so that the file system has found the room for them
// before anything else of the file is overwritten.
bool write_zeros(int fd, uint64_t offset, uint64_t end)
{
    if (offset >= end) return true;
    static const char zeros[64 * 1024] = {};
    while (offset < end) {
        const size_t n = end - offset < sizeof zeros ? static_cast<size_t>(end - offset) : sizeof zeros;
        const ssize_t w = ::pwrite(fd, zeros, n, static_cast<off_t>(offset));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = ENOSPC;
            return false;
        }
        offset += static_cast<uint64_t>(w);
    }
    return ::fdatasync(fd) == 0;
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

// A kind of lock, or of file attribute, that the file system does not offer: there is nothing of that kind to
// honour or to keep.
bool not_offered(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS;
}

// Now on the monotonic clock, in nanoseconds.
int64_t monotonic_ns()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// When a wait for other programs' locks that starts now is over.
int64_t lock_deadline_ns()
{
    return monotonic_ns() + output_file::lock_wait_ms * 1'000'000;
}

// Takes a lock on the whole open file, exclusive or shared, of both kinds that programs take: an
// open-file-description lock, which classic POSIX record locks meet too, and a flock(2) lock, which neither of
// those sees. Waits for holders of either until deadline_ns (monotonic), never holding one kind while it waits
// for the other. The open-file-description lock belongs to this open of the file, not to the process, so two
// writers in one process exclude each other too, and closing the file releases both. A kind the file system
// does not offer is skipped. False with errno EWOULDBLOCK once the wait is over, or with the error.
bool lock_whole_file(int fd, bool exclusive, int64_t deadline_ns)
{
    struct flock whole {};
    whole.l_type = exclusive ? F_WRLCK : F_RDLCK;
    whole.l_whence = SEEK_SET;
    struct flock none = whole;
    none.l_type = F_UNLCK;
    timespec pause{0, 1'000'000};
    for (;;) {
        bool busy = false;
        if (::fcntl(fd, F_OFD_SETLK, &whole) != 0) {
            if (errno != EAGAIN && errno != EACCES && !not_offered(errno)) return false;
            busy = errno == EAGAIN || errno == EACCES;
        }
        if (!busy && ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0 && !not_offered(errno)) {
            const int error = errno;
            ::fcntl(fd, F_OFD_SETLK, &none);
            if (error != EWOULDBLOCK) {
                errno = error;
                return false;
            }
            busy = true;
        }
        if (!busy) return true;
        const int64_t left_ns = deadline_ns - monotonic_ns();
        if (left_ns <= 0) {
            errno = EWOULDBLOCK;
            return false;
        }
        timespec nap = pause;
        if (nap.tv_nsec > left_ns) nap.tv_nsec = static_cast<long>(left_ns);
        ::nanosleep(&nap, nullptr);
        if (pause.tv_nsec < 64'000'000) pause.tv_nsec *= 2;
    }
}

constexpr char access_acl[] = "system.posix_acl_access";
constexpr char default_acl[] = "system.posix_acl_default";

// An ACL as the system stores it in the attributes above: a 4-byte version, then 8-byte entries of a tag, the
// permissions and an id, little endian.
constexpr size_t acl_header_bytes = 4, acl_entry_bytes = 8;
constexpr uint16_t acl_user_obj = 0x01, acl_user = 0x02, acl_group_obj = 0x04, acl_group = 0x08, acl_mask = 0x10,
                   acl_other = 0x20;

// An extended attribute as get(buffer, size) reads it (fgetxattr, getxattr or lgetxattr bound to a file and a
// name), with room enough however long it is. False with errno set where it cannot be read (ENODATA: none).
template <typename Get>
bool read_attribute(Get get, std::string& value)
{
    value.assign(256, '\0');
    for (;;) {
        const ssize_t n = get(value.data(), value.size());
        if (n >= 0) {
            value.resize(static_cast<size_t>(n));
            return true;
        }
        if (errno != ERANGE || value.size() >= XATTR_SIZE_MAX) {
            value.clear();
            return false;
        }
        value.assign(value.size() * 4 < XATTR_SIZE_MAX ? value.size() * 4 : XATTR_SIZE_MAX, '\0');
    }
}

// Gives fd's file the access ACL acl, or takes away the one it has (which a folder's default ACL may have
// given it) when acl is empty.
bool set_access_acl(int fd, const std::string& acl)
{
    const int r = acl.empty() ? ::fremovexattr(fd, access_acl) : ::fsetxattr(fd, access_acl, acl.data(), acl.size(), 0);
    return r == 0 || (acl.empty() && errno == ENODATA) || not_offered(errno);
}

// The folder's default ACL, read through a handle that may only name it (O_PATH): through /proc, else through
// an open for reading. Empty where it has none or it cannot be read.
std::string folder_default_acl(int dir_fd)
{
    const std::string self = "/proc/self/fd/" + std::to_string(dir_fd);
    std::string value;
    if (read_attribute([&](char* b, size_t n) { return ::getxattr(self.c_str(), default_acl, b, n); }, value) ||
        errno == ENODATA || not_offered(errno)) {
        return value;
    }
    const int dir = ::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return {};
    read_attribute([&](char* b, size_t n) { return ::fgetxattr(dir, default_acl, b, n); }, value);
    ::close(dir);
    return value;
}

// What the kernel gives a file created with mode 0666 in a folder with the default ACL acl: the ACL with its
// owner, owning-group (or mask) and other entries limited by 0666, and the mode that follows from them. acl
// becomes empty where the result says no more than the mode, as the kernel then keeps no ACL.
mode_t masked_by_create_mode(std::string& acl)
{
    mode_t mode = 0666;
    bool beyond_mode = false;
    uint16_t *group_obj = nullptr, *mask = nullptr;
    std::vector<uint16_t> perms((acl.size() - acl_header_bytes) / acl_entry_bytes);
    for (size_t i = 0; i < perms.size(); ++i) {
        uint16_t tag = 0, perm = 0;
        std::memcpy(&tag, acl.data() + acl_header_bytes + i * acl_entry_bytes, 2);
        std::memcpy(&perm, acl.data() + acl_header_bytes + i * acl_entry_bytes + 2, 2);
        perms[i] = le16toh(perm);
        switch (le16toh(tag)) {
            case acl_user_obj:
                perms[i] &= (mode >> 6) & 7;
                mode &= (perms[i] << 6) | ~S_IRWXU;
                break;
            case acl_other:
                perms[i] &= mode & 7;
                mode &= perms[i] | ~S_IRWXO;
                break;
            case acl_group_obj:
                group_obj = &perms[i];
                break;
            case acl_mask:
                mask = &perms[i];
                beyond_mode = true;
                break;
            case acl_user:
            case acl_group:
                beyond_mode = true;
                break;
        }
    }
    if (uint16_t* group_class = mask != nullptr ? mask : group_obj) {
        *group_class &= (mode >> 3) & 7;
        mode &= (*group_class << 3) | ~S_IRWXG;
    }
    if (!beyond_mode) {
        acl.clear();
        return mode;
    }
    for (size_t i = 0; i < perms.size(); ++i) {
        const uint16_t perm = htole16(perms[i]);
        std::memcpy(acl.data() + acl_header_bytes + i * acl_entry_bytes + 2, &perm, 2);
    }
    return mode;
}

// What an ordinary create (mode 0666) by this process gives a new file in the folder: the folder's default
// ACL limited by 0666 where it has one (the umask then plays no part), else 0666 less the umask. acl receives
// the ACL the file gets, empty for none.
mode_t ordinary_create(int dir_fd, std::string& acl)
{
    acl = folder_default_acl(dir_fd);
    if (acl.size() < acl_header_bytes || (acl.size() - acl_header_bytes) % acl_entry_bytes != 0) {
        acl.clear();
        return 0666 & ~current_umask();
    }
    return masked_by_create_mode(acl);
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

// True when fd is the file that name in the folder reaches now (links followed where follow is set): not one
// that was renamed over or removed since it was opened.
bool reaches(int dir_fd, const std::string& name, int fd, bool follow)
{
    struct stat by_name {}, opened{};
    return ::fstatat(dir_fd, name.c_str(), &by_name, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(fd, &opened) == 0 && by_name.st_dev == opened.st_dev && by_name.st_ino == opened.st_ino;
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
    if (name.empty()) name = ".";
    const int64_t deadline_ns = lock_deadline_ns();
    for (;;) {
        int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        int error = errno;
        struct stat st {};
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0)) {
            error = EINVAL;
        } else if (fd >= 0 && !lock_whole_file(fd, false, deadline_ns)) {
            error = errno;
        } else if (fd >= 0 && !reaches(dir, name, fd, true)) {
            // A writer replaced the file while this reader waited: read what it left, under the name, within the
            // same wait.
            ::close(fd);
            if (monotonic_ns() < deadline_ns) continue;
            fd = -1;
            error = EWOULDBLOCK;
        } else {
            ::close(dir);
            errno = error;
            return fd;
        }
        if (fd >= 0) ::close(fd);
        ::close(dir);
        errno = error;
        return -1;
    }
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

namespace {

// Opens the target for writing without emptying it: to read what a new file has to carry, and to lock or
// write it. O_NONBLOCK keeps a pipe put there meanwhile from blocking the open; anything but a regular file is
// refused.
int open_target(int dir_fd, const std::string& name, struct stat& st)
{
    const int fd = ::openat(dir_fd, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        const int error = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Reads an attribute of the file name in the folder without opening the file, as opening it could make a FUSE
// share hide it under a name of its own when it is replaced soon after: read(path, nullptr) through /proc, else
// read(nullptr, fd) through an open for writing, which the writer may do. An attribute the file lacks
// (ENODATA) or the file system does not offer counts as read. False where it cannot be read.
template <typename Read>
bool read_of_file(int dir_fd, const std::string& name, Read read)
{
    const std::string self = "/proc/self/fd/" + std::to_string(dir_fd) + "/" + name;
    if (read(self.c_str(), -1) || errno == ENODATA || not_offered(errno)) return true;
    struct stat st {};
    const int fd = open_target(dir_fd, name, st);
    if (fd < 0) return not_offered(errno);
    const bool read_through_fd = read(nullptr, fd) || errno == ENODATA || not_offered(errno);
    ::close(fd);
    return read_through_fd;
}

// The access ACL of the file name in the folder, into acl (empty where it has none).
bool read_file_access_acl(int dir_fd, const std::string& name, std::string& acl)
{
    return read_of_file(dir_fd, name, [&](const char* path, int fd) {
        return read_attribute(
            [&](char* b, size_t n) {
                return path != nullptr ? ::lgetxattr(path, access_acl, b, n) : ::fgetxattr(fd, access_acl, b, n);
            },
            acl);
    });
}

constexpr char user_prefix[] = "user.";

// Calls each(name) for every user.* attribute name in a list as listxattr(2) gives it.
template <typename Each>
bool each_user_name(const std::string& names, Each each)
{
    for (size_t at = 0; at < names.size();) {
        const size_t end = names.find('\0', at);
        const std::string name = names.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (name.compare(0, sizeof user_prefix - 1, user_prefix) == 0 && !each(name)) return false;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return true;
}

// The user.* extended attributes of the file name in the folder (tags and notes that desktop tools attach).
bool read_user_attributes(int dir_fd, const std::string& name, std::vector<output_file::attribute>& attributes)
{
    return read_of_file(dir_fd, name, [&](const char* path, int fd) {
        attributes.clear();
        std::string names;
        if (!read_attribute(
                [&](char* b, size_t n) { return path != nullptr ? ::llistxattr(path, b, n) : ::flistxattr(fd, b, n); },
                names)) {
            return false;
        }
        return each_user_name(names, [&](const std::string& key) {
            std::string value;
            if (read_attribute(
                    [&](char* b, size_t n) {
                        return path != nullptr ? ::lgetxattr(path, key.c_str(), b, n)
                                               : ::fgetxattr(fd, key.c_str(), b, n);
                    },
                    value)) {
                attributes.emplace_back(key, value);
                return true;
            }
            return errno == ENODATA;  // removed meanwhile
        });
    });
}

// Gives fd's file exactly the user.* attributes given: the ones it has beyond them go. False where one cannot
// be given, a file system that keeps none included.
bool give_user_attributes(int fd, const std::vector<output_file::attribute>& attributes)
{
    std::string names;
    if (read_attribute([&](char* b, size_t n) { return ::flistxattr(fd, b, n); }, names) &&
        !each_user_name(names, [&](const std::string& key) {
            for (const output_file::attribute& kept : attributes) {
                if (kept.first == key) return true;
            }
            return ::fremovexattr(fd, key.c_str()) == 0 || errno == ENODATA;
        })) {
        return false;
    }
    for (const output_file::attribute& a : attributes) {
        if (::fsetxattr(fd, a.first.c_str(), a.second.data(), a.second.size(), 0) != 0) return false;
    }
    return true;
}

// A FUSE file system hides a file that is still open when another file is renamed over it, under a name of its
// own that stays behind until the last close reaches the server.
bool on_fuse(int dir_fd)
{
    constexpr decltype(statfs::f_type) fuse_magic = 0x65735546;
    struct statfs fs {};
    return ::fstatfs(dir_fd, &fs) == 0 && fs.f_type == fuse_magic;
}

}  // namespace

bool output_file::names_file(int fd) const
{
    return reaches(dir_fd_, name_, fd, false);
}

// Looks at what the name reaches now: nothing (a new file), or a regular file that this user may write, whose
// attributes a new file is to carry. False, with error_ set, for anything else.
bool output_file::examine_target()
{
    replacing_ = false;
    replaceable_ = true;
    old_ = {};
    old_acl_.clear();
    old_attributes_.clear();
    if (::fstatat(dir_fd_, name_.c_str(), &old_, AT_SYMLINK_NOFOLLOW) != 0) {
        error_ = errno;
        return errno == ENOENT;
    }
    // A folder, a pipe or a device is no file to replace; opening a pipe for writing would wait for a reader.
    if (!S_ISREG(old_.st_mode)) {
        error_ = S_ISDIR(old_.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    // A file the user may not write stays as it is, as if it had been opened in place.
    if (::faccessat(dir_fd_, name_.c_str(), W_OK, 0) != 0) {
        error_ = errno;
        return false;
    }
    replacing_ = true;
    // Another name of the same file would keep the old content, and an ACL or attribute that cannot be read
    // cannot be given to a new file: such a file is written in place.
    replaceable_ = old_.st_nlink <= 1 && read_file_access_acl(dir_fd_, name_, old_acl_) &&
                   read_user_attributes(dir_fd_, name_, old_attributes_);
    return true;
}

// Opens a temporary file in the target's folder that nobody else can open before commit(): an unnamed one
// where the file system offers them and /proc lets it be named later, made as an ordinary file is (the kernel
// applies the umask or the folder's default ACL); else a hidden one readable by the owner alone, whose mode
// commit() settles. Open for reading too, so that commit() can copy it into a file that took the target's place.
int output_file::open_temporary()
{
    if (::access("/proc/self/fd", X_OK) == 0) {
        const int fd = ::openat(dir_fd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        unnamed_ = fd >= 0;
        if (fd >= 0) return fd;
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temp_ = temp_name(attempt);
        const int fd = ::openat(dir_fd_, temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) {
            if (fd < 0) temp_.clear();
            return fd;
        }
    }
    temp_.clear();
    return -1;
}

// Gives the new file what the old one has, as far as it can be given before the file is complete: all of it to
// an unnamed file, which nobody can open, and to a hidden one only its group and user attributes while it is
// readable by its owner alone (commit() gives the rest). False where the system refuses a step, or where a hidden
// file would need another owner and could be opened by that owner before it is complete: the target is then
// written in place.
// The order matters: a change of owner clears the set-ID bits and an ACL sets the group bits, so the mode comes
// last.
bool output_file::carries_old_attributes()
{
    struct stat now {};
    if (::fstat(fd_, &now) != 0) return false;
    if (!unnamed_ && now.st_uid != old_.st_uid) return false;
    if ((now.st_uid != old_.st_uid || now.st_gid != old_.st_gid) && ::fchown(fd_, old_.st_uid, old_.st_gid) != 0 &&
        !not_offered(errno)) {
        return false;
    }
    return give_user_attributes(fd_, old_attributes_) &&
           (!unnamed_ || (set_access_acl(fd_, old_acl_) && set_mode(fd_, old_.st_mode & 07777)));
}

// On the complete temporary file: the ACL and mode of the file it replaces, or of an ordinary new file, where
// the file does not have them yet. An unnamed file has all but the mode from the start; the writes may have
// cleared its set-ID bits, so the mode is given again.
bool output_file::give_final_attributes()
{
    if (replacing_) return (unnamed_ || set_access_acl(fd_, old_acl_)) && set_mode(fd_, old_.st_mode & 07777);
    if (unnamed_) return true;
    std::string acl;
    const mode_t mode = ordinary_create(dir_fd_, acl);
    return set_access_acl(fd_, acl) && set_mode(fd_, mode);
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

// The file the name reaches now, opened and locked as an in-place writer locks it, so that the replacement
// waits for a program that has the file locked and never goes past it. A file that is not the one the writer
// began with (replaced or made meanwhile, also while this waits) is adopted: the new file takes its attributes,
// or, where it cannot carry them, the writer copies itself into it in place (in_place_ is then set). Returns -1
// where there is nothing to lock: no file, one that cannot be opened for writing (a share that opens nothing
// for writing in place), or one on a FUSE file system, which would keep the locked file behind; also when a
// step failed (failed_ is then set).
int output_file::hold_target()
{
    const bool fuse = on_fuse(dir_fd_);
    const int64_t deadline_ns = lock_deadline_ns();
    for (;;) {
        struct stat now {};
        if (::fstatat(dir_fd_, name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(now.st_mode)) return -1;
        const bool examined = replacing_ && now.st_dev == old_.st_dev && now.st_ino == old_.st_ino;
        if (!examined && !adopt_target()) return -1;
        if (fuse && !in_place_) return -1;
        struct stat opened {};
        const int target = open_target(dir_fd_, name_, opened);
        if (target < 0) {
            if (in_place_) fail(errno);
            return -1;
        }
        if (!lock_whole_file(target, true, deadline_ns)) {
            fail(errno);
            ::close(target);
            return -1;
        }
        if (opened.st_dev == old_.st_dev && opened.st_ino == old_.st_ino && names_file(target)) return target;
        ::close(target);
        in_place_ = false;
    }
}

// Takes the file the name reaches now as the one to replace. False with failed_ set where this user
// may not write it; false without where a new file cannot stand for it: in_place_ is then set, for commit() to
// copy the new file into it.
bool output_file::adopt_target()
{
    if (!examine_target()) {
        if (error_ != ENOENT) fail(error_);
        if (!failed_) error_ = 0;  // gone again: the rename makes the file
        return false;
    }
    in_place_ = !replaceable_ || !carries_old_attributes();
    return true;
}

// Copies the complete temporary file into target, the locked file the name reaches, as an in-place writer
// writes: once the room is sure. The temporary file is closed and removed.
void output_file::rewrite_in_place(int target)
{
    const int temp = fd_;
    const uint64_t size = written_;
    fd_ = target;
    written_ = 0;
    synced_ = 0;
    if (make_room(size)) {
        for (uint64_t at = 0; at < size && !failed_;) {
            const size_t want = size - at < buffer_size ? static_cast<size_t>(size - at) : buffer_size;
            const ssize_t n = ::pread(temp, buffer_.get(), want, static_cast<off_t>(at));
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                fail(n < 0 ? errno : EIO);
                break;
            }
            write_out(buffer_.get(), static_cast<size_t>(n));
            at += static_cast<uint64_t>(n);
        }
    }
    ::close(temp);
    remove_temporary();
}

output_file::output_file(const char* path)
{
    error_ = ENOENT;
    if (path == nullptr || *path == '\0') return;
    if (!find_target(path)) {
        error_ = errno;
        return;
    }
    const int64_t deadline_ns = lock_deadline_ns();
    for (;;) {
        if (!examine_target()) return;
        error_ = 0;
        if (replaceable_) {
            fd_ = open_temporary();
            error_ = fd_ < 0 ? errno : 0;
            if (fd_ >= 0 && replacing_ && !carries_old_attributes()) {
                discard();
                unnamed_ = false;
                error_ = 0;
            }
        }
        if (fd_ >= 0 || !replacing_) break;
        // A folder that takes no new file may still hold a file the user can write: write that one in place,
        // once make_room() has made sure of the space. So is a file that a new file could not stand for.
        struct stat opened {};
        const int target = open_target(dir_fd_, name_, opened);
        if (target < 0) {
            // A file system that writes no file in place (gvfs's SMB share) leaves the folder's refusal as the
            // reason, so that a read-only share says "Permission denied".
            if (error_ == 0 || (errno != ENOTSUP && errno != EOPNOTSUPP)) error_ = errno;
            return;
        }
        if (!lock_whole_file(target, true, deadline_ns)) {
            error_ = errno;
            ::close(target);
            return;
        }
        if (names_file(target)) {
            fd_ = target;
            in_place_ = true;
            error_ = 0;
            break;
        }
        // Replaced while this writer waited: start again on the file the name reaches now.
        ::close(target);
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

void output_file::remove_temporary()
{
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

void output_file::discard()
{
    // In place, space made sure of but not yet written goes again: the file keeps its old size.
    if (fd_ >= 0 && in_place_ && written_ == 0 && room_ > static_cast<uint64_t>(old_size_)) {
        ::ftruncate(fd_, old_size_);
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    remove_temporary();
}

bool output_file::make_room(uint64_t size)
{
    if (fd_ < 0) return false;
    if (!in_place_) return true;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        fail(errno);
        return false;
    }
    old_size_ = st.st_size;
    // fallocate(2) itself, not posix_fallocate(): where the file system cannot set space aside, the C library's
    // stand-in reads and writes the file a byte per block, which fails on a file open for writing only. There
    // the part beyond the old end is written first, with zeros, and synced; only then may old bytes go.
    int refused = 0;
    if (size > uint64_t{INT64_MAX}) {
        refused = EFBIG;
    } else if (size > 0 && ::fallocate(fd_, 0, 0, static_cast<off_t>(size)) != 0) {
        refused = errno;
        if (not_offered(refused)) refused = write_zeros(fd_, static_cast<uint64_t>(old_size_), size) ? 0 : errno;
    }
    if (refused != 0) {
        // A refusal may have set part of the space aside and moved the end: the file gets its old size back.
        if (::ftruncate(fd_, old_size_) != 0) refused = errno;
        fail(refused);
        return false;
    }
    room_ = size;
    return true;
}

void output_file::write_out(const char* data, size_t size)
{
    if (size == 0 || failed_) return;
    // In place, a byte beyond the room made sure of could meet a full disk after old bytes are gone.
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
    int target = -1;
    if (!in_place_) {
        if (!failed_ && ::fsync(fd_) != 0) fail(errno);
        // The target's locks come before the name: a writer killed while it waits for them leaves an unnamed
        // file, which goes by itself.
        if (!failed_) target = hold_target();
        if (!failed_ && in_place_ && target >= 0) {
            rewrite_in_place(target);
            target = -1;
        }
    }
    // In place, an old file longer than the new one loses its tail.
    if (in_place_ && !failed_ && ::ftruncate(fd_, static_cast<off_t>(written_)) != 0) fail(errno);
    if (in_place_ && !failed_ && ::fsync(fd_) != 0) fail(errno);
    if (!in_place_ && !failed_) {
        // Only now, complete and synced, may a hidden file be read by others. Then an unnamed file gets its name.
        if (!give_final_attributes()) fail(errno);
        if (!failed_ && unnamed_ && !name_temporary()) fail(errno);
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(errno);
    if (!failed_ && !in_place_ && ::renameat(dir_fd_, temp_.c_str(), dir_fd_, name_.c_str()) != 0) fail(errno);
    if (target >= 0) ::close(target);
    if (failed_) {
        discard();
        return false;
    }
    temp_.clear();
    return true;
}

}  // namespace files
