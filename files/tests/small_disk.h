// Small file systems mounted on a folder of a test and unmounted on the way out, to fill up: a tmpfs, and an
// ext4 file system in an image file on a loop device. Both need root.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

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

// Runs a program found on PATH and waits for it. Empty when it exited with 0, else what went wrong and what it
// printed.
inline std::string run_program(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return "no pipe: " + std::string(std::strerror(errno));
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return args[0] + " could not be run";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return args[0] + " was not found";
    return args[0] + " failed (status " + std::to_string(status) + "): " + said;
}

// An ext4 file system of size_mb MB, made in the file image without blocks kept for root, and loop-mounted on
// folder. mounted() is false where it cannot be had, and why_not() then says why.
class ext4_image {
public:
    ext4_image(const std::string& folder, const std::string& image, int size_mb) : folder_(folder)
    {
        mkdir(folder.c_str(), 0700);
        const int fd = open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const bool sized = fd >= 0 && ftruncate(fd, off_t{size_mb} << 20) == 0;
        if (fd >= 0) close(fd);
        if (!sized) {
            why_not_ = "cannot make the image file " + image + ": " + std::strerror(errno);
            return;
        }
        why_not_ = run_program({"mkfs.ext4", "-q", "-F", "-m", "0", "-b", "4096", image});
        if (!why_not_.empty()) {
            why_not_ = "cannot make an ext4 file system (needs e2fsprogs): " + why_not_;
            return;
        }
        why_not_ = run_program({"mount", "-o", "loop", image, folder});
        if (!why_not_.empty()) {
            why_not_ = "cannot loop-mount an ext4 image here (needs root and loop devices): " + why_not_;
            return;
        }
        mounted_ = true;
    }
    // mount(8) set the loop device to go away with the mount.
    ~ext4_image()
    {
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    }
    ext4_image(const ext4_image&) = delete;
    ext4_image& operator=(const ext4_image&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& why_not() const { return why_not_; }

private:
    std::string folder_;
    bool mounted_ = false;
    std::string why_not_;
};

}  // namespace files_test
