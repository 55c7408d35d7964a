// A stand-in for a folder holding a file whose read never returns, as /proc/kmsg does for root while the kernel
// logs nothing: a FUSE file system with one folder and three files. Listing the folder and the files' attributes
// answer at once; opening a file works. A read of "stuck" (no extension) or "stuck.kmsg" (an extension no file
// type claims) blocks until the server is killed, and the kernel then fails the read; "notes.txt" reads back
// its name.
//
// Usage: stuck_share MOUNT_POINT. Runs in the foreground, with a thread per request, until killed.
#define FUSE_USE_VERSION 31
#include <fuse3/fuse.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view readable_name = "notes.txt";
constexpr std::string_view listed[] = {"stuck", "stuck.kmsg", "notes.txt"};

bool is_listed(std::string_view path)
{
    if (path.empty() || path[0] != '/') return false;
    for (const std::string_view name : listed) {
        if (path.substr(1) == name) return true;
    }
    return false;
}

int share_getattr(const char* path, struct stat* st, fuse_file_info*)
{
    std::memset(st, 0, sizeof *st);
    st->st_uid = ::getuid();
    st->st_gid = ::getgid();
    if (std::string_view(path) == "/") {
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
        return 0;
    }
    if (!is_listed(path)) return -ENOENT;
    st->st_mode = S_IFREG | 0644;
    st->st_nlink = 1;
    const std::string_view name = std::string_view(path).substr(1);
    st->st_size = name == readable_name ? static_cast<off_t>(name.size()) : 4096;
    return 0;
}

int share_readdir(const char* path, void* buf, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags)
{
    if (std::string_view(path) != "/") return -ENOTDIR;
    fill(buf, ".", nullptr, 0, fuse_fill_dir_flags{});
    fill(buf, "..", nullptr, 0, fuse_fill_dir_flags{});
    for (const std::string_view name : listed) fill(buf, name.data(), nullptr, 0, fuse_fill_dir_flags{});
    return 0;
}

int share_open(const char* path, fuse_file_info* fi)
{
    if (!is_listed(path)) return -ENOENT;
    if ((fi->flags & O_ACCMODE) != O_RDONLY) return -EACCES;
    fi->direct_io = 1;  // every read reaches the server, none is answered from the page cache
    return 0;
}

int share_read(const char* path, char* buf, size_t size, off_t offset, fuse_file_info*)
{
    const std::string_view name = std::string_view(path).substr(1);
    if (name != readable_name) {
        for (;;) ::pause();
    }
    if (offset >= static_cast<off_t>(name.size())) return 0;
    const size_t n = std::min(size, name.size() - static_cast<size_t>(offset));
    std::memcpy(buf, name.data() + offset, n);
    return static_cast<int>(n);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MOUNT_POINT\n", argv[0]);
        return 2;
    }
    fuse_operations ops{};
    ops.getattr = share_getattr;
    ops.readdir = share_readdir;
    ops.open = share_open;
    ops.read = share_read;
    char* args[] = {argv[0], argv[1], const_cast<char*>("-f"), nullptr};
    return fuse_main(3, args, &ops, nullptr);
}
