// The whole "Make AWG File" command on the largest waveform, from the button's click to the file closed:
// 128 downlink channels, 50 samples per chip, 4 frames (7,680,000 samples, a 61 MB file).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>

#include "forms/form1.h"
#include "program_state.h"
#include "message_box.h"
#include "ui/scripted_platform.h"
#include "ui/settings_message_box.h"

namespace {

using settings::chips_per_frame;

// 128 DPCH rows at spreading factor 256 with distinct codes (so no conflict) and spread timing offsets.
void set_largest_downlink(settings_rec& s)
{
    link_general_rec& g = s.general[settings::link_downlink];
    g.over_sample = 50;
    g.signal_length = 4;
    g.filter_len = 100;
    g.freq_offset_type = 2;
    g.freq_error = 1.0;
    dl_section_rec& d = s.downlink;
    // The sample count and rate both follow from the oversampling of 50 and the 4-frame length set
    // above: data_num is 50 × chips_per_frame × 4 (7,680,000 samples) and sample_rate is 50 chip
    // rates.
    d.data_num = 50 * chips_per_frame * 4;
    d.sample_rate = 50 * settings::chip_rate_hz;
    // Every row starts off, so only the DPCH rows switched on below take part.
    for (auto& row : d.channel) {
        row.stat = settings::state_off;
        row.orth = 1;
    }
    // Group indices are the type constants less one; first_row is the table row of the group's
    // first line.
    const int first_dpch_row = settings::dl_channel_groups[settings::dl_type_dpch - 1].first_row;
    constexpr int channels = settings::max_dl_request_channels;
    // Row i of the DPCH block is listed at active place i. Codes i + 1 are all different, and i %
    // 150 wraps only past 150 rows.
    for (int i = 0; i < channels; ++i) {
        dl_channel_setting& row = d.channel[first_dpch_row + i];
        row.rate = 2;
        row.no = static_cast<int16_t>(i + 1);
        row.timing = static_cast<int16_t>(i % 150);
        row.data = 1;
        row.seed = 1 + i;
        row.power = -21.0;
        row.stat = settings::state_on;
        d.channel_index[i] = static_cast<int16_t>(first_dpch_row + i);
    }
    // Places after the last active one are marked -1.
    for (int i = channels; i < settings::dl_row_count; ++i) d.channel_index[i] = -1;
    // With P-CPICH off, DPCH is the only group on, so the total equals channels.
    d.channel_type[settings::dl_type_p_cpich - 1].state = settings::state_off;
    d.channel_type[settings::dl_type_dpch - 1] = {settings::state_on, channels};
    d.total_multiples = channels;
}

void BM_MakeAwgFileLargest(benchmark::State& bench)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/largest.zqf";
    app::ui::scripted_platform platform;
    app::ui::settings_message_box messages(platform);
    settings::set_message_box(&messages);
    app::program_state state;
    auto form = std::make_unique<app::Form1>(platform, state);
    form->Form_Load();
    state.current_link = 0;
    set_largest_downlink(state.settings_rec);

    for (auto _ : bench) {
        // The dialog answer is queued before each click, so the command saves to the same path
        // every time.
        platform.answer_file_dialog(path);
        form->Make_AWG_Command->click();
        // The checks and the removal run with the clock stopped. Any critical message, or a file
        // under 8 bytes per sample, fails the run.
        bench.PauseTiming();
        if (!platform.shown_of(app::ui::scripted_platform::kind::critical_message).empty() ||
            std::filesystem::file_size(path) < 8ull * 50 * chips_per_frame * 4) {
            bench.SkipWithError("the command did not write the waveform");
            break;
        }
        // Removing the file makes the next iteration write it from scratch.
        std::filesystem::remove(path);
        bench.ResumeTiming();
    }
    // An iteration-invariant rate multiplies the sample count by the iterations and divides by the
    // elapsed time, which gives samples per second.
    bench.counters["samples_per_s"] =
        benchmark::Counter(50.0 * chips_per_frame * 4, benchmark::Counter::kIsIterationInvariantRate);
    form.reset();
    // The global pointer is cleared before messages is destroyed at return.
    settings::set_message_box(nullptr);
}
BENCHMARK(BM_MakeAwgFileLargest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // A platform chosen in the environment is kept; only an unset one becomes offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application must exist before any benchmark builds a widget.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so anything left over ends the program with
    // status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
