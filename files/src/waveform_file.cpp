// The instrument waveform file: brace-delimited header records, then the samples as little-endian 32-bit
// offset-binary codes of the 14-bit range (centre 8192).
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>

#include "failure_reason.h"
#include "number_format.h"
#include "output_file.h"
#include "quimbel.h"
#include "result_messages.h"

namespace files {
namespace {

constexpr int32_t waveform_centre_code = 8192;

// The code of v: v / peak x 8191 + 8192 truncated toward zero, 1 to 16383 for every finite v within the peak.
// A value that is not a number (or infinite, which makes the peak infinite) gives the centre code.
int32_t waveform_code(double v, double peak) {
    // Worked example: v equal to the peak gives just under 8191 + 8192 = 16383, v equal to minus
    // the peak just over 1, and v = 0 gives 8192. The peak carries its 1e-12, so |v / peak| stays
    // below 1 for sampled values.
    const double x = v / peak * 8191.0 + 8192.0;
    // A NaN fails both comparisons, so the negated test sends it to the centre code; any x outside
    // 0 to 16384 also gets the centre code.
    if (!(x >= 0.0 && x < 16384.0)) return waveform_centre_code;
    return static_cast<int32_t>(x);
}

void store_le32(unsigned char* out, int32_t code) {
    // The unsigned copy keeps the shifts defined; the least significant byte goes first, so 8192
    // is stored as 00 20 00 00.
    const auto u = static_cast<uint32_t>(code);
    out[0] = static_cast<unsigned char>(u);
    out[1] = static_cast<unsigned char>(u >> 8);
    out[2] = static_cast<unsigned char>(u >> 16);
    out[3] = static_cast<unsigned char>(u >> 24);
}

// The largest |I| or |Q| over count pairs, plus 1e-12 so that silence divides safely.
double waveform_peak(const iq_pair* samples, int32_t count) {
    double peak = 0.0;
    for (int32_t n = 0; n < count; ++n) {
        // A NaN sample never passes the comparisons below and so never raises the peak; an
        // infinite one makes the peak infinite.
        const double a = std::fabs(samples[n].i);
        const double b = std::fabs(samples[n].q);
        if (a > peak) peak = a;
        if (b > peak) peak = b;
    }
    // With count 0 or only zero samples the peak is 1e-12, and every code then comes out as 8192.
    return peak + 1e-12;
}

// Writes the two codes of each of count pairs, 8 bytes per pair.
void encode_codes(const iq_pair* samples, int32_t count, double peak, unsigned char* out) {
    for (int32_t n = 0; n < count; ++n) {
        store_le32(out, waveform_code(samples[n].i, peak));
        store_le32(out + 4, waveform_code(samples[n].q, peak));
        out += 8;
    }
}

struct marker_args {
    int32_t mode;  // 1 off, 2 positive, 3 negative
    int32_t start;
    int32_t width;
    int32_t rest;
    int32_t polarity;  // 1 POS, 2 NEG, anything else none
};

void append_marker(std::string& header, int number, const marker_args& m) {
    // A marker record is written only for a mode above 1 together with polarity 1 or 2; otherwise
    // the call adds nothing.
    if (m.mode <= 1 || (m.polarity != 1 && m.polarity != 2)) return;
    header += "{MARKER";
    append_int(header, number);
    header += m.polarity == 1 ? ":ON;POS;" : ":ON;NEG;";
    append_int(header, m.start);
    header += ';';
    append_int(header, m.width);
    header += ';';
    append_int(header, m.rest);
    header += ";1}\n";
}

std::string waveform_header(const std::tm& now, double crest_i, double crest_q, double crest_iq,
                            double sampling_freq_hz, int64_t data_bytes, const marker_args& marker1,
                            const marker_args& marker2) {
    std::string h = "{COMMENT:3GPPWaveform}\n{DATE:";
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    append_int_padded(h, now.tm_year + 1900, 4, ' ');
    h += '/';
    append_int_padded(h, now.tm_mon + 1, 2, '0');
    h += '/';
    append_int_padded(h, now.tm_mday, 2, '0');
    h += ';';
    append_int_padded(h, now.tm_hour, 2, '0');
    h += ':';
    append_int_padded(h, now.tm_min, 2, '0');
    h += ':';
    append_int_padded(h, now.tm_sec, 2, '0');
    h += "}\n{PAPR:";
    append_fixed(h, crest_iq, 6);
    h += ';';
    append_fixed(h, crest_i, 6);
    h += ';';
    append_fixed(h, crest_q, 6);
    h += "}\n{IQFILTER:FLT50M}\n{IQGAIN:1.0;1.0}\n{IQOFFSET:0.0;0.0}\n";
    // The two tests are made over both markers separately, so with marker1 at polarity 3 and mode
    // 2, MARKERMODE:SEQ is written but no marker record follows.
    const bool any_polarity = marker1.polarity != 0 || marker2.polarity != 0;
    const bool any_mode = marker1.mode > 1 || marker2.mode > 1;
    if (any_polarity && any_mode) {
        h += "{MARKERMODE:SEQ}\n";
        append_marker(h, 1, marker1);
        append_marker(h, 2, marker2);
    }
    h += "{SAMPLINGFREQ:";
    char number[max_exponent_chars];
    // format_exponent's return value is taken as the number of characters it put into number.
    h.append(number, format_exponent(sampling_freq_hz, 6, false, number));
    h += "}\n{IQOUTPUT:FIX}\n{WAVEDATA:";
    // The WAVEDATA record stays open after its ';': the binary codes follow it, and the caller
    // writes the closing brace.
    append_int(h, data_bytes);
    h += ';';
    return h;
}

}  // namespace
}  // namespace files

extern "C" QUIMBEL_EXPORT int32_t save_AWG_data_file(
    const char* file, const iq_pair* samples, double crest_i, double crest_q, double crest_iq,
    double sampling_freq_hz, int32_t count, int32_t padding, int32_t marker1_mode, int32_t marker1_start,
    int32_t marker1_width, int32_t marker1_rest, int32_t marker1_polarity, int32_t marker2_mode,
    int32_t marker2_start, int32_t marker2_width, int32_t marker2_rest, int32_t marker2_polarity) {
    using namespace files;
    failure_reason reason;
    try {
        // Negative counts clamp to 0; a null samples pointer is accepted only when there are no
        // samples to read.
        if (count < 0) count = 0;
        if (padding < 0) padding = 0;
        if (count > 0 && samples == nullptr) return reason.fail(settings::result_cannot_create, EINVAL);

        std::tm now{};
        const std::time_t t = std::time(nullptr);
        localtime_r(&t, &now);

        output_file out(file);
        if (!out.is_open()) return reason.fail(settings::result_cannot_create, out.error_number());

        // In 64 bits: even two INT32_MAX counts give about 3.4e10 bytes, which fits.
        const int64_t data_bytes = 8 * (int64_t{count} + padding);
        const std::string header =
            waveform_header(now, crest_i, crest_q, crest_iq, sampling_freq_hz, data_bytes,
                            {marker1_mode, marker1_start, marker1_width, marker1_rest, marker1_polarity},
                            {marker2_mode, marker2_start, marker2_width, marker2_rest, marker2_polarity});
        // The header, the data record and the closing "}".
        if (!out.make_room(header.size() + static_cast<uint64_t>(data_bytes) + 1)) {
            return reason.fail(settings::result_cannot_create, out.error_number());
        }
        // Written only after make_room succeeded, since in place every write fails without it.
        out.write(header);

        // One peak over all samples, so every block is coded on the same scale.
        const double peak = waveform_peak(samples, count);
        // 32768 pairs are 262144 bytes, within buffer_size, as reserve requires.
        constexpr int32_t pairs_per_block = 32768;
        for (int32_t first = 0; first < count; first += pairs_per_block) {
            // Worked example: count 70000 gives blocks of 32768, 32768 and 4464 pairs.
            const int32_t pairs = count - first < pairs_per_block ? count - first : pairs_per_block;
            const size_t bytes = static_cast<size_t>(pairs) * 8;
            encode_codes(samples + first, pairs, peak,
                         reinterpret_cast<unsigned char*>(out.reserve(bytes)));
            // Only advance makes the coded bytes count as written.
            out.advance(bytes);
        }
        for (int32_t n = 0; n < padding; ++n) {
            auto* p = reinterpret_cast<unsigned char*>(out.reserve(8));
            store_le32(p, waveform_centre_code);
            store_le32(p + 4, waveform_centre_code);
            out.advance(8);
        }
        // Closes the WAVEDATA record; this is the 1 byte added to the make_room size.
        out.write("}", 1);
        // commit also fails for any earlier failed write, so the writes above need no checks of
        // their own.
        if (!out.commit()) return reason.fail(settings::result_cannot_create, out.error_number());
        return settings::result_success;
    } catch (...) {
        // Leaving without commit destroys out, which removes the temporary file and leaves the
        // target as it was.
        return reason.fail(settings::result_cannot_create, ENOMEM);  // only an allocation throws here
    }
}
