// The channel tables' cost: building the main window with all its cells and setting it up to its first paint,
// and a whole-table refresh of a full downlink (every group on at its largest count, 153 lines), offscreen.
// The bench program's main (make_awg_bench.cpp) creates the application on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QWindow>
#include <memory>

#include "forms/form1.h"
#include "program_state.h"
#include "ui/scripted_platform.h"

namespace {

// Every downlink group on at its largest count; variant changes every row's rate, code, power and data.
void set_full_downlink(dl_section_rec& d, int variant)
{
    for (int g = 0; g < settings::dl_group_count; ++g) {
        d.channel_type[g] = {settings::state_on, settings::dl_channel_groups[g].largest_count};
    }
    for (int row = 0; row < settings::dl_row_count; ++row) {
        dl_channel_setting& r = d.channel[row];
        r.stat = settings::state_on;
        if (row >= 25) r.rate = static_cast<int16_t>(1 + (row + variant) % 8);
        r.no = static_cast<int16_t>((row + variant) % 3);
        r.power = -0.5 * ((row + variant) % 40);
        r.timing = static_cast<int16_t>((row * 7 + variant) % 150);
        r.data = static_cast<int16_t>(1 + (row + variant) % 7);
        r.seed = 1 + row;
        d.channel_index[row] = static_cast<int16_t>(row);
    }
    d.total_multiples = settings::dl_row_count;
}

// Shows the window and lets events run until the platform has exposed it (at most 5 s).
bool show_exposed(QWidget& window)
{
    window.show();
    const QDeadlineTimer deadline(5000);
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void refresh_downlink(app::Form1& window, int old_total)
{
    window.Set_Index_Column_Count(old_total, window.state.settings_rec.downlink.total_multiples);
    window.Hide_All_Rows(0);
    window.Place_Active_Rows(0);
    window.Display_All_Rows(0);
    window.Display_Channel_Status(0);
    window.Show_On_Rows(0);
    window.Check_Orthogonality();
}

void BM_StartUpToFirstPaint(benchmark::State& bench)
{
    QTemporaryDir folder;
    for (auto _ : bench) {
        app::ui::scripted_platform platform;
        platform.program_folder_override = folder.path().toStdString();
        platform.current_folder_override = folder.path().toStdString();
        app::program_state state;
        auto window = std::make_unique<app::Form1>(platform, state);
        window->Form_Load();
        window->Init_Settings_And_Controls();
        if (!show_exposed(*window)) bench.SkipWithError("the window was not exposed");
        window->repaint();
        bench.PauseTiming();
        window.reset();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_FullDownlinkRefresh(benchmark::State& bench)
{
    QTemporaryDir folder;
    app::ui::scripted_platform platform;
    platform.program_folder_override = folder.path().toStdString();
    app::program_state state;
    app::Form1 window(platform, state);
    window.Form_Load();
    window.Init_Settings_And_Controls();
    window.Link_Selection_Option[0]->set_Value(true);
    window.Downlink_Tab->set_Tab(1);
    if (!show_exposed(window)) bench.SkipWithError("the window was not exposed");
    state.current_link = 0;
    int variant = 0;
    int old_total = state.settings_rec.downlink.total_multiples;
    for (auto _ : bench) {
        bench.PauseTiming();
        set_full_downlink(state.settings_rec.downlink, ++variant);
        bench.ResumeTiming();
        refresh_downlink(window, old_total);
        window.repaint();
        old_total = state.settings_rec.downlink.total_multiples;
    }
}
BENCHMARK(BM_FullDownlinkRefresh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
