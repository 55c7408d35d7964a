// Folders, copy, delete and dlopen/dlsym.
#include "ui/system_operations.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

namespace app::ui {

std::string executable_folder()
{
    std::error_code ec;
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

bool copy_file_replacing(const std::string& from, const std::string& to, std::string& error)
{
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy " + from + " to " + to + ": " + ec.message();
        return false;
    }
    return true;
}

bool remove_file(const std::string& path, std::string& error)
{
    std::error_code ec;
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
    const std::lock_guard<std::mutex> lock(guard);
    if (library_file.find('/') != std::string::npos) {
        error = "library name " + library_file + " holds a folder";
        return nullptr;
    }
    const std::string path = folder + "/" + library_file;
    void*& handle = opened[path];
    if (handle == nullptr) {
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = dlerror();
            error = "cannot load " + path + (why != nullptr ? ": " + std::string(why) : std::string());
            return nullptr;
        }
    }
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
