// The built shared library, bound by name as the window program binds it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "number_format.h"
#include "output_file.h"
#include "quimbel.h"
#include "test_folder.h"

namespace {

// Each test opens the library anew. RTLD_NOW makes a symbol the library cannot resolve fail dlopen
// at once, and RTLD_LOCAL keeps its names reachable only through this handle.
class SharedLibrary : public testing::Test {
protected:
    void SetUp() override {
        handle_ = dlopen(QUIMBEL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
    }
    void TearDown() override {
        if (handle_ != nullptr) dlclose(handle_);
    }
    template <typename Fn>
    Fn bind(const char* name) {
        // dlsym gives nullptr for a name the library does not export; the cast gives the pointer
        // the type Fn, and nothing checks that type against the exported function.
        return reinterpret_cast<Fn>(dlsym(handle_, name));
    }
    void* handle_ = nullptr;
};

// Six entry points are only looked up; the other three are also called, which shows the bound
// pointers reach working code.
TEST_F(SharedLibrary, ExportsTheNineEntryPointsByName) {
    EXPECT_NE(bind<save_AWG_data_file_fn>("save_AWG_data_file"), nullptr);
    EXPECT_NE(bind<save_Config_fn>("save_Config"), nullptr);
    EXPECT_NE(bind<load_Config_fn>("load_Config"), nullptr);
    EXPECT_NE(bind<save_Common_Config_fn>("save_Common_Config"), nullptr);
    EXPECT_NE(bind<load_Common_Config_fn>("load_Common_Config"), nullptr);
    EXPECT_NE(bind<Get_Host_Name_fn>("Get_Host_Name"), nullptr);

    const auto crest = bind<CalcCrestFactor_fn>("CalcCrestFactor");
    ASSERT_NE(crest, nullptr);
    const iq_pair s[2] = {{1.0, 0.0}, {0.0, 0.0}};
    double i = 0, q = 0, iq = 0;
    EXPECT_EQ(crest(s, 2, &i, &q, &iq), 0);
    EXPECT_NEAR(i, 3.0103, 1e-4);

    const auto text = bind<save_ASCII_data_file_fn>("save_ASCII_data_file");
    ASSERT_NE(text, nullptr);
    files_test::test_folder dir;
    // Count 1 writes only the first pair, as one CR LF line.
    EXPECT_EQ(text(dir.file("t.txt").c_str(), s, 1), 0);
    EXPECT_EQ(files_test::read_file(dir.file("t.txt")), "1.00000000000000E+000, 0.00000000000000E+000\r\n");

    const auto address = bind<Get_IP_Address_fn>("Get_IP_Address");
    ASSERT_NE(address, nullptr);
    char buffer[256] = {};
    EXPECT_EQ(address("localhost", buffer), 0);
}

TEST_F(SharedLibrary, HidesEverythingElse) {
    // The names looked up are the mangled forms of these declarations; pinning them keeps the look-ups from
    // passing only because a changed signature changed the name.
    static_assert(std::is_same_v<decltype(&files::format_exponent), char* (*)(double, int, bool, char*)>);
    static_assert(std::is_same_v<decltype(&files::output_file::commit), bool (files::output_file::*)()>);
    // nullptr means the name is not exported from the library.
    EXPECT_EQ(dlsym(handle_, "_ZN5files15format_exponentEdibPc"), nullptr);
    EXPECT_EQ(dlsym(handle_, "_ZN5files11output_file6commitEv"), nullptr);
}

}  // namespace
