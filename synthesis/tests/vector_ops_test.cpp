#include "vector_ops.h"

#include <gtest/gtest.h>

#include <vector>

#include "parallel_ranges.h"

namespace synthesis {
namespace {

std::vector<iq_pair> ramp(int n) {
  std::vector<iq_pair> v(n);
  // k + 0.25 and -k - 0.5 make every element and both parts distinct, so any shifted or swapped
  // value is caught.
  for (int k = 0; k < n; ++k) v[k] = iq_pair{k + 0.25, -k - 0.5};
  return v;
}

TEST(vector_ops, copy_complex_down_within_one_buffer) {
  std::vector<iq_pair> v = ramp(10);
  // The source lies above the destination. Element 9 lies outside the copied range and must keep
  // its value.
  copy_complex(v.data() + 3, v.data(), 7);  // overlapping, to a lower position
  for (int k = 0; k < 7; ++k) EXPECT_EQ(v[k].i, k + 3 + 0.25) << k;
  EXPECT_EQ(v[9].i, 9.25);
}

TEST(vector_ops, zero_or_negative_counts_do_nothing) {
  for (int n : {0, -1, -100}) {
    SCOPED_TRACE(n);
    std::vector<iq_pair> a = ramp(4), b = ramp(4);
    std::vector<double> d(4, 7.0);
    add_complex(a.data(), a.data(), b.data(), n);
    fill_complex(b.data(), 1, 1, n);
    fill_real(d.data(), 1, n);
    scale_complex(a.data(), b.data(), 3, n);
    copy_real(d.data() + 1, d.data(), n);
    copy_complex(a.data() + 1, b.data(), n);
    apply_scrambling(a.data(), a.data(), b.data(), n);
    // b[0] and d[0] keep their starting values, which shows that the fill and copy calls wrote
    // nothing.
    EXPECT_EQ(b[0].i, 0.25);
    EXPECT_EQ(d[0], 7.0);
  }
}

TEST(vector_ops, add_is_elementwise_for_any_thread_count) {
  const int n = 153'600;
  const std::vector<iq_pair> a = ramp(n);
  std::vector<iq_pair> b(n);
  for (int k = 0; k < n; ++k) b[k] = iq_pair{1.0 / (k + 1), 3.0 * k};
  for (int threads : {1, 8}) {
    set_worker_limit(threads);
    // Each pass starts from a fresh copy of b, so the one-worker result cannot feed into the
    // eight-worker check.
    std::vector<iq_pair> sum = b;
    add_complex(sum.data(), a.data(), sum.data(), n);  // in place
    for (int k = 0; k < n; ++k) {
      ASSERT_EQ(sum[k].i, b[k].i + a[k].i) << k;
      ASSERT_EQ(sum[k].q, b[k].q + a[k].q) << k;
    }
  }
  set_worker_limit(0);
}

TEST(vector_ops, scrambling_is_the_complex_product) {
  const iq_pair chips[] = {{1, 0}, {0, 1}, {2, -3}};
  const iq_pair code[] = {{0, 1}, {0, 1}, {0.5, 0.25}};
  iq_pair out[3];
  apply_scrambling(chips, code, out, 3);
  EXPECT_EQ(out[0].i, 0.0);
  EXPECT_EQ(out[0].q, 1.0);
  EXPECT_EQ(out[1].i, -1.0);
  EXPECT_EQ(out[1].q, 0.0);
  // (2 - 3j)(0.5 + 0.25j) gives I = 1 + 0.75 = 1.75 and Q = 0.5 - 1.5 = -1.0.
  EXPECT_EQ(out[2].i, 2 * 0.5 + 3 * 0.25);
  EXPECT_EQ(out[2].q, 2 * 0.25 - 3 * 0.5);
}

TEST(vector_ops, iq_inverse_only_for_2) {
  for (int inverse : {0, 1, 2, 3}) {
    SCOPED_TRACE(inverse);
    synth_params request{};
    request.iq_inverse = inverse;
    std::vector<iq_pair> v = ramp(3);
    EXPECT_EQ(apply_iq_inverse(request, v.data(), 3), 3);
    EXPECT_EQ(v[2].i, inverse == 2 ? -2.5 : 2.25);
    EXPECT_EQ(v[2].q, inverse == 2 ? 2.25 : -2.5);
  }
}

}  // namespace
}  // namespace synthesis
