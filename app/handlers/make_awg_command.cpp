// The waveform output commands "Make AWG File" and "Make Floating File", and the PAPR window's OK button. Each
// command packs the link being edited into a synthesis request, synthesises it, and writes the samples as an
// instrument waveform file or as I/Q text; in tester mode also the chip-rate reference samples beside the output,
// with the extension "ref".
#include <cmath>

#include "forms/form1.h"
#include "forms/form2.h"
#include "handlers/file_prompts.h"
#include "handlers/link_records.h"
#include "handlers/instrument_share.h"
#include "handlers/synthesis_buffers.h"
#include "logic/file_names.h"
#include "logic/papr_display.h"
#include "result_messages.h"
#include "settings_defaults.h"
#include "ui/command_scope.h"
#include "ui/text_box.h"

namespace app {

namespace {

// Titles for the two output commands; every error message a command shows carries its command's
// title.
constexpr const char* awg_title = "Make AWG File";
constexpr const char* floating_title = "Make Floating File";
// Make AWG File passes this filter list with filter index 1. Each entry is a description and a
// pattern, joined by "|".
constexpr const char* awg_filter =
    "AWG(*.zqf)|*.zqf|data files(*.dat)|*.dat|csv files(*.csv)|*.csv|text files(*.txt)|*.txt|all files(*.*)|*.*";
// Make Floating File passes this list with filter index 3. It differs from awg_filter only in the
// capitalisation of one description.
constexpr const char* floating_filter =
    "AWG(*.zqf)|*.zqf|data files(*.dat)|*.dat|CSV files(*.csv)|*.csv|text files(*.txt)|*.txt|all files(*.*)|*.*";

}  // namespace

// Packs the stored settings of the link being edited into request_, including the login flag. A
// false result is reported by synthesise as invalid data.
bool Form1::Set_Generation_Parameters()
{
    return pack_generation_request(state.settings_rec, state.current_link, state.LoginSucceeded, request_);
}

// The OK button only hides the PAPR window. The crest factors in its boxes stay there until the
// next Make AWG File run writes new ones.
void Form1::PAPR_Command_Click()
{
    form2().Hide();
}

// Only the downlink is checked. A code-orthogonality conflict, or more channels than
// max_dl_request_channels, stops the command before the save dialog opens. The uplink always
// passes.
bool Form1::run_output_checks(const std::string& title)
{
    if (state.current_link != settings::link_downlink) return true;
    if (Has_Orthogonality_Conflict(state.settings_rec.downlink) == 1) {
        settings::Show_Error_Message(settings::result_not_orthogonal, title);
        return false;
    }
    if (state.settings_rec.downlink.total_multiples > settings::max_dl_request_channels) {
        settings::Show_Error_Message(settings::result_too_many_channels, title);
        return false;
    }
    return true;
}

// Returns the settings' data_num as the count of samples to write, or -1 after an error has been
// shown. synth_sample_count_ receives the count the library actually produced, and the callers use
// it for the crest factor.
int32_t Form1::synthesise(const std::string& title)
{
    if (!Set_Generation_Parameters()) {
        settings::Show_Error_Message(settings::result_invalid_data, title);
        return -1;
    }
    // Sizes the buffers before they are measured below. Resizing to the size a buffer already has
    // leaves it as it is.
    allocate_synthesis_buffers(state);
    const synth_params& p = request_.params;
    // The buffers were sized for the largest signal; a request beyond them (only a hand-edited settings file
    // can make one) is refused here rather than written past their ends.
    const auto chips = static_cast<int64_t>(settings::chips_per_frame) * p.signal_length;
    const auto samples = chips * p.over_sample;
    if (p.signal_length < 1 || p.over_sample < 1 || samples > static_cast<int64_t>(state.iq_buffer.size()) ||
        chips > static_cast<int64_t>(state.ref_buffer.size()) ||
        state.synth_work_area.size() < OMSILO_WORK_AREA_DOUBLES) {
        settings::Show_Error_Message(settings::result_invalid_data, title);
        return -1;
    }

    std::string error;
    int32_t result = 0;
    // Both entries take the same sample, reference and work buffers. Only the channel record array
    // from request_ differs between the links.
    const bool downlink = state.current_link == settings::link_downlink;
    if (downlink) {
        const tg_omsilo_bs_fn synthesise_downlink = library.tg_omsilo_bs.get(platform, error);
        if (synthesise_downlink == nullptr) {
            platform.critical_message(error, title);
            return -1;
        }
        result = synthesise_downlink(&p, request_.dl_channel_recs.data(), &synth_sample_count_, state.iq_buffer.data(),
                                     state.ref_buffer.data(), state.synth_work_area.data());
    } else {
        const tg_omsilo_ms_fn synthesise_uplink = library.tg_omsilo_ms.get(platform, error);
        if (synthesise_uplink == nullptr) {
            platform.critical_message(error, title);
            return -1;
        }
        result = synthesise_uplink(&p, request_.ul_channel_recs.data(), &synth_sample_count_, state.iq_buffer.data(),
                                   state.ref_buffer.data(), state.synth_work_area.data());
    }
    // The library refuses a request outside its limits and then writes nothing; a data_num beyond what it wrote
    // can only come from a hand-edited settings file.
    const int32_t n = data_num_of(state.settings_rec, state.current_link);
    // Example: if the library produced 1000 samples and data_num is 1200, nothing is written and
    // the request is reported as invalid data.
    if (result != 0 || n < 0 || n > synth_sample_count_) {
        settings::Show_Error_Message(settings::result_invalid_data, title);
        return -1;
    }
    return n;
}

// The reference holds one sample per chip, so its count is the output count divided by over_sample
// and rounded to nearest. Example: 1000 and 4 give 250; 1002 and 4 give 250.5, which lround makes
// 251.
int32_t Form1::reference_count(int32_t sample_count) const
{
    return static_cast<int32_t>(std::lround(static_cast<double>(sample_count) / request_.params.over_sample));
}

void Form1::Make_AWG_Command_Click()
{
    // The command does not start while state.command_busy says another command is running. The
    // commands below let pending events run, so a second click can arrive while the first is still
    // working.
    if (!ui::command_scope::may_start(state.command_busy)) return;
    const std::string title = awg_title;
    if (!run_output_checks(title)) return;

    // output_destination is the save-mode option position plus one, so 2 is the second option,
    // writing to the instrument.
    const bool instrument = state.output_destination == 2;
    // The instrument's waveform folder is reached through its mounted share; without one nothing is written.
    std::string init_dir = state.current_path;
    if (instrument) {
        const instrument_folder share = find_instrument_folder(state);
        if (share.path.empty()) {
            platform.critical_message(share.problem, title);
            return;
        }
        init_dir = share.path;
    }
    // The scope is made only after the share was found, so a failed look-up returns without
    // touching the button. From here on, every return goes through the scope's end.
    ui::command_scope scope(platform, Make_AWG_Command, state.command_busy);

    const std::string chosen =
        ask_save_path(MultiDialog, {"AWG Data Save", awg_filter, 1, init_dir, save_dialog_flags});
    // An empty name means the dialog was cancelled; nothing is synthesised or written.
    if (chosen.empty()) return;
    // Only a local folder is kept as the next dialog's starting folder. The instrument's folder is
    // looked up again on every run.
    if (!instrument) state.current_path = folder_of(chosen);

    scope.set_busy();
    // Queued events are handled once, with the busy pointer on, before synthesis and the file
    // writes block the window.
    platform.process_pending_events();

    std::string error;
    const CalcCrestFactor_fn crest_factor = library.CalcCrestFactor.get(platform, error);
    // Each entry is bound only if the one before it was bound, so error holds the first failure
    // and one null check covers all three. Binding comes before synthesis, so a missing library
    // costs no synthesis time.
    const save_AWG_data_file_fn save_awg = crest_factor ? library.save_AWG_data_file.get(platform, error) : nullptr;
    const save_ASCII_data_file_fn save_ascii = save_awg ? library.save_ASCII_data_file.get(platform, error) : nullptr;
    if (save_ascii == nullptr) {
        platform.critical_message(error, title);
        return;
    }
    const int32_t n = synthesise(title);
    if (n < 0) return;

    const link_general_rec& general = general_of(state.settings_rec, state.current_link);
    const double fs = sample_rate_of_link(state.settings_rec, state.current_link);
    const marker_arguments m1 = marker_arguments_of(general, 1, n);
    const marker_arguments m2 = marker_arguments_of(general, 2, n);

    double crest_i = 0.0;
    double crest_q = 0.0;
    double crest_iq = 0.0;
    // The crest factors cover all synth_sample_count_ synthesised samples, while the waveform file
    // receives only the first n.
    crest_factor(state.iq_buffer.data(), synth_sample_count_, &crest_i, &crest_q, &crest_iq);
    // The boxes are filled in the order I/Q, I, Q, into PAPR[0] to PAPR[2].
    const double shown[3] = {crest_iq, crest_i, crest_q};
    for (int k = 0; k < 3; ++k) form2().PAPR[k]->set_Text(format_crest_factor(shown[k]));

    const iq_pair* samples = state.iq_buffer.data();
    // The writer captures locals by reference and is only called before this function returns.
    const file_writer waveform = [&](const std::string& file) {
        return save_awg(file.c_str(), samples, crest_i, crest_q, crest_iq, fs, n, 0, m1.mode, m1.start, m1.width,
                        m1.rest, m1.polarity, m2.mode, m2.start, m2.width, m2.rest, m2.polarity);
    };
    if (instrument) {
        // The instrument file is written to a temporary file first and then copied. true lets
        // pending events run between the write and the copy.
        if (!write_through_temporary(platform, title, chosen, waveform, true)) return;
    } else {
        if (!write_directly(platform, title, chosen, waveform)) return;
        platform.process_pending_events();
    }

    // The reference is written when this command's synthesis delivered one: tester mode may change while
    // pending events run, and the buffer holds only what the last request asked for.
    if (request_.params.ref_output == 1) {
        const iq_pair* reference = state.ref_buffer.data();
        const file_writer reference_file = [&](const std::string& file) {
            return save_ascii(file.c_str(), reference, reference_count(n));
        };
        // The reference file sits beside the output, under the same name with reference_extension
        // in place of the chosen extension.
        std::string reference_path = chosen;
        Change_Extension(reference_path, reference_extension);
        if (instrument) {
            // false: no events run between writing the reference and copying it.
            if (!write_through_temporary(platform, title, reference_path, reference_file, false)) return;
        } else if (!write_directly(platform, title, reference_path, reference_file)) {
            return;
        }
    }

    // The PAPR window is shown only when every file was written; any failure returned earlier.
    platform.show_modeless(form2());
}

// Same flow as Make AWG File, but with no instrument route, no crest factor and no markers: the
// samples go out as I/Q text.
void Form1::Make_Floating_Command_Click()
{
    if (!ui::command_scope::may_start(state.command_busy)) return;
    const std::string title = floating_title;
    if (!run_output_checks(title)) return;

    ui::command_scope scope(platform, Make_Floating_Command, state.command_busy);

    const std::string chosen =
        ask_save_path(MultiDialog, {"Floating Data Save", floating_filter, 3, state.current_path, save_dialog_flags});
    if (chosen.empty()) return;
    // This command always writes locally, so the chosen folder is always remembered.
    state.current_path = folder_of(chosen);

    scope.set_busy();
    platform.process_pending_events();

    std::string error;
    const save_ASCII_data_file_fn save_ascii = library.save_ASCII_data_file.get(platform, error);
    if (save_ascii == nullptr) {
        platform.critical_message(error, title);
        return;
    }
    const int32_t n = synthesise(title);
    if (n < 0) return;
    // Each writer keeps its own pointer and count by value, so the main file and the reference
    // each write their own buffer and length.
    const auto text_of = [&](const iq_pair* samples, int32_t count) -> file_writer {
        return [=](const std::string& file) { return save_ascii(file.c_str(), samples, count); };
    };
    if (!write_directly(platform, title, chosen, text_of(state.iq_buffer.data(), n))) return;
    if (request_.params.ref_output == 1) {
        std::string reference_path = chosen;
        Change_Extension(reference_path, reference_extension);
        if (!write_directly(platform, title, reference_path, text_of(state.ref_buffer.data(), reference_count(n)))) {
            return;
        }
    }
    // Events queued while the files were written are handled before the scope re-enables the
    // button.
    platform.process_pending_events();
}

}  // namespace app
