// File names and PAPR box texts of the waveform output commands.
#include <gtest/gtest.h>

#include <string>

#include "logic/file_names.h"
#include "logic/papr_display.h"

namespace {

struct extension_case {
    const char* path;
    const char* expected;
};

// Only the last path component is examined for a dot, so dots in folder names such as "d.1" are
// ignored. A leading-dot name like ".hidden" counts wholly as an extension. A trailing slash or an
// empty path leaves only ".ref".
TEST(ChangeExtension, ReplacesOrAppendsOnlyInTheFileName)
{
    const extension_case cases[] = {
        {"x.zqf", "x.ref"},
        {"x", "x.ref"},
        {"a.b.c", "a.b.ref"},
        {"x.", "x.ref"},
        {"/d.1/wave", "/d.1/wave.ref"},
        {"/d.1/wave.zqf", "/d.1/wave.ref"},
        {"/home/u/w/sig.zqf", "/home/u/w/sig.ref"},
        {"//server/share/x.dat", "//server/share/x.ref"},
        {"rel/dir.v2/", "rel/dir.v2/.ref"},
        {"", ".ref"},
        {".hidden", ".ref"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string path = c.path;
        const std::string result = app::Change_Extension(path, "ref");
        EXPECT_EQ(result, c.expected);
        // Change_Extension takes the path by reference and rewrites it as well as returning the
        // result.
        EXPECT_EQ(path, c.expected) << "the result is also written back into the argument";
    }
}

TEST(ChosenPath, SplitsIntoRememberedFolderAndTitle)
{
    // The folder keeps its trailing slash. A bare name yields an empty folder and is itself the
    // title.
    EXPECT_EQ(app::folder_of("/w/sig.zqf"), "/w/");
    EXPECT_EQ(app::file_title_of("/w/sig.zqf"), "sig.zqf");
    EXPECT_EQ(app::folder_of("/a.b/c/wave"), "/a.b/c/");
    EXPECT_EQ(app::folder_of("/wave"), "/");
    EXPECT_EQ(app::folder_of("wave"), "");
    EXPECT_EQ(app::file_title_of("wave"), "wave");
}

// Exact halves round upward: 10.125 gives "10.13". 99.995 carries into a third integer digit,
// "100.00". A small negative that rounds to zero shows no minus sign.
TEST(PaprBox, RoundsHalfUpToTwoDecimals)
{
    const struct {
        double db;
        const char* text;
    } cases[] = {
        {3.14159, "3.14"}, {2.5, "2.50"},      {2.999, "3.00"},    {0.0, "0.00"},
        {0.005, "0.01"},   {0.004999, "0.00"}, {10.125, "10.13"},  {12.3449, "12.34"},
        {-0.004, "0.00"},  {-1.256, "-1.26"},  {99.995, "100.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.db);
        EXPECT_EQ(app::format_crest_factor(c.db), c.text);
    }
}

}  // namespace
