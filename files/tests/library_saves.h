// Saves and loads as the window program makes them, through the entry points bound by name from the built shared
// library, by the users of a lab team; the locks other programs take; and a look at a process that waits for one.
#pragma once

#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "quimbel.h"
#include "settings_rec.h"
#include "test_folder.h"

namespace files_test {

// Users and groups of a lab team, by number: the saver, a colleague, and a group both belong to.
constexpr uid_t saver = 61001, colleague = 61002;
constexpr gid_t saver_group = 61001, colleague_group = 61002, team = 61000;

// The library bound by name, as the window program binds it.
class bound_library {
public:
    bound_library() : handle_(dlopen(QUIMBEL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL)) {}
    ~bound_library()
    {
        if (handle_ != nullptr) dlclose(handle_);
    }
    bound_library(const bound_library&) = delete;
    bound_library& operator=(const bound_library&) = delete;
    bool loaded() const { return handle_ != nullptr; }
    template <typename Fn>
    Fn bind(const char* name) const
    {
        return reinterpret_cast<Fn>(dlsym(handle_, name));
    }

private:
    void* handle_;
};

inline const bound_library& library()
{
    static const bound_library bound;
    return bound;
}

// Two link settings, told apart by three fields, and the two common files that differ in two.
inline settings_rec link_settings(int which)
{
    settings_rec settings{};
    settings.general[0].filter_len = which == 0 ? 41 : 60;
    settings.downlink.scrambling_no = which == 0 ? 77 : 300;
    return settings;
}
inline const std::string host_names[2] = {"first-" + std::string(200, 'a'), "second-" + std::string(150, 'b')};

// Saves content which (0 or 1) of one file kind, or loads it and tells which one it was: -1 for a mix of both.
struct file_kind {
    const char* name;
    std::function<int32_t(const char* path, int which)> save;
    std::function<int32_t(const char* path, int& which)> load;
};

inline std::vector<file_kind> settings_kinds()
{
    const bound_library& lib = library();
    const auto save_config = lib.bind<save_Config_fn>("save_Config");
    const auto load_config = lib.bind<load_Config_fn>("load_Config");
    const auto save_common = lib.bind<save_Common_Config_fn>("save_Common_Config");
    const auto load_common = lib.bind<load_Common_Config_fn>("load_Common_Config");
    return {
        {"link settings",
         [=](const char* p, int which) {
             const settings_rec settings = link_settings(which);
             return save_config(p, &settings, 0, static_cast<int16_t>(1 + which));
         },
         [=](const char* p, int& which) {
             settings_rec back{};
             int16_t tab = 0;
             const int32_t result = load_config(p, &back, 0, &tab);
             which = -1;
             for (int w = 0; w < 2; ++w) {
                 const settings_rec s = link_settings(w);
                 if (back.general[0].filter_len == s.general[0].filter_len &&
                     back.downlink.scrambling_no == s.downlink.scrambling_no && tab == 1 + w) {
                     which = w;
                 }
             }
             return result;
         }},
        {"common settings",
         [=](const char* p, int which) {
             return save_common(p, host_names[which].c_str(), "10.0.0.1", 1, 1, static_cast<int16_t>(which), "/w");
         },
         [=](const char* p, int& which) {
             char host[1024] = {}, ip[256] = {}, folder[1024] = {};
             int16_t output = 0, addressing = 0, link = -1;
             const int32_t result = load_common(p, host, ip, &output, &addressing, &link, folder);
             which = -1;
             for (int w = 0; w < 2; ++w) {
                 if (host == host_names[w] && link == w) which = w;
             }
             return result;
         }},
    };
}

// A writer: saves content which (0 or 1, different bytes of the same size) of about size bytes where the file
// kind has a length of its own choosing (the waveform and the text file); a settings file is as long as it is.
// Returns the library's result code.
struct writer {
    const char* name;
    std::function<int32_t(const char* path, int which, size_t size)> save;
};

// The four writers of the library. The sample files hold a constant pair, (0.25, -0.5) or (-0.5, 0.25).
inline std::vector<writer> four_writers()
{
    const bound_library& lib = library();
    const auto awg = lib.bind<save_AWG_data_file_fn>("save_AWG_data_file");
    const auto ascii = lib.bind<save_ASCII_data_file_fn>("save_ASCII_data_file");
    const auto samples = [](int which, size_t count) {
        return std::vector<iq_pair>(count, which == 0 ? iq_pair{0.25, -0.5} : iq_pair{-0.5, 0.25});
    };
    std::vector<writer> writers = {
        {"waveform",
         [awg, samples](const char* p, int which, size_t size) {
             const std::vector<iq_pair> s = samples(which, size / 8);  // 8 bytes a pair
             const auto count = static_cast<int32_t>(s.size());
             return awg(p, s.data(), 0, 0, 0, 96e6, count, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0);
         }},
        {"text",
         [ascii, samples](const char* p, int which, size_t size) {
             const std::vector<iq_pair> s = samples(which, size / 47);  // "-5.00000000000000E-001, ..." CR LF
             return ascii(p, s.data(), static_cast<int32_t>(s.size()));
         }},
    };
    for (const file_kind& kind : settings_kinds()) {
        writers.push_back({kind.name, [save = kind.save](const char* p, int which, size_t) { return save(p, which); }});
    }
    return writers;
}

// How another program holds a whole file: flock(2), as flock(1) does, a classic POSIX record lock, which belongs
// to the process, or a lock of one open of the file.
struct lock_kind {
    const char* name;
    bool (*take)(int fd);
};

inline const lock_kind lock_kinds[] = {
    {"flock", [](int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; }},
    {"record lock",
     [](int fd) {
         struct flock whole {};
         whole.l_type = F_WRLCK;
         return fcntl(fd, F_SETLK, &whole) == 0;
     }},
    {"open-file-description lock",
     [](int fd) {
         struct flock whole {};
         whole.l_type = F_WRLCK;
         return fcntl(fd, F_OFD_SETLK, &whole) == 0;
     }},
};

// True once the child process has path open, or false after 20 s.
inline bool holds_open(pid_t child, const std::string& path)
{
    const std::string fds = "/proc/" + std::to_string(child) + "/fd";
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < give_up) {
        for (const std::string& fd : folder_names(fds)) {
            char link[PATH_MAX] = {};
            if (readlink((fds + "/" + fd).c_str(), link, sizeof link - 1) > 0 && path == link) return true;
        }
    }
    return false;
}

// Runs fn in a child process as root with /proc hidden in a mount namespace of its own, so that the writers use
// a named hidden temporary file; 98 where /proc cannot be hidden.
inline int without_proc(const std::function<int()>& fn)
{
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("none", "/proc", "tmpfs", 0, "size=16k") != 0) {
        return 98;
    }
    return fn();
}

}  // namespace files_test
