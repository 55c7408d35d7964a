// Small vector operations shared by every stage, the chip-rate scrambling and the I/Q exchange.
#include "vector_ops.h"

#include "parallel_ranges.h"

namespace synthesis {
namespace {
// Below this many complex values a loop is not worth splitting over threads.
constexpr int min_range_values = 16'384;
}  // namespace

// The work is split by run_in_ranges into ranges of at least 16,384 values. Each index is written
// only from the same index of a and b, so out may be a or b itself.
int add_complex(const iq_pair* a, const iq_pair* b, iq_pair* out, int n) {
  run_in_ranges(n, min_range_values, [=](int begin, int end) {
    for (int k = begin; k < end; ++k) {
      out[k].i = a[k].i + b[k].i;
      out[k].q = a[k].q + b[k].q;
    }
  });
  return 0;
}

int fill_complex(iq_pair* buf, double i, double q, int n) {
  for (int k = 0; k < n; ++k) {
    buf[k].i = i;
    buf[k].q = q;
  }
  return 0;
}

int fill_real(double* buf, double v, int n) {
  for (int k = 0; k < n; ++k) buf[k] = v;
  return 0;
}

// dst may be src itself, as build_dl_scrambling uses it.
int scale_complex(const iq_pair* src, iq_pair* dst, double x, int n) {
  for (int k = 0; k < n; ++k) {
    dst[k].i = x * src[k].i;
    dst[k].q = x * src[k].q;
  }
  return 0;
}

int copy_real(const double* src, double* dst, int n) {
  for (int k = 0; k < n; ++k) dst[k] = src[k];
  return 0;
}

int copy_complex(const iq_pair* src, iq_pair* dst, int n) {
  for (int k = 0; k < n; ++k) {
    const iq_pair v = src[k];
    dst[k] = v;
  }
  return 0;
}

// Complex product of chip and code, read into locals first so that out may be chips. For example,
// 1+j times 0.707+0.707j gives 0 + 1.414j.
int apply_scrambling(const iq_pair* chips, const iq_pair* code, iq_pair* out, int n) {
  run_in_ranges(n, min_range_values, [=](int begin, int end) {
    for (int k = begin; k < end; ++k) {
      const iq_pair c = chips[k];
      const iq_pair s = code[k];
      out[k].i = c.i * s.i - c.q * s.q;
      out[k].q = c.i * s.q + c.q * s.i;
    }
  });
  return 0;
}

int apply_iq_inverse(const synth_params& request, iq_pair* chips, int n) {
  if (request.iq_inverse == 2) {
    for (int k = 0; k < n; ++k) {
      const double i = chips[k].i;
      chips[k].i = chips[k].q;
      chips[k].q = i;
    }
  }
  return n;
}

}  // namespace synthesis
