// Small vector operations shared by every stage of the pipeline, plus the chip-rate scrambling and I/Q
// exchange. Each does nothing when its count n is 0 or negative.
#pragma once

#include "omsilo.h"

namespace synthesis {

// out[k] = a[k] + b[k] for n complex values; out may be a. Returns 0.
int add_complex(const iq_pair* a, const iq_pair* b, iq_pair* out, int n);

// Sets n complex values to (i, q). Returns 0.
int fill_complex(iq_pair* buf, double i, double q, int n);

// Sets n doubles to v. Returns 0.
int fill_real(double* buf, double v, int n);

// dst[k] = x * src[k] for n complex values; dst may be src. Returns 0.
int scale_complex(const iq_pair* src, iq_pair* dst, double x, int n);

// Copies n doubles, first to last. Returns 0.
int copy_real(const double* src, double* dst, int n);

// Copies n complex values from the first to the last, so a copy to a lower position within one buffer is safe
// even when the ranges overlap. Returns 0.
int copy_complex(const iq_pair* src, iq_pair* dst, int n);

// out[k] = chips[k] * code[k] (complex product) for n chips; out may be chips. Returns 0.
int apply_scrambling(const iq_pair* chips, const iq_pair* code, iq_pair* out, int n);

// When request.iq_inverse is 2, exchanges I and Q of the n chips in place; otherwise leaves them. Returns n.
int apply_iq_inverse(const synth_params& request, iq_pair* chips, int n);

}  // namespace synthesis
