// Why a save or load failed: errno as the entry point returns 6 (writers) or 5 (readers), which the window
// program reads to tell another program's lock from other failures. Bound from the built library, as the
// window program binds it.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "quimbel.h"
#include "settings_rec.h"
#include "test_folder.h"

namespace {

using files_test::read_file;
using files_test::test_folder;
using files_test::write_file;

template <typename Fn>
Fn bound(const char* name)
{
    static void* const library = dlopen(QUIMBEL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    return library != nullptr ? reinterpret_cast<Fn>(dlsym(library, name)) : nullptr;
}

TEST(FailureReason, EveryEntryPointSaysInErrnoWhetherItGaveUpOnAnotherProgramsLock)
{
    const auto awg = bound<save_AWG_data_file_fn>("save_AWG_data_file");
    const auto ascii = bound<save_ASCII_data_file_fn>("save_ASCII_data_file");
    const auto config = bound<save_Config_fn>("save_Config");
    const auto load_config = bound<load_Config_fn>("load_Config");
    const auto common = bound<save_Common_Config_fn>("save_Common_Config");
    const auto load_common = bound<load_Common_Config_fn>("load_Common_Config");
    ASSERT_TRUE(awg && ascii && config && load_config && common && load_common) << dlerror();

    const std::vector<iq_pair> samples(500, {0.25, -0.5});
    settings_rec settings{};
    settings_rec loaded{};
    settings_rec unsavable{};
    unsavable.general[0].freq_error = std::nan("");
    const std::string long_folder(common_folder_max_chars + 1, 'f');
    char host[256], ip[256], folder[256];
    int16_t output = 0, addressing = 0, link = 0, tab = 0;
    struct entry {
        const char* name;
        int32_t failure;  // the code that carries a reason
        std::function<int32_t(const char* path)> call;
        std::function<int32_t(const char* path)> refused;  // a call with a value the writer refuses; none for readers
    };
    const entry entries[] = {
        {"save_AWG_data_file", 6,
         [&](const char* p) { return awg(p, samples.data(), 0, 0, 0, 96e6, 500, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0); },
         [&](const char* p) { return awg(p, nullptr, 0, 0, 0, 96e6, 500, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0); }},
        {"save_ASCII_data_file", 6, [&](const char* p) { return ascii(p, samples.data(), 500); },
         [&](const char* p) { return ascii(p, nullptr, 500); }},
        {"save_Config", 6, [&](const char* p) { return config(p, &settings, 0, 1); },
         [&](const char* p) { return config(p, &unsavable, 0, 1); }},
        {"save_Common_Config", 6, [&](const char* p) { return common(p, "host", "10.0.0.1", 1, 1, 0, "/w"); },
         [&](const char* p) { return common(p, "host", "10.0.0.1", 1, 1, 0, long_folder.c_str()); }},
        {"load_Config", 5, [&](const char* p) { return load_config(p, &loaded, 0, &tab); }, nullptr},
        {"load_Common_Config", 5,
         [&](const char* p) { return load_common(p, host, ip, &output, &addressing, &link, folder); }, nullptr},
    };

    // Each entry point on a file held locked for longer than anyone waits, on a path in a missing folder (the
    // readers: a missing file), and with a value it refuses; all at once, so the lock waits overlap.
    test_folder dir;
    struct use {
        std::string name;
        const std::function<int32_t(const char*)>* call;
        std::string path;
        int32_t expected_result;
        int expected_errno;
        int32_t result = -1;
        int error = 0;
    };
    std::vector<use> uses;
    std::vector<int> holders;
    const std::string old_file = "another program's file\n";
    for (const entry& e : entries) {
        const std::string held = dir.file(std::string(e.name) + ".held");
        write_file(held, old_file);
        const int holder = open(held.c_str(), O_RDWR);
        ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0) << std::strerror(errno);
        holders.push_back(holder);
        uses.push_back({std::string(e.name) + " of a held file", &e.call, held, e.failure, EWOULDBLOCK});
        uses.push_back(
            {std::string(e.name) + " in a missing folder", &e.call, dir.file("missing/file"), e.failure, ENOENT});
        if (e.refused) {
            uses.push_back({std::string(e.name) + " of a refused value", &e.refused, dir.file(e.name), 6, EINVAL});
        }
    }
    std::vector<std::thread> threads;
    for (use& u : uses) {
        threads.emplace_back([&u] {
            errno = EWOULDBLOCK;  // a reason left from before must not show through
            u.result = (*u.call)(u.path.c_str());
            u.error = errno;
        });
    }
    for (std::thread& t : threads) t.join();
    for (int holder : holders) close(holder);

    for (const use& u : uses) {
        SCOPED_TRACE(u.name);
        EXPECT_EQ(u.result, u.expected_result);
        EXPECT_EQ(u.error, u.expected_errno) << std::strerror(u.error);
        if (u.expected_errno == EWOULDBLOCK) {
            EXPECT_EQ(read_file(u.path), old_file);
        }
    }
}

}  // namespace
