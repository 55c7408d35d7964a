/*
 * Tests of save_AWG_data_file that read back the written waveform file and compare it with the
 * expected text records and the little-endian sample codes. Each test writes into its own
 * test_folder. A file's DATE record depends on the clock, so it is checked against every second
 * between the write's start and end and then cut out before the rest is compared. The remaining
 * tests cover the rules for the marker block, silent input, the size of one radio frame, and the
 * range of the sample codes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "quimbel.h"
#include "test_folder.h"

namespace {

using files_test::read_file;
using files_test::test_folder;

// Lowest byte first; for example 16382 (0x3FFE) gives the bytes FE 3F 00 00.
std::string le32(uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
            static_cast<char>(v >> 24)};
}

// The DATE record, newline included, as it reads for second t in local time.
std::string date_record(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "{DATE:%4d/%02d/%02d;%02d:%02d:%02d}\n", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// The file with its DATE record checked against the clock and cut out.
std::string without_date(const std::string& bytes, std::time_t before, std::time_t after) {
    // Searching for the newline from start keeps the cut on the DATE record's own line.
    const size_t start = bytes.find("{DATE:");
    const size_t end = bytes.find('\n', start);
    EXPECT_NE(start, std::string::npos);
    const std::string date = bytes.substr(start, end + 1 - start);
    bool matches = false;
    // The clock may tick during the write, so each second from before to after is tried.
    for (std::time_t t = before; t <= after; ++t) matches = matches || date == date_record(t);
    EXPECT_TRUE(matches) << date;
    // The record and its newline are both dropped, so expected holds no blank line in its place.
    return bytes.substr(0, start) + bytes.substr(end + 1);
}

// PAPR is written as the fifth argument, then the third and fourth. 0.5 is the peak here, so it
// maps to the top code 16382. Two pairs come out as three, WAVEDATA:24 being 3 x 8 bytes.
TEST(SaveAwgDataFile, WholeFileByteForByte) {
    test_folder dir;
    const std::vector<iq_pair> s = {{0.5, -0.25}, {-0.5, 0.0}};
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(save_AWG_data_file(dir.file("a.zqf").c_str(), s.data(), 1.5, 2.25, 3.75, 96e6, 2, 1,
                                 2, 10, 20, -5, 1,  // marker 1 positive, a negative rest written as it is
                                 3, 1, 2, 3, 2),    // marker 2 negative
              0);
    const std::time_t after = std::time(nullptr);
    const std::string expected = std::string("{COMMENT:3GPPWaveform}\n") +
                                 "{PAPR:3.750000;1.500000;2.250000}\n"
                                 "{IQFILTER:FLT50M}\n{IQGAIN:1.0;1.0}\n{IQOFFSET:0.0;0.0}\n"
                                 "{MARKERMODE:SEQ}\n{MARKER1:ON;POS;10;20;-5;1}\n{MARKER2:ON;NEG;1;2;3;1}\n"
                                 "{SAMPLINGFREQ:9.600000e+007}\n{IQOUTPUT:FIX}\n{WAVEDATA:24;" +
                                 // +peak -> 16382, -0.25 -> 4096, -peak -> 1, 0 -> 8192; then one padding pair
                                 le32(16382) + le32(4096) + le32(1) + le32(8192) + le32(8192) + le32(8192) + "}";
    EXPECT_EQ(without_date(read_file(dir.file("a.zqf")), before, after), expected);
}

TEST(SaveAwgDataFile, MarkerBlockRules) {
    struct row { int m1_mode, m1_pol, m2_mode, m2_pol; const char* block; };
    // A block appears only when some mode is above 1 and some polarity is 1 or 2. A marker's own
    // record needs both: its mode above 1 and polarity 1 (POS) or 2 (NEG).
    const row rows[] = {
        {1, 0, 1, 0, ""},                                                 // both off
        {2, 0, 1, 0, ""},                                                 // no polarity at all
        {1, 1, 1, 2, ""},                                                 // polarities but no mode above 1
        {2, 1, 1, 0, "{MARKERMODE:SEQ}\n{MARKER1:ON;POS;7;8;9;1}\n"},
        {1, 0, 3, 2, "{MARKERMODE:SEQ}\n{MARKER2:ON;NEG;4;5;6;1}\n"},   // only marker 2
        {2, 0, 1, 1, "{MARKERMODE:SEQ}\n"},                               // block, but neither record qualifies
        {2, 5, 2, 1, "{MARKERMODE:SEQ}\n{MARKER2:ON;POS;4;5;6;1}\n"},   // polarity 5 is none
        {3, 2, 2, 1, "{MARKERMODE:SEQ}\n{MARKER1:ON;NEG;7;8;9;1}\n{MARKER2:ON;POS;4;5;6;1}\n"},
    };
    test_folder dir;
    const iq_pair s{0.1, 0.2};
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.m1_mode << "," << r.m1_pol << "," << r.m2_mode << "," << r.m2_pol);
        ASSERT_EQ(save_AWG_data_file(dir.file("m.zqf").c_str(), &s, 0, 0, 0, 96e6, 1, 0, r.m1_mode, 7, 8, 9,
                                     r.m1_pol, r.m2_mode, 4, 5, 6, r.m2_pol),
                  0);
        const std::string bytes = read_file(dir.file("m.zqf"));
        // 19 is the length of "{IQOFFSET:0.0;0.0}\n", so from is the first byte after that record.
        const size_t from = bytes.find("{IQOFFSET:0.0;0.0}\n") + 19;
        const size_t to = bytes.find("{SAMPLINGFREQ:");
        EXPECT_EQ(bytes.substr(from, to - from), r.block);
    }
}

TEST(SaveAwgDataFile, SilenceAndSizes) {
    test_folder dir;
    std::vector<iq_pair> silence(3, {0.0, 0.0});
    double ci, cq, ciq;
    // With all-zero input the crest factors come out 0, and the PAPR record shows it.
    CalcCrestFactor(silence.data(), 3, &ci, &cq, &ciq);
    ASSERT_EQ(save_AWG_data_file(dir.file("z.zqf").c_str(), silence.data(), ci, cq, ciq, 3.84e6, 3, 0, 1, 0, 0, 0,
                                 0, 1, 0, 0, 0, 0),
              0);
    const std::string bytes = read_file(dir.file("z.zqf"));
    EXPECT_NE(bytes.find("{PAPR:0.000000;0.000000;0.000000}\n"), std::string::npos);
    EXPECT_NE(bytes.find("{SAMPLINGFREQ:3.840000e+006}\n"), std::string::npos);
    std::string codes;
    for (int n = 0; n < 6; ++n) codes += le32(8192);
    // 13 is the length of "{WAVEDATA:24;" and 25 is the 24 code bytes plus "}". Here three pairs
    // give three pairs, with no padding.
    EXPECT_EQ(bytes.substr(bytes.size() - 13 - 25), "{WAVEDATA:24;" + codes + "}");

    // One frame at 96 MHz announces eight bytes per pair; the last Q code is followed directly by "}".
    std::vector<iq_pair> frame(960'000, {0.0, 0.0});
    frame[5] = {1.0, -1.0};
    ASSERT_EQ(save_AWG_data_file(dir.file("f.zqf").c_str(), frame.data(), 0, 0, 0, 96e6, 960'000, 0, 1, 0, 0, 0, 0,
                                 1, 0, 0, 0, 0),
              0);
    const std::string big = read_file(dir.file("f.zqf"));
    // 18 is the length of "{WAVEDATA:7680000;"; 7,680,000 is 960,000 pairs x 8 bytes.
    const size_t data = big.find("{WAVEDATA:7680000;") + 18;
    ASSERT_EQ(big.size(), data + 7'680'000 + 1);
    // Pair 5 starts at byte 5 x 8 = 40. +1 and -1 are the peak, so they give 16382 and 1.
    EXPECT_EQ(big.substr(data + 40, 8), le32(16382) + le32(1));
    EXPECT_EQ(big.back(), '}');
}

TEST(SaveAwgDataFile, CodesStayInFourteenBits) {
    test_folder dir;
    std::vector<iq_pair> s;
    for (int n = 0; n < 4000; ++n) s.push_back({std::sin(n * 0.37) * 3.0, std::cos(n * 0.11) * -2.9});
    // The last pair sets the peak to 3.5, so both extreme codes must turn up. With it there are
    // 4001 pairs, which is 32008 bytes.
    s.push_back({-3.5, 3.5});
    ASSERT_EQ(save_AWG_data_file(dir.file("c.zqf").c_str(), s.data(), 0, 0, 0, 96e6, static_cast<int32_t>(s.size()),
                                 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0),
              0);
    const std::string bytes = read_file(dir.file("c.zqf"));
    const size_t data = bytes.find("{WAVEDATA:") + std::string("{WAVEDATA:32008;").size();
    // The start values lie outside any 14-bit code, so the first code read replaces both.
    int lowest = 1 << 20, highest = -1;
    for (size_t n = 0; n < 2 * s.size(); ++n) {
        uint32_t v = 0;
        // Byte 3 is read first and shifted highest, which undoes le32.
        for (int b = 3; b >= 0; --b) v = v << 8 | static_cast<unsigned char>(bytes[data + 4 * n + b]);
        lowest = std::min<int>(lowest, static_cast<int>(v));
        highest = std::max<int>(highest, static_cast<int>(v));
    }
    EXPECT_EQ(lowest, 1);
    EXPECT_EQ(highest, 16382);
}

}  // namespace
