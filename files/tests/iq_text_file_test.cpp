/*
 * Tests the text writer for I/Q pairs, both through save_ASCII_data_file and by driving
 * files::write_iq_text on an output_file directly. Each pair becomes one line of two numbers with
 * 15 significant digits and a signed three-digit exponent, joined by a comma and a blank and ended
 * by CR LF. The tests check exact bytes, line counts and how closely values read back, and that
 * splitting the work over several threads produces identical bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "iq_text_file.h"
#include "output_file.h"
#include "quimbel.h"
#include "test_folder.h"

namespace {

using files_test::read_file;
using files_test::split_lines;
using files_test::test_folder;

TEST(SaveAsciiDataFile, LinesWithCrLfAndThreeDigitExponents) {
    test_folder dir;
    // -0.0 keeps its sign in print, and 1e-300 and 7e200 need the third exponent digit.
    const std::vector<iq_pair> s = {{0.5, -0.25}, {0.0, -0.0}, {1.0 / 3.0, -123456.789}, {-1e-300, 7e200}};
    ASSERT_EQ(save_ASCII_data_file(dir.file("a.txt").c_str(), s.data(), 4), 0);
    EXPECT_EQ(read_file(dir.file("a.txt")),
              "5.00000000000000E-001, -2.50000000000000E-001\r\n"
              "0.00000000000000E+000, -0.00000000000000E+000\r\n"
              "3.33333333333333E-001, -1.23456789000000E+005\r\n"
              "-1.00000000000000E-300, 7.00000000000000E+200\r\n");
}

TEST(SaveAsciiDataFile, OneLinePerPairAndNothingElse) {
    test_folder dir;
    std::vector<iq_pair> s;
    for (int n = 0; n < 3000; ++n) s.push_back({std::sin(n * 0.01), -std::cos(n * 0.02) * 1e-3});
    ASSERT_EQ(save_ASCII_data_file(dir.file("b.txt").c_str(), s.data(), 3000), 0);
    const std::string text = read_file(dir.file("b.txt"));
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    const auto lines = split_lines(text, "\r\n");
    ASSERT_EQ(lines.size(), 3000u);
    for (size_t n = 0; n < lines.size(); n += 97) {
        double i = 0, q = 0;
        ASSERT_EQ(std::sscanf(lines[n].c_str(), "%lf, %lf", &i, &q), 2) << lines[n];
        EXPECT_NEAR(i, s[n].i, 1e-14);
        EXPECT_NEAR(q, s[n].q, 1e-17);
        EXPECT_EQ(lines[n].find('\n'), std::string::npos);
    }

    // Zero pairs truncate the earlier file to nothing.
    ASSERT_EQ(save_ASCII_data_file(dir.file("b.txt").c_str(), s.data(), 0), 0);
    EXPECT_EQ(read_file(dir.file("b.txt")), "");
}

TEST(SaveAsciiDataFile, SameBytesOnAnyNumberOfThreads) {
    test_folder dir;
    std::vector<iq_pair> s;
    for (int n = 0; n < 3 * 32768 + 1; ++n) s.push_back({std::sin(n * 0.001) * 0.7, -std::cos(n * 0.003)});
    // Just above the parallel threshold, an exact number of rounds, and a ragged last round.
    for (int32_t count : {2 * 32768 + 1, 3 * 32768, 3 * 32768 + 1}) {
        std::string reference;
        // The single-thread run makes the reference that the 3- and 4-thread runs must equal byte
        // for byte.
        for (unsigned threads : {1u, 3u, 4u}) {
            SCOPED_TRACE(testing::Message() << count << " pairs on " << threads << " threads");
            const std::string path = dir.file("t" + std::to_string(threads));
            {
                // The block destroys out before the file is read, and commit must report success.
                files::output_file out(path.c_str());
                files::write_iq_text(out, s.data(), count, threads);
                ASSERT_TRUE(out.commit());
            }
            const std::string text = read_file(path);
            if (threads == 1) {
                reference = text;
                EXPECT_EQ(split_lines(text, "\r\n").size(), static_cast<size_t>(count));
            } else {
                // EXPECT_TRUE is used rather than EXPECT_EQ so that a mismatch does not print both
                // texts, each several megabytes long.
                EXPECT_TRUE(text == reference);
            }
        }
    }
}

}  // namespace
