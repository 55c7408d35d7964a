// The look-ups against the local name service only: localhost and names that can never exist.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "quimbel.h"

namespace {

TEST(AddressLookup, LocalhostBothWays) {
    char address[256];
    std::memset(address, '#', sizeof address);
    ASSERT_EQ(Get_IP_Address("localhost", address), 0);
    EXPECT_STREQ(address, "127.0.0.1");
    ASSERT_EQ(Get_IP_Address("127.0.0.1", address), 0);  // a dotted address stands for itself
    EXPECT_STREQ(address, "127.0.0.1");

    char name[256];
    std::memset(name, '#', sizeof name);
    ASSERT_EQ(Get_Host_Name("127.0.0.1", name), 0);
    ASSERT_NE(std::memchr(name, '\0', sizeof name), nullptr);
    EXPECT_GT(std::strlen(name), 0u);
    char back[256] = {};
    ASSERT_EQ(Get_IP_Address(name, back), 0) << name;
    EXPECT_EQ(std::string(back).substr(0, 4), "127.");
}

TEST(AddressLookup, NotFoundLeavesTheBufferUntouched) {
    const char* names[] = {"no-such-instrument.invalid", "", "bad name with blanks.invalid"};
    for (const char* n : names) {
        SCOPED_TRACE(n);
        char buffer[256] = "keep";
        EXPECT_EQ(Get_IP_Address(n, buffer), 1);
        EXPECT_STREQ(buffer, "keep");
    }
    // 192.0.2.0/24 is reserved for documentation and has no reverse entry.
    char buffer[256] = "keep";
    EXPECT_EQ(Get_Host_Name("192.0.2.1", buffer), 1);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(Get_Host_Name(nullptr, buffer), 1);
    EXPECT_EQ(Get_IP_Address(nullptr, buffer), 1);
}

}  // namespace
