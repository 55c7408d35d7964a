// Folders, copy, delete and dlopen/dlsym.
#include "ui/system_operations.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "output_file.h"

namespace app::ui {

std::string executable_folder()
{
    std::error_code ec;
    // /proc/self/exe is a symlink to the running executable; where it cannot be read, the current
    // folder is returned instead.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return process_current_folder();
    return exe.parent_path().string();
}

std::string process_current_folder()
{
    std::error_code ec;
    const auto folder = std::filesystem::current_path(ec);
    return ec ? std::string(".") : folder.string();
}

namespace {

// The copy of copy_file_replacing: false with error set and reason the system's error number.
bool copy_onto(const std::string& from, const std::string& to, std::string& error, int& reason)
{
    // Records the reason and builds the message; left_behind, when not empty, names a partial copy
    // that stayed on disk.
    const auto failed = [&](int error_number, const std::string& left_behind = {}) {
        reason = error_number;
        error = "cannot copy " + from + " to " + to + ": " + std::strerror(error_number);
        if (!left_behind.empty()) error += "; the partial copy " + left_behind + " could not be removed";
        return false;
    };
    // Closes the source on every return below.
    struct source_file {
        int fd;
        ~source_file()
        {
            if (fd >= 0) ::close(fd);
        }
    } const file{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
    const int in = file.fd;
    if (in < 0) return failed(errno);
    struct stat source {};
    if (::fstat(in, &source) != 0) return failed(errno);
    // Directories, devices and pipes are refused with EINVAL before the output file is created, so
    // to is untouched.
    if (!S_ISREG(source.st_mode)) return failed(EINVAL);

    // The file library's own replacement: the copy lands in a temporary file beside to, which replaces to only
    // once the whole copy is written and synced, and is removed (where the share still allows it) otherwise.
    files::output_file out(to.c_str());
    if (!out.is_open()) return failed(out.error_number());
    // A false from make_room for the source's size ends the copy before any byte is read.
    if (!out.make_room(static_cast<std::uint64_t>(source.st_size))) return failed(out.error_number());
    for (;;) {
        // Each round reads straight into room reserved in the output buffer, then advances by the
        // bytes read, so short reads are fine; a read of 0 ends the file.
        char* room = out.reserve(files::output_file::buffer_size);
        const ssize_t n = ::read(in, room, files::output_file::buffer_size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int read_error = errno;
            // Abandoned before failing, so the partial output is given up rather than committed.
            out.abandon();
            return failed(read_error, out.left_behind());
        }
        if (n == 0) break;
        out.advance(static_cast<size_t>(n));
    }
    if (!out.commit()) return failed(out.error_number(), out.left_behind());
    return true;
}

}  // namespace

bool copy_file_replacing(const std::string& from, const std::string& to, std::string& error)
{
    // reason carries copy_onto's error number out past the destructors that close its files.
    int reason = 0;
    if (copy_onto(from, to, error, reason)) return true;
    // Only now, with every file of the copy closed (which may change errno).
    errno = reason;
    return false;
}

bool remove_file(const std::string& path, std::string& error)
{
    std::error_code ec;
    // remove returns false without an error when path does not exist, hence the "no such file"
    // text; it also removes an empty folder.
    if (!std::filesystem::remove(path, ec)) {
        error = "cannot delete " + path + (ec ? ": " + ec.message() : std::string(": no such file"));
        return false;
    }
    return true;
}

void* bind_entry_in_folder(const std::string& folder, const std::string& library_file, const std::string& entry_name,
                           std::string& error)
{
    static std::mutex guard;
    static std::map<std::string, void*> opened;
    // The lock covers the whole call, so two threads never open the same path twice or race on the
    // map.
    const std::lock_guard<std::mutex> lock(guard);
    // A '/' in the name would place the library outside folder, so such names are refused.
    if (library_file.find('/') != std::string::npos) {
        error = "library name " + library_file + " holds a folder";
        return nullptr;
    }
    const std::string path = folder + "/" + library_file;
    // operator[] inserts a null handle for a new path; a failed dlopen leaves it null, so a later
    // call tries again; loaded handles are never closed.
    void*& handle = opened[path];
    if (handle == nullptr) {
        // RTLD_NOW resolves every symbol at load, so a missing dependency fails here; RTLD_LOCAL
        // keeps the library's symbols out of later loads.
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = dlerror();
            error = "cannot load " + path + (why != nullptr ? ": " + std::string(why) : std::string());
            return nullptr;
        }
    }
    // Clears any earlier error, so the one read after dlsym belongs to this lookup.
    dlerror();
    void* entry = dlsym(handle, entry_name.c_str());
    if (entry == nullptr) {
        const char* why = dlerror();
        error =
            "cannot find " + entry_name + " in " + path + (why != nullptr ? ": " + std::string(why) : std::string());
    }
    return entry;
}

}  // namespace app::ui
