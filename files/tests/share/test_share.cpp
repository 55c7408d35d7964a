// A stand-in for a network share mounted through FUSE, over a local folder: like a share mounted by gvfs it keeps
// no modes (every mode or owner change is refused with ENOTSUP) and offers no unnamed temporary files. Given a
// byte count, it behaves as a server that goes away once that many bytes were written: from then on every
// write, sync, rename, removal and creation fails with EIO, while the folder can still be listed and read. With
// "no-fallocate" it cannot set disk space aside, as FUSE file systems such as exFAT's often cannot.
//
// Usage: test_share BACKING_FOLDER MOUNT_POINT [BYTES_BEFORE_GONE [no-fallocate]]. Runs in the foreground until
// unmounted.
#define FUSE_USE_VERSION 31
#include <fuse3/fuse.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

std::string backing;
uint64_t bytes_before_gone = UINT64_MAX;
uint64_t bytes_written = 0;

std::string real(const char* path)
{
    return backing + path;
}
bool gone()
{
    return bytes_written >= bytes_before_gone;
}
int result(int r)
{
    return r < 0 ? -errno : r;
}

int share_getattr(const char* path, struct stat* st, fuse_file_info*)
{
    return result(::lstat(real(path).c_str(), st));
}

int share_readdir(const char* path, void* buf, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags)
{
    DIR* d = ::opendir(real(path).c_str());
    if (d == nullptr) return -errno;
    while (const dirent* e = ::readdir(d)) fill(buf, e->d_name, nullptr, 0, fuse_fill_dir_flags{});
    ::closedir(d);
    return 0;
}

int share_open(const char* path, fuse_file_info* fi)
{
    if (gone() && (fi->flags & O_ACCMODE) != O_RDONLY) return -EIO;
    const int fd = ::open(real(path).c_str(), fi->flags & ~(O_CREAT | O_EXCL));
    if (fd < 0) return -errno;
    fi->fh = static_cast<uint64_t>(fd);
    return 0;
}

int share_create(const char* path, mode_t, fuse_file_info* fi)
{
    if (gone()) return -EIO;
    // The server decides the mode, whatever was asked.
    const int fd = ::open(real(path).c_str(), fi->flags | O_CREAT, 0644);
    if (fd < 0) return -errno;
    fi->fh = static_cast<uint64_t>(fd);
    return 0;
}

int share_read(const char*, char* buf, size_t size, off_t offset, fuse_file_info* fi)
{
    return result(static_cast<int>(::pread(static_cast<int>(fi->fh), buf, size, offset)));
}

int share_write(const char*, const char* buf, size_t size, off_t offset, fuse_file_info* fi)
{
    if (gone()) return -EIO;
    const ssize_t n = ::pwrite(static_cast<int>(fi->fh), buf, size, offset);
    if (n < 0) return -errno;
    bytes_written += static_cast<uint64_t>(n);
    return static_cast<int>(n);
}

int share_fsync(const char*, int, fuse_file_info* fi)
{
    return gone() ? -EIO : result(::fsync(static_cast<int>(fi->fh)));
}
int share_flush(const char*, fuse_file_info*)
{
    return gone() ? -EIO : 0;
}

int share_release(const char*, fuse_file_info* fi)
{
    ::close(static_cast<int>(fi->fh));
    return 0;
}

int share_truncate(const char* path, off_t size, fuse_file_info* fi)
{
    if (gone()) return -EIO;
    return result(fi != nullptr ? ::ftruncate(static_cast<int>(fi->fh), size) : ::truncate(real(path).c_str(), size));
}

int share_fallocate(const char*, int mode, off_t offset, off_t length, fuse_file_info* fi)
{
    if (gone()) return -EIO;
    return result(::fallocate(static_cast<int>(fi->fh), mode, offset, length));
}

int share_rename(const char* from, const char* to, unsigned int flags)
{
    if (gone()) return -EIO;
    if (flags != 0) return -EINVAL;
    return result(::rename(real(from).c_str(), real(to).c_str()));
}

int share_unlink(const char* path)
{
    return gone() ? -EIO : result(::unlink(real(path).c_str()));
}
int share_chmod(const char*, mode_t, fuse_file_info*)
{
    return -ENOTSUP;
}
int share_chown(const char*, uid_t, gid_t, fuse_file_info*)
{
    return -ENOTSUP;
}
int share_utimens(const char*, const timespec*, fuse_file_info*)
{
    return 0;
}
int share_statfs(const char*, struct statvfs* st)
{
    return result(::statvfs(backing.c_str(), st));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s BACKING_FOLDER MOUNT_POINT [BYTES_BEFORE_GONE]\n", argv[0]);
        return 2;
    }
    backing = argv[1];
    if (argc > 3) bytes_before_gone = std::strtoull(argv[3], nullptr, 10);
    fuse_operations ops{};
    ops.getattr = share_getattr;
    ops.readdir = share_readdir;
    ops.open = share_open;
    ops.create = share_create;
    ops.read = share_read;
    ops.write = share_write;
    ops.fsync = share_fsync;
    ops.flush = share_flush;
    ops.release = share_release;
    ops.truncate = share_truncate;
    if (argc <= 4 || std::strcmp(argv[4], "no-fallocate") != 0) ops.fallocate = share_fallocate;
    ops.rename = share_rename;
    ops.unlink = share_unlink;
    ops.chmod = share_chmod;
    ops.chown = share_chown;
    ops.utimens = share_utimens;
    ops.statfs = share_statfs;
    char* args[] = {argv[0], argv[2], const_cast<char*>("-f"), const_cast<char*>("-s"), nullptr};
    return fuse_main(4, args, &ops, nullptr);
}
