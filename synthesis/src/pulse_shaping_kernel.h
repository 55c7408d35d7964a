// The blocked polyphase interpolation, written once over a vector type and compiled once per instruction set
// (pulse_shaping.cpp for the baseline, pulse_shaping_avx2.cpp and pulse_shaping_avx512.cpp with those
// extensions). Everything here has internal linkage, so the copies built with different instruction sets never
// stand in for each other at link time.
//
// A vector holds whole complex outputs of one phase at neighbouring chips; it is filled by one unaligned load of
// the padded chips and multiplied by one broadcast tap. Each lane thus computes exactly one output's sum, term by
// term in ascending order from 0.0, with a separate multiply and add: the same operations as the plain loop.
#pragma once

#include <cstring>

#include "omsilo.h"

namespace synthesis {
namespace {

template <typename V>
inline V load_vector(const double* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Outputs of phases p0 .. p0+P-1 at chips j .. j + B x C - 1 (C complex values per vector).
// x: the padded chips as doubles; out: the whole output as doubles; g: phase_taps.
template <typename V, int B, int P>
inline void interpolate_block(const double* x, double* out, const double* g, int os, int len, int j, int p0) {
  constexpr int lanes = sizeof(V) / sizeof(double);
  constexpr int chips_per_vector = lanes / 2;
  V acc[P][B];
#pragma GCC unroll 16
  for (int pp = 0; pp < P; ++pp) {
#pragma GCC unroll 16
    for (int b = 0; b < B; ++b) acc[pp][b] = V{};
  }
  if (p0 == 0) {
    // Phase 0 has one term more: taps[0] x padded[j].
    const double h0 = g[0];
#pragma GCC unroll 16
    for (int b = 0; b < B; ++b) acc[0][b] = acc[0][b] + load_vector<V>(x + 2 * j + b * lanes) * h0;
  }
  const double* xk = x + 2 * (j + 1);
  const double* gk = g + 1 + p0;
  for (int k = 0; k < len - 1; ++k, xk += 2, gk += os) {
    V xv[B];
#pragma GCC unroll 16
    for (int b = 0; b < B; ++b) xv[b] = load_vector<V>(xk + b * lanes);
#pragma GCC unroll 16
    for (int pp = 0; pp < P; ++pp) {
      const double t = gk[pp];
#pragma GCC unroll 16
      for (int b = 0; b < B; ++b) acc[pp][b] = acc[pp][b] + xv[b] * t;
    }
  }
#pragma GCC unroll 16
  for (int pp = 0; pp < P; ++pp) {
#pragma GCC unroll 16
    for (int b = 0; b < B; ++b) {
      const double* lane = reinterpret_cast<const double*>(&acc[pp][b]);
#pragma GCC unroll 16
      for (int c = 0; c < chips_per_vector; ++c) {
        const int chip = j + b * chips_per_vector + c;
        std::memcpy(out + 2 * (static_cast<long>(chip) * os + p0 + pp), lane + 2 * c, 2 * sizeof(double));
      }
    }
  }
}

// One output of interpolate_fir, from the rearranged taps, in the plain loop's order.
inline void interpolate_one(const double* x, double* out, const double* g, int os, int len, int j, int p) {
  double si = 0.0;
  double sq = 0.0;
  if (p == 0) {
    si += g[0] * x[2 * j];
    sq += g[0] * x[2 * j + 1];
  }
  for (int k = 0; k < len - 1; ++k) {
    const double t = g[1 + k * os + p];
    si += t * x[2 * (j + 1 + k)];
    sq += t * x[2 * (j + 1 + k) + 1];
  }
  out[2 * (static_cast<long>(j) * os + p)] = si;
  out[2 * (static_cast<long>(j) * os + p) + 1] = sq;
}

template <typename V, int B, int P>
inline void interpolate_phases(const double* x, double* out, const double* g, int os, int len, int j, int p0,
                               int phases) {
  if constexpr (P > 1) {
    if (phases < P) {
      interpolate_phases<V, B, P - 1>(x, out, g, os, len, j, p0, phases);
      return;
    }
  }
  interpolate_block<V, B, P>(x, out, g, os, len, j, p0);
}

// Chips [first, end) of the interpolation, every phase, in tiles small enough that a tile's outputs stay in the
// cache while its phases are filled in.
template <typename V, int B, int P>
inline void interpolate_range(const iq_pair* padded, iq_pair* output, const double* g, int first, int end,
                              int span, int os) {
  constexpr int chips_per_block = B * (sizeof(V) / sizeof(double)) / 2;
  constexpr int tile_chips = 16 * chips_per_block;
  const double* x = reinterpret_cast<const double*>(padded);
  double* out = reinterpret_cast<double*>(output);
  const int len = (span - 1) / os + 1;
  for (int tile = first; tile < end; tile += tile_chips) {
    const int tile_end = end - tile < tile_chips ? end : tile + tile_chips;
    const int blocked_end = tile + (tile_end - tile) / chips_per_block * chips_per_block;
    for (int p0 = 0; p0 < os; p0 += P) {
      const int phases = os - p0 < P ? os - p0 : P;
      for (int j = tile; j < blocked_end; j += chips_per_block) {
        interpolate_phases<V, B, P>(x, out, g, os, len, j, p0, phases);
      }
    }
    for (int j = blocked_end; j < tile_end; ++j) {
      for (int p = 0; p < os; ++p) interpolate_one(x, out, g, os, len, j, p);
    }
  }
}

}  // namespace
}  // namespace synthesis
