// The floating-point I/Q text file: one line "I, Q" per pair, each number as "%0.14E" with a three-digit
// exponent, every line ending in CR LF.
#include "iq_text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "failure_reason.h"
#include "number_format.h"
#include "output_file.h"
#include "quimbel.h"
#include "result_messages.h"

namespace files {
namespace {

// Pairs formatted as one piece of work; a few MB of text.
constexpr int32_t pairs_per_block = 32768;
constexpr size_t block_chars = size_t{pairs_per_block} * max_iq_line_chars;
constexpr unsigned max_threads = 4;

// Formats pairs [first, first + count) into out; returns the number of characters.
size_t format_block(const iq_pair* samples, int32_t first, int32_t count, char* out) {
    char* p = out;
    for (int32_t n = first; n < first + count; ++n) p = format_iq_line(samples[n], p);
    return static_cast<size_t>(p - out);
}

// The text in rounds of one block per thread. While the threads format a round into one half of the buffers,
// this thread writes the previous round from the other half, in order. The bytes do not depend on the number
// of threads.
void write_parallel(output_file& out, const iq_pair* samples, int32_t count, unsigned threads) {
    struct block {
        std::vector<char> text = std::vector<char>(block_chars);
        size_t size = 0;
    };
    std::vector<block> blocks(2 * threads);
    const int64_t pairs_per_round = int64_t{pairs_per_block} * threads;
    const auto rounds = static_cast<int32_t>((count + pairs_per_round - 1) / pairs_per_round);
    for (int32_t round = 0; round <= rounds; ++round) {
        block* current = blocks.data() + (round % 2) * threads;
        block* previous = blocks.data() + ((round + 1) % 2) * threads;
        std::vector<std::thread> workers;
        workers.reserve(threads);
        if (round < rounds) {
            for (unsigned t = 0; t < threads; ++t) {
                const int64_t first = (int64_t{round} * threads + t) * pairs_per_block;
                const int32_t pairs = static_cast<int32_t>(std::clamp<int64_t>(count - first, 0, pairs_per_block));
                block& b = current[t];
                const auto work = [&b, samples, first, pairs] {
                    b.size = format_block(samples, static_cast<int32_t>(first), pairs, b.text.data());
                };
                try {
                    workers.emplace_back(work);
                } catch (const std::system_error&) {
                    work();  // no thread to be had: format the block here
                }
            }
        }
        if (round > 0) {
            for (unsigned t = 0; t < threads; ++t) out.write(previous[t].text.data(), previous[t].size);
        }
        for (std::thread& w : workers) w.join();
    }
}

// The text's size in bytes, found by formatting every line: a line's length depends on its signs, and on
// infinities and NaNs.
uint64_t iq_text_size(const iq_pair* samples, int32_t count) {
    char line[max_iq_line_chars];
    uint64_t size = 0;
    for (int32_t n = 0; n < count; ++n) size += static_cast<uint64_t>(format_iq_line(samples[n], line) - line);
    return size;
}

}  // namespace

char* format_iq_line(const iq_pair& pair, char* out) {
    out = format_exponent(pair.i, 14, true, out);
    *out++ = ',';
    *out++ = ' ';
    out = format_exponent(pair.q, 14, true, out);
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

void write_iq_text(output_file& out, const iq_pair* samples, int32_t count, unsigned threads) {
    if (threads > 1 && count > 2 * pairs_per_block) {
        write_parallel(out, samples, count, threads);
        return;
    }
    for (int32_t n = 0; n < count; ++n) {
        char* line = out.reserve(max_iq_line_chars);
        out.advance(static_cast<size_t>(format_iq_line(samples[n], line) - line));
    }
}

unsigned text_threads() { return std::clamp(std::thread::hardware_concurrency(), 1u, max_threads); }

}  // namespace files

extern "C" QUIMBEL_EXPORT int32_t save_ASCII_data_file(const char* file, const iq_pair* samples, int32_t count) {
    using namespace files;
    failure_reason reason;
    try {
        if (count > 0 && samples == nullptr) return reason.fail(settings::result_cannot_create, EINVAL);
        output_file out(file);
        if (!out.is_open()) return reason.fail(settings::result_cannot_create, out.error_number());
        // Sizing the text costs a formatting pass, paid only where the space must be set aside.
        if (out.in_place() && !out.make_room(iq_text_size(samples, count))) {
            return reason.fail(settings::result_cannot_create, out.error_number());
        }
        write_iq_text(out, samples, count, text_threads());
        if (!out.commit()) return reason.fail(settings::result_cannot_create, out.error_number());
        return settings::result_success;
    } catch (...) {
        return reason.fail(settings::result_cannot_create, ENOMEM);  // only an allocation throws here
    }
}
