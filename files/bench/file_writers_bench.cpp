// The writers and the crest factor at the largest waveform: oversampling 50 over 4 frames, 7,680,000 pairs.
// Files go to a temporary folder and are deleted after each run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "iq_text_file.h"
#include "quimbel.h"

namespace {

// 50 × 38,400 × 4 = 7,680,000 pairs, well within int32_t.
constexpr int32_t largest_pairs = 50 * 38'400 * 4;

const std::vector<iq_pair>& largest_signal() {
    // The signal is built once, on the first call, which comes before a benchmark's timed loop.
    // Seed 1 makes every run write the same Gaussian values, with a standard deviation of 0.3 per
    // component.
    static const std::vector<iq_pair> samples = [] {
        std::vector<iq_pair> s(largest_pairs);
        std::mt19937_64 random(1);
        std::normal_distribution<double> gaussian(0.0, 0.3);
        for (iq_pair& p : s) p = {gaussian(random), gaussian(random)};
        return s;
    }();
    return samples;
}

class temp_path {
public:
    explicit temp_path(const char* name) {
        // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array. If it
        // fails, the file goes straight into /tmp.
        char pattern[] = "/tmp/quimbel_bench_XXXXXX";
        const char* dir = mkdtemp(pattern);
        dir_ = dir != nullptr ? dir : "/tmp";
        path_ = dir_ + "/" + name;
    }
    ~temp_path() {
        unlink(path_.c_str());
        rmdir(dir_.c_str());
    }
    const char* c_str() const { return path_.c_str(); }
    // This deletes the file but keeps the folder, so each iteration writes a new file instead of
    // replacing one.
    void remove() const { unlink(path_.c_str()); }

private:
    std::string dir_, path_;
};

// Times write(path) once per iteration and deletes the file between runs, outside the timing.
template <typename Write>
void time_writer(benchmark::State& state, const char* name, Write write) {
    const temp_path file(name);
    for (auto _ : state) {
        // Any nonzero result code, such as 6, marks the benchmark as failed and ends the loop.
        if (write(file.c_str()) != 0) {
            state.SkipWithError("write failed");
            break;
        }
        state.PauseTiming();
        file.remove();
        state.ResumeTiming();
    }
}

void BM_save_ASCII_data_file(benchmark::State& state) {
    const auto& s = largest_signal();
    time_writer(state, "largest.txt", [&](const char* path) {
        return save_ASCII_data_file(path, s.data(), largest_pairs);
    });
    state.SetItemsProcessed(state.iterations() * largest_pairs);
    // 46 characters is the line for two non-negative values: 21 per number (one digit, the point,
    // 14 decimals, E, the sign and three exponent digits), plus ", " and CR LF. Each minus sign
    // adds one.
    state.SetBytesProcessed(state.iterations() * int64_t{largest_pairs} * 46);
}
BENCHMARK(BM_save_ASCII_data_file)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same lines through stdio's fprintf, whose exponent has two digits instead of three: the baseline. The
// argument 1 also syncs the file to the disk at the end, as the library's writer does.
void BM_fprintf_baseline(benchmark::State& state) {
    const auto& s = largest_signal();
    const temp_path file("baseline.txt");
    for (auto _ : state) {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        if (f == nullptr) {
            state.SkipWithError("cannot create");
            break;
        }
        for (const iq_pair& p : s) std::fprintf(f, "%0.14E, %0.14E\r\n", p.i, p.q);
        std::fflush(f);
        // Arg(1) adds the fsync before the close; Arg(0) times only buffered writing.
        if (state.range(0) == 1) fsync(fileno(f));
        std::fclose(f);
        state.PauseTiming();
        file.remove();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * largest_pairs);
}
BENCHMARK(BM_fprintf_baseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Formatting alone, into memory.
void BM_format_iq_lines(benchmark::State& state) {
    const auto& s = largest_signal();
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        char* out = buffer.data();
        for (const iq_pair& p : s) {
            out = files::format_iq_line(p, out);
            // The pointer goes back to the buffer's start before the space left could hold less
            // than the longest line, so no line runs past the 64 KiB.
            if (out - buffer.data() > (1 << 16) - files::max_iq_line_chars) out = buffer.data();
        }
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * largest_pairs);
}
BENCHMARK(BM_format_iq_lines)->Unit(benchmark::kMillisecond);

void BM_save_AWG_data_file(benchmark::State& state) {
    const auto& s = largest_signal();
    time_writer(state, "largest.zqf", [&](const char* path) {
        // Markers: marker 1 has mode 2 and polarity 1 (POS), so its record is written; its width
        // of 100 plus its rest of 7,679,900 covers all 7,680,000 pairs. Marker 2's mode 0 writes
        // no record.
        return save_AWG_data_file(path, s.data(), 1.0, 2.0, 3.0, 192e6, largest_pairs, 0, 2, 0, 100, 7'679'900, 1, 1,
                                  0, 0, 0, 0);
    });
    state.SetItemsProcessed(state.iterations() * largest_pairs);
    // 8 bytes per pair: two 32-bit codes, with the header records not counted.
    state.SetBytesProcessed(state.iterations() * int64_t{largest_pairs} * 8);
}
BENCHMARK(BM_save_AWG_data_file)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CalcCrestFactor(benchmark::State& state) {
    const auto& s = largest_signal();
    double i = 0, q = 0, iq = 0;
    for (auto _ : state) {
        CalcCrestFactor(s.data(), largest_pairs, &i, &q, &iq);
        // DoNotOptimize on the complex result keeps the call from being dropped, since the three
        // results are otherwise never read.
        benchmark::DoNotOptimize(iq);
    }
    state.SetItemsProcessed(state.iterations() * largest_pairs);
}
BENCHMARK(BM_CalcCrestFactor)->Unit(benchmark::kMillisecond);

}  // namespace
