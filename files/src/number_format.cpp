// Number formatting: correctly rounded exponent and fixed-point forms, independent of the C locale.
#include "number_format.h"

#include <bit>
#include <charconv>
#include <cstring>

namespace files {
namespace {

__extension__ typedef unsigned __int128 uint128;  // GCC and Clang on 64-bit targets

constexpr auto pow10_table = [] {
    struct table { uint64_t v[19]; } t{};
    uint64_t p = 1;
    for (int k = 0; k <= 18; ++k, p *= 10) t.v[k] = p;
    return t;
}();

constexpr auto digit_pairs = [] {
    struct table { char v[200]; } t{};
    for (int n = 0; n < 100; ++n) {
        t.v[2 * n] = static_cast<char>('0' + n / 10);
        t.v[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return t;
}();

void write_2_digits(char* out, uint32_t v) { std::memcpy(out, digit_pairs.v + 2 * v, 2); }

void write_8_digits(char* out, uint32_t v) {
    const uint32_t high = v / 10000, low = v % 10000;
    write_2_digits(out, high / 100);
    write_2_digits(out + 2, high % 100);
    write_2_digits(out + 4, low / 100);
    write_2_digits(out + 6, low % 100);
}

// 5^k for k = 0..27, the largest power below 2^63.
constexpr int max_pow5 = 27;
constexpr auto pow5_table = [] {
    struct table { uint64_t v[max_pow5 + 1]; } t{};
    uint64_t p = 1;
    for (int k = 0; k <= max_pow5; ++k, p *= 5) t.v[k] = p;
    return t;
}();

char* write_exponent(char* out, int exp10, bool upper_case) {
    *out++ = upper_case ? 'E' : 'e';
    *out++ = exp10 < 0 ? '-' : '+';
    unsigned e = static_cast<unsigned>(exp10 < 0 ? -exp10 : exp10);
    if (e >= 1000) *out++ = static_cast<char>('0' + e / 1000 % 10);
    *out++ = static_cast<char>('0' + e / 100 % 10);
    *out++ = static_cast<char>('0' + e / 10 % 10);
    *out++ = static_cast<char>('0' + e % 10);
    return out;
}

// Writes digits (precision + 1 of them, as an integer below 10^18) in the form d.ddd.
char* write_mantissa(char* out, uint64_t digits, int precision) {
    char tmp[18];
    write_2_digits(tmp, static_cast<uint32_t>(digits / 10'000'000'000'000'000));
    write_8_digits(tmp + 2, static_cast<uint32_t>(digits / 100'000'000 % 100'000'000));
    write_8_digits(tmp + 10, static_cast<uint32_t>(digits % 100'000'000));
    const char* first = tmp + 17 - precision;
    *out++ = *first;
    *out++ = '.';
    std::memcpy(out, first + 1, static_cast<size_t>(precision));
    return out + precision;
}

// General path through the standard library's correctly rounded conversion, with the exponent widened.
char* format_exponent_slow(double v, int precision, bool upper_case, char* out) {
    char tmp[64];
    const auto r = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::scientific, precision);
    const char* end = r.ptr;
    const char* e = static_cast<const char*>(std::memchr(tmp, 'e', static_cast<size_t>(end - tmp)));
    if (e == nullptr) {  // infinity or NaN
        for (const char* p = tmp; p != end; ++p) {
            *out++ = upper_case && *p >= 'a' && *p <= 'z' ? static_cast<char>(*p - 'a' + 'A') : *p;
        }
        return out;
    }
    std::memcpy(out, tmp, static_cast<size_t>(e - tmp));
    out += e - tmp;
    int exp10 = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exp10);
    return write_exponent(out, exp10, upper_case);
}

}  // namespace

// Fast path: for v = m x 2^e and a decimal exponent E, the digits are m x 5^k x 2^(k+e) with k = precision - E,
// computed exactly in 128 bits while 5^k fits 63 bits and the result is not an integer (k + e < 0). That covers
// every magnitude from about 1e-13 up to 2^53 at precision 14, which holds all sample values; the rest takes the
// general path.
char* format_exponent(double v, int precision, bool upper_case, char* out) {
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    const bool negative = (bits >> 63) != 0;
    const int exp_bits = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    if (precision < 1 || precision > 17 || exp_bits == 0x7FF || (exp_bits == 0 && fraction != 0)) {
        return format_exponent_slow(v, precision, upper_case, out);
    }
    if (negative) *out++ = '-';
    if (exp_bits == 0) {  // zero of either sign
        out = write_mantissa(out, 0, precision);
        return write_exponent(out, 0, upper_case);
    }
    const uint64_t m = fraction | (uint64_t{1} << 52);
    const int e = exp_bits - 1075;  // v = m x 2^e
    const uint64_t lower = pow10_table.v[precision];
    const uint64_t upper = lower * 10;

    // floor(log10(v)) is this estimate or one more: log2(v) lies in [e + 52, e + 53).
    int exp10 = ((e + 52) * 78913) >> 18;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int k = precision - exp10;
        const int shift = -(k + e);
        if (k < 0 || k > max_pow5 || shift <= 0 || shift >= 116) break;
        const uint128 product = static_cast<uint128>(m) * pow5_table.v[k];
        uint64_t q = static_cast<uint64_t>(product >> shift);
        if (q >= upper) {
            ++exp10;
            continue;
        }
        if (q < lower) {
            --exp10;
            continue;
        }
        const uint128 rest = product & ((static_cast<uint128>(1) << shift) - 1);
        const uint128 half = static_cast<uint128>(1) << (shift - 1);
        if (rest > half || (rest == half && (q & 1) != 0)) ++q;
        if (q == upper) {
            q = lower;
            ++exp10;
        }
        out = write_mantissa(out, q, precision);
        return write_exponent(out, exp10, upper_case);
    }
    return format_exponent_slow(negative ? -v : v, precision, upper_case, out);
}

void append_fixed(std::string& text, double v, int precision) {
    char tmp[400];  // the largest double has 309 integer digits
    const auto r = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::fixed, precision);
    text.append(tmp, r.ptr);
}

void append_int(std::string& text, int64_t v) {
    char tmp[24];
    const auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
    text.append(tmp, r.ptr);
}

void append_int_padded(std::string& text, int64_t v, int width, char fill) {
    char tmp[24];
    const auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
    const int length = static_cast<int>(r.ptr - tmp);
    const int pad = width > length ? width - length : 0;
    const char* digits = tmp;
    if (fill == '0' && *digits == '-') {  // the sign goes before the zeros
        text.push_back('-');
        ++digits;
    }
    text.append(static_cast<size_t>(pad), fill);
    text.append(digits, static_cast<size_t>(r.ptr - digits));
}

}  // namespace files
