// Crest factor: peak-to-average power ratio in dB of I, of Q and of the complex signal.
#include <cmath>

#include "quimbel.h"

namespace files {
namespace {

// A mean at or below this counts as silence, which reports 0 dB.
constexpr double silence_power = 1e-20;

double ratio_db(double peak, double sum, int32_t count) {
    const double mean = sum / count;
    const double ratio = mean > silence_power ? peak / mean : 1.0;
    return 10.0 * std::log10(ratio);
}

}  // namespace
}  // namespace files

extern "C" QUIMBEL_EXPORT int32_t CalcCrestFactor(const iq_pair* samples, int32_t count, double* crest_i,
                                                  double* crest_q, double* crest_iq) {
    if (count <= 0) {
        *crest_i = 0.0;
        *crest_q = 0.0;
        *crest_iq = 0.0;
        return 0;
    }
    double max_a = 0.0, max_b = 0.0, max_p = 0.0;
    double sum_a = 0.0, sum_b = 0.0, sum_p = 0.0;
    for (int32_t n = 0; n < count; ++n) {
        const double a = samples[n].i * samples[n].i;
        const double b = samples[n].q * samples[n].q;
        const double p = a + b;
        if (n == 0 || a > max_a) max_a = a;
        if (n == 0 || b > max_b) max_b = b;
        if (n == 0 || p > max_p) max_p = p;
        sum_a += a;
        sum_b += b;
        sum_p += p;
    }
    *crest_i = files::ratio_db(max_a, sum_a, count);
    *crest_q = files::ratio_db(max_b, sum_b, count);
    *crest_iq = files::ratio_db(max_p, sum_p, count);
    return 0;
}
