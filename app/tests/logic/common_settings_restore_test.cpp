// What start-up takes over from the common settings file: buffer texts and the octets of the saved address.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "logic/common_settings_restore.h"
#include "logic/network_address.h"

namespace {

using octets = std::array<int16_t, 4>;

TEST(IpOctets, EachOctetIsItsLeadingNumberClampedAndAMissingOneIsZero)
{
    const struct {
        const char* address;
        octets expected;
        const char* dotted;
    } cases[] = {
        {"10.0.0.7", {10, 0, 0, 7}, "10.0.0.7"},
        {"192.168.1.255", {192, 168, 1, 255}, "192.168.1.255"},
        {"0.0.0.0", {0, 0, 0, 0}, "0.0.0.0"},
        {"010.001.0.07", {10, 1, 0, 7}, "10.1.0.7"},
        {"300.256.999.1000", {255, 255, 255, 255}, "255.255.255.255"},
        {"99999999999999999999.1.2.3", {255, 1, 2, 3}, "255.1.2.3"},
        {"-4.+5.6.7", {0, 5, 6, 7}, "0.5.6.7"},
        {" 1. 2 .3x.4 ", {1, 2, 3, 4}, "1.2.3.4"},
        {"1.2", {1, 2, 0, 0}, "1.2.0.0"},
        {"1.2.3", {1, 2, 3, 0}, "1.2.3.0"},
        {"1.2.3.4.5", {1, 2, 3, 4}, "1.2.3.4"},
        {"1..3.4", {1, 0, 3, 4}, "1.0.3.4"},
        {"instrument.lab", {0, 0, 0, 0}, "0.0.0.0"},
        {"", {0, 0, 0, 0}, "0.0.0.0"},
        {"....", {0, 0, 0, 0}, "0.0.0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // Each dotted field yields its leading number, so "3x" gives 3 and "010" gives 10. A sign
        // is read: "-4" clamps to 0 and "+5" is 5. Digits beyond any integer range saturate at
        // 255, an empty or missing field gives 0, and fields past the fourth are ignored.
        const octets got = app::ip_octets_of(c.address);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(app::dotted_address(got), c.dotted);
        // Parsing the dotted form of the result gives the same octets back, so an address that is
        // written and then restored does not drift.
        EXPECT_EQ(app::ip_octets_of(app::dotted_address(got)), got) << "what is stored reads back the same";
    }
}

TEST(WrittenText, IsTheTextBeforeTheFirstZeroOrNothingWhenTheBufferWasLeftAlone)
{
    std::array<char, 8> buffer{};
    buffer.fill(' ');
    // With no zero byte anywhere, the buffer counts as never written and yields no value, even
    // though it holds blanks.
    EXPECT_FALSE(app::written_text(buffer.data(), buffer.size()).has_value()) << "blanks without a zero";

    const std::string written = " host";  // a value keeps its leading blank
    std::copy(written.begin(), written.end(), buffer.begin());
    buffer[written.size()] = '\0';
    EXPECT_EQ(app::written_text(buffer.data(), buffer.size()), written);

    buffer[0] = '\0';
    EXPECT_EQ(app::written_text(buffer.data(), buffer.size()), std::string());

    buffer.fill('x');
    buffer.back() = '\0';
    // A zero at the last place leaves seven written characters, the longest text an 8-byte buffer
    // can return.
    EXPECT_EQ(app::written_text(buffer.data(), buffer.size()), std::string(7, 'x'));
}

}  // namespace
