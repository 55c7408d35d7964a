// Small file systems mounted on a folder of a test and unmounted on the way out, to fill up. They need root.
#pragma once

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace files_test {

// A tmpfs of a few MB mounted on a folder of the test, unmounted on the way out.
class small_disk {
public:
    small_disk(const std::string& folder, const std::string& options) : folder_(folder)
    {
        mkdir(folder.c_str(), 0700);
        mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
        error_ = errno;
    }
    ~small_disk()
    {
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    }
    small_disk(const small_disk&) = delete;
    small_disk& operator=(const small_disk&) = delete;
    bool mounted() const { return mounted_; }
    const char* error() const { return std::strerror(error_); }

private:
    std::string folder_;
    bool mounted_ = false;
    int error_ = 0;
};

}  // namespace files_test
