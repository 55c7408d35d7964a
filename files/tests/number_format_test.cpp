/*
 * Checks the files namespace's number formatters against printf as the reference. format_exponent
 * must match "%.*e" and "%.*E", with the exponent widened to three digits, at precisions 6 and 14.
 * The inputs are special values, rounding ties, every power of ten with its neighbours, powers of
 * two and many random doubles. append_fixed must match "%.*f" at precisions 6 and 32, and
 * append_int_padded and append_int are checked against fixed rows.
 */
#include "number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// printf's own "%.<p>e" / "%.<p>E", with its (at least) two-digit exponent widened to three digits.
std::string printf_reference(double v, int precision, bool upper) {
    char buf[512];
    std::snprintf(buf, sizeof buf, upper ? "%.*E" : "%.*e", precision, v);
    std::string s = buf;
    // For "9.600000e+07" the exponent letter is at index 8; the digits after its sign, "07", are
    // widened to "007".
    const size_t e = s.find(upper ? 'E' : 'e');
    if (e == std::string::npos) return s;  // inf, nan
    std::string digits = s.substr(e + 2);
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return s.substr(0, e + 2) + digits;
}

std::string formatted(double v, int precision, bool upper) {
    char buf[files::max_exponent_chars];
    // The return value of format_exponent is taken as the number of characters it wrote, so buf,
    // sized by files::max_exponent_chars, needs no terminator.
    return std::string(buf, files::format_exponent(v, precision, upper, buf));
}

void expect_like_printf(double v) {
    for (int precision : {6, 14}) {
        for (bool upper : {false, true}) {
            // The message gives the bit pattern in hex, so a failing double can be rebuilt
            // exactly.
            ASSERT_EQ(formatted(v, precision, upper), printf_reference(v, precision, upper))
                << "bits 0x" << std::hex << std::bit_cast<uint64_t>(v) << std::dec << " precision " << precision;
        }
    }
}

TEST(FormatExponent, WritesTheFileFormsWithAThreeDigitExponent) {
    EXPECT_EQ(formatted(96e6, 6, false), "9.600000e+007");
    EXPECT_EQ(formatted(0.5, 14, true), "5.00000000000000E-001");
    EXPECT_EQ(formatted(-0.25, 14, true), "-2.50000000000000E-001");
    EXPECT_EQ(formatted(0.0, 14, true), "0.00000000000000E+000");
    EXPECT_EQ(formatted(-0.0, 14, true), "-0.00000000000000E+000");
    // DBL_MAX and the smallest subnormal, 5e-324, keep only 15 significant digits, rounded.
    EXPECT_EQ(formatted(DBL_MAX, 14, true), "1.79769313486232E+308");
    EXPECT_EQ(formatted(5e-324, 14, true), "4.94065645841247E-324");
}

TEST(FormatExponent, MatchesPrintfOnSpecialValues) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  std::numeric_limits<double>::denorm_min(),
                                  -std::numeric_limits<double>::denorm_min(),
                                  DBL_MIN,
                                  std::nextafter(DBL_MIN, 0.0),
                                  DBL_MAX,
                                  -DBL_MAX,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN(),
                                  // Exact ties at the 15th digit go to the even neighbour.
                                  1e14 + 0.5,
                                  1e14 + 1.5,
                                  -(1e14 + 2.5),
                                  1000000000000005.0,
                                  1000000000000015.0,
                                  9.5,
                                  8.5e-1,
                                  // Values that round up to the next power of ten.
                                  9.9999999999999995,
                                  9.99999999999999e-1,
                                  0.99999999999999989,
                                  9999999.5,
                                  9.9999995,
                                  0.1,
                                  1.0 / 3.0,
                                  2.0 / 3.0,
                                  std::ldexp(1.0, 53),
                                  std::ldexp(1.0, 53) + 2.0};
    // For every power of ten from the subnormal 1e-320 up to 1e308: the value, its negation and
    // the doubles just below and above it.
    for (int e = -320; e <= 308; ++e) {
        const double p = std::pow(10.0, e);
        values.insert(values.end(), {p, -p, std::nextafter(p, 0.0), std::nextafter(p, INFINITY)});
    }
    // Powers of two from 2^-1074, the smallest subnormal, in steps of seven; the last is 2^1019.
    for (int e = -1074; e <= 1023; e += 7) values.push_back(std::ldexp(1.0, e));
    for (double v : values) expect_like_printf(v);
}

TEST(FormatExponent, MatchesPrintfOnRandomDoubles) {
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> sample(-2.0, 2.0);
    std::normal_distribution<double> gaussian(0.0, 0.3);
    for (int n = 0; n < 60000; ++n) {
        expect_like_printf(std::bit_cast<double>(random()));  // every exponent, subnormals, NaN
        expect_like_printf(sample(random));
        // random() % 40 - 20 gives exponents from -20 to 19, spreading the normal samples over
        // forty decades.
        expect_like_printf(gaussian(random) * std::pow(10.0, static_cast<int>(random() % 40) - 20));
        // ASSERT_EQ inside expect_like_printf only leaves that function, so the loop stops here
        // after the first mismatch.
        if (HasFatalFailure()) return;
    }
}

TEST(AppendFixed, MatchesPrintf) {
    std::mt19937_64 random(7);
    std::vector<double> values = {0.0, -0.0, -3.0, 96e6, 1e-40, 0.5, 2.5, 1e300, -1.0 / 3.0, 12.3456785};
    for (int n = 0; n < 20000; ++n) {
        const double v = std::bit_cast<double>(random());
        // Arbitrary bit patterns are kept only when finite and below 1e30 in size; each round also
        // adds a value from [-100, 100).
        if (std::isfinite(v) && std::fabs(v) < 1e30) values.push_back(v);
        values.push_back(std::uniform_real_distribution<double>(-100.0, 100.0)(random));
    }
    for (double v : values) {
        for (int precision : {6, 32}) {
            char buf[512];
            std::snprintf(buf, sizeof buf, "%.*f", precision, v);
            std::string text;
            files::append_fixed(text, v, precision);
            ASSERT_EQ(text, buf) << "precision " << precision;
        }
    }
}

TEST(AppendInt, PadsLikePrintf) {
    struct row { int64_t v; int width; char fill; const char* expected; };
    // Width is a minimum: 12345 in width 2 is not cut, and for -5 in width 3 with '0' the sign
    // comes before the fill, as %03d gives.
    const row rows[] = {{7, 2, '0', "07"}, {59, 2, '0', "59"}, {2026, 4, ' ', "2026"}, {999, 4, ' ', " 999"},
                        {-5, 3, '0', "-05"}, {12345, 2, '0', "12345"}, {0, 2, '0', "00"}};
    for (const row& r : rows) {
        std::string text;
        files::append_int_padded(text, r.v, r.width, r.fill);
        EXPECT_EQ(text, r.expected) << r.v;
    }
    std::string text;
    // The LL literal carries the most negative 32-bit value into int64_t; all its digits must
    // appear after the sign.
    files::append_int(text, -2147483648LL);
    EXPECT_EQ(text, "-2147483648");
}

}  // namespace
