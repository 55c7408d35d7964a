// Sample codes of the instrument waveform file: 14-bit offset binary, centre 8192, written as little-endian
// 32-bit integers.
#pragma once

#include <cstdint>

#include "omsilo.h"

namespace files {

constexpr int32_t waveform_centre_code = 8192;

// The largest |I| or |Q| over count pairs, plus 1e-12 so that silence divides safely.
double waveform_peak(const iq_pair* samples, int32_t count);

// The code of v: v / peak x 8191 + 8192 truncated toward zero, 1 to 16383 for every finite v within the peak.
// A value that is not a number (or infinite, which makes the peak infinite) gives the centre code.
inline int32_t waveform_code(double v, double peak) {
    const double x = v / peak * 8191.0 + 8192.0;
    if (!(x >= 0.0 && x < 16384.0)) return waveform_centre_code;
    return static_cast<int32_t>(x);
}

inline void store_le32(unsigned char* out, int32_t code) {
    const auto u = static_cast<uint32_t>(code);
    out[0] = static_cast<unsigned char>(u);
    out[1] = static_cast<unsigned char>(u >> 8);
    out[2] = static_cast<unsigned char>(u >> 16);
    out[3] = static_cast<unsigned char>(u >> 24);
}

// Writes the two codes of each of count pairs, 8 bytes per pair.
void encode_codes(const iq_pair* samples, int32_t count, double peak, unsigned char* out);

}  // namespace files
