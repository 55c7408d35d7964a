#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "quimbel.h"

namespace {

struct crest { double i, q, iq; };

crest crest_of(const std::vector<iq_pair>& s) {
    crest c{-1.0, -1.0, -1.0};
    EXPECT_EQ(CalcCrestFactor(s.data(), static_cast<int32_t>(s.size()), &c.i, &c.q, &c.iq), 0);
    return c;
}

TEST(CalcCrestFactor, KnownRatios) {
    // I powers 4,0,0,0 (mean 1), Q powers 0,0,0,1 (mean 0.25), I+Q powers 4,0,0,1 (mean 1.25).
    const crest c = crest_of({{2, 0}, {0, 0}, {0, 0}, {0, 1}});
    EXPECT_NEAR(c.i, 10 * std::log10(4.0), 1e-12);
    EXPECT_NEAR(c.q, 10 * std::log10(4.0), 1e-12);
    EXPECT_NEAR(c.iq, 10 * std::log10(4.0 / 1.25), 1e-12);
}

TEST(CalcCrestFactor, SineAndComplexExponential) {
    std::vector<iq_pair> s;
    for (int n = 0; n < 1000; ++n) {
        const double a = 2 * M_PI * n / 100;
        s.push_back({std::cos(a), std::sin(a)});
    }
    const crest c = crest_of(s);
    EXPECT_NEAR(c.i, 10 * std::log10(2.0), 1e-9);  // a sine peaks at twice its mean power
    EXPECT_NEAR(c.q, 10 * std::log10(2.0), 1e-9);
    EXPECT_NEAR(c.iq, 0.0, 1e-9);                  // constant envelope
}

TEST(CalcCrestFactor, SilenceAndSinglePairReportZero) {
    const crest zero = crest_of(std::vector<iq_pair>(50, {0.0, 0.0}));
    EXPECT_EQ(zero.i, 0.0);
    EXPECT_EQ(zero.q, 0.0);
    EXPECT_EQ(zero.iq, 0.0);

    // Q silent everywhere, as for an IF output: 0 dB for Q, and I/Q equals I.
    const crest if_out = crest_of({{0.3, 0}, {-1.0, 0}, {0.1, 0}});
    EXPECT_EQ(if_out.q, 0.0);
    EXPECT_GT(if_out.i, 0.0);
    EXPECT_DOUBLE_EQ(if_out.i, if_out.iq);

    const crest one = crest_of({{0.7, -0.2}});
    EXPECT_EQ(one.i, 0.0);
    EXPECT_EQ(one.q, 0.0);
    EXPECT_EQ(one.iq, 0.0);

    // A first pair that is the largest must count as the maximum.
    const crest first = crest_of({{1.0, 0}, {0.5, 0}});
    EXPECT_NEAR(first.i, 10 * std::log10(1.0 / 0.625), 1e-12);
}

TEST(CalcCrestFactor, NoPairsReadsNothing) {
    double i = -1, q = -1, iq = -1;
    EXPECT_EQ(CalcCrestFactor(nullptr, 0, &i, &q, &iq), 0);
    EXPECT_EQ(i, 0.0);
    EXPECT_EQ(q, 0.0);
    EXPECT_EQ(iq, 0.0);
}

}  // namespace
