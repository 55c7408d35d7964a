// Program start-up with all three default files present, from building the main window to its first paint: the
// buffers, the set-up, the presets, both link files, the common file and the address look-ups of 127.0.0.1 and
// localhost.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>

#include "forms/form1.h"
#include "message_box.h"
#include "program_state.h"
#include "quimbel.h"
#include "settings_defaults.h"
#include "ui/scripted_platform.h"
#include "ui/settings_message_box.h"

namespace {

// Notes the first paint of the watched window.
class paint_watcher : public QObject {
public:
    bool painted = false;

protected:
    // Returns false so the paint still reaches the window; the watcher only records that a paint
    // happened.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

// Writes the three default files of a program folder with the libraries linked in.
bool prepare_program_folder(const std::string& folder, std::string& error)
{
    // Links both libraries from the directory of the bench executable into the temporary program
    // folder, which the platform below is pointed at.
    const std::filesystem::path build = QCoreApplication::applicationDirPath().toStdString();
    for (const char* library : {"libomsilo.so", "libQUIMBEL.so"}) {
        std::filesystem::create_symlink(build / library, std::filesystem::path(folder) / library);
    }
    app::ui::scripted_platform platform;
    platform.program_folder_override = folder;
    app::library_entries library;
    const save_Config_fn save_link = library.save_Config.get(platform, error);
    const save_Common_Config_fn save_common = library.save_Common_Config.get(platform, error);
    // A failed binding leaves a null entry and its reason in error, which the bench reports when
    // it skips.
    if (save_link == nullptr || save_common == nullptr) return false;
    // The record starts zeroed and then takes both links' defaults, so both link files are written
    // from the same record.
    settings_rec rec{};
    settings::Set_DL_Default_Settings(rec);
    settings::Set_UL_Default_Settings(rec);
    return save_link((folder + "/default.ucf").c_str(), &rec, 1, 1) == 0 &&
           save_link((folder + "/default.dcf").c_str(), &rec, 0, 1) == 0 &&
           save_common((folder + "/default.cmn").c_str(), "localhost", "127.0.0.1", 1, 1, 0, folder.c_str()) == 0;
}

// The folder is prepared once. Each iteration builds a fresh state and window and times from
// construction to the first paint.
void BM_StartupToFirstPaint(benchmark::State& bench)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    std::string error;
    if (!prepare_program_folder(folder, error)) {
        bench.SkipWithError(error.c_str());
        return;
    }
    app::ui::scripted_platform platform;
    platform.program_folder_override = folder;
    app::ui::settings_message_box messages(platform);
    settings::set_message_box(&messages);

    for (auto _ : bench) {
        auto state = std::make_unique<app::program_state>();
        auto window = std::make_unique<app::Form1>(platform, *state);
        window->Form_Load();
        // The watcher is installed after Form_Load and before show, so it catches the first paint.
        // It outlives the window, which is reset below.
        paint_watcher watcher;
        window->installEventFilter(&watcher);
        window->show();
        const QDeadlineTimer deadline(5000);
        while (!watcher.painted && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        bench.PauseTiming();
        // This is read before teardown and outside the timing: start-up must have selected the
        // downlink, its tab 1 and the common file's address.
        const bool restored = state->current_link == 0 && state->dl_active_tab == 1 && state->ip_address == "127.0.0.1";
        window.reset();
        // The window holds a reference to the state, so the window is destroyed first.
        state.reset();
        if (!watcher.painted || !restored) {
            bench.SkipWithError(!watcher.painted ? "no paint within 5 s" : "the default files were not restored");
            // The first failure ends the run.
            break;
        }
        bench.ResumeTiming();
    }
    // The global pointer is cleared before messages is destroyed at return.
    settings::set_message_box(nullptr);
}
BENCHMARK(BM_StartupToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
