// The remembered folder written into the common settings file: kept whole or left out.
#include <gtest/gtest.h>

#include <string>

#include "logic/remembered_folder.h"

namespace {

TEST(FolderToSave, AFolderTheFileCannotGiveBackWholeIsLeftOut)
{
    const std::string longest = "/" + std::string(239, 'x') + "/";  // 241 characters
    const struct {
        const char* name;
        std::string folder;
        std::string saved;
    } cases[] = {
        {"an ordinary folder", "/data/waves/", "/data/waves/"},
        {"none", "", ""},
        {"241 characters", longest, longest},
        {"242 characters", longest + "y", ""},
        {"a line break", "/data/a\nb/", ""},
        {"a carriage return", "/data/a\rb/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::folder_to_save(c.folder), c.saved);
    }
}

}  // namespace
