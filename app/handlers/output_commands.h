// The waveform output commands of the main window, "Make AWG File" and "Make Floating File", and the PAPR
// window's behaviour. Each command packs the link being edited into a synthesis request, synthesises it, and
// writes the samples as an instrument waveform file or as I/Q text; in tester mode also the chip-rate reference
// samples beside the output, with the extension "ref".
#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "handlers/library_entries.h"
#include "logic/generation_request.h"
#include "logic/program_state.h"
#include "ui/platform.h"

namespace app {

class Form1;
class Form2;

// Allocates the work area and both sample buffers of the program state once, at their largest sizes, so that
// no command allocates. Does nothing when they already have those sizes.
void allocate_synthesis_buffers(program_state& state);

// What the output commands need while the main window loads: the buffers allocated and both links' default
// settings in place. Then creates the commands and connects the two buttons and the PAPR window's OK button;
// they live as long as the window.
void attach_output_commands(Form1& form, program_state& state);

class output_commands {
public:
    output_commands(Form1& form, program_state& state);

    void Make_AWG_Command_Click();
    void Make_Floating_Command_Click();
    // Hides the PAPR window; its boxes keep their text.
    void PAPR_Command_Click();

    // Fills the request from the link being edited. False when its active-row list cannot be packed.
    bool Set_Generation_Parameters();

private:
    // Writes one file to the path given; returns the writer's result code.
    using file_writer = std::function<int32_t(const std::string&)>;
    bool run_checks(const std::string& title);
    // Synthesises the request of the link being edited and returns the link's data_num, the number of samples
    // its files take; -1 after reporting a failure, a data_num beyond the synthesised samples included.
    int32_t synthesise(const std::string& title);
    // The number of chip-rate reference samples that go with sample_count output samples.
    int32_t reference_count(int32_t sample_count) const;
    // Shows the save dialog over MultiDialog; returns the chosen path, empty after Cancel.
    std::string ask_save_path(const char* dialog_title, const char* filter, int filter_index,
                              const std::string& init_dir);
    // Writes through the temporary file in the program's folder, copies it onto target and deletes it; on any
    // failure reports it and leaves no temporary file.
    bool write_through_temporary(const std::string& title, const std::string& target, const file_writer& write,
                                 bool events_after_write);

    // The PAPR window, created at the first "Make AWG File" with its OK button connected.
    Form2& papr_window();

    Form1& form_;
    ui::platform& platform_;
    program_state& state_;
    QPointer<QObject> connected_papr_;  // the PAPR window whose OK button is connected
    output_library_entries entries_;
    // The last request and its sample count, kept until the next command.
    generation_request request_;
    int32_t synth_sample_count_ = 0;
    bool running_ = false;
};

}  // namespace app
