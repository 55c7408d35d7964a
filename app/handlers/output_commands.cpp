// The waveform output commands "Make AWG File" and "Make Floating File", and the PAPR window's OK button.
#include "handlers/output_commands.h"

#include <QPointer>
#include <QWidget>
#include <cmath>
#include <filesystem>

#include "forms/form1.h"
#include "forms/form2.h"
#include "logic/file_names.h"
#include "logic/papr_display.h"
#include "result_messages.h"
#include "settings_defaults.h"
#include "ui/text_box.h"

namespace app {

namespace {

// Titles for the two output commands; every message box a command raises carries its command's
// title.
constexpr const char* awg_title = "Make AWG File";
constexpr const char* floating_title = "Make Floating File";
constexpr const char* awg_filter =
    "AWG(*.zqf)|*.zqf|data files(*.dat)|*.dat|csv files(*.csv)|*.csv|text files(*.txt)|*.txt|all files(*.*)|*.*";
constexpr const char* floating_filter =
    "AWG(*.zqf)|*.zqf|data files(*.dat)|*.dat|CSV files(*.csv)|*.csv|text files(*.txt)|*.txt|all files(*.*)|*.*";
// Flags shared by both save dialogs. ask_save_path sets them on the shared dialog at every call.
constexpr int32_t save_dialog_flags = ui::dialog_flags::overwrite_prompt | ui::dialog_flags::no_change_dir |
                                      ui::dialog_flags::path_must_exist | ui::dialog_flags::explorer |
                                      ui::dialog_flags::long_names;

// synthesise refuses to run when the work area holds fewer than OMSILO_WORK_AREA_DOUBLES doubles.
constexpr std::size_t work_area_doubles = 0xA00000;  // indices 0 to 0x9FFFFF
// Chips in four frames, the longest signal the buffers are sized for. synthesise refuses any
// request needing more.
constexpr std::size_t chips_in_longest_signal = 4 * static_cast<std::size_t>(settings::chips_per_frame);

// Keeps the command's button disabled, and the busy pointer on once set, until the command ends by any way.
class command_scope {
public:
    // Marks the command running and disables its button. The destructor undoes both, and turns the
    // busy pointer off only if set_busy turned it on.
    command_scope(ui::platform& platform, QWidget* button, bool& running)
        : platform_(platform), button_(button), running_(running)
    {
        // QPointer becomes null if the button is destroyed while pending events run, so the
        // destructor never touches a deleted widget.
        running_ = true;
        if (button_) button_->setEnabled(false);
    }
    // Copying is refused: two scopes would each clear running_ and re-enable the button at their
    // end.
    command_scope(const command_scope&) = delete;
    command_scope& operator=(const command_scope&) = delete;
    ~command_scope()
    {
        if (busy_) platform_.set_busy_pointer(false);
        if (button_) button_->setEnabled(true);
        running_ = false;
    }
    void set_busy()
    {
        platform_.set_busy_pointer(true);
        busy_ = true;
    }

private:
    ui::platform& platform_;
    QPointer<QWidget> button_;
    bool& running_;
    bool busy_ = false;
};

// The message reads "Error: " and what went wrong on the first line, the path on the second, and
// the detail on a third only when there is one.
void show_file_failure(ui::platform& platform, const std::string& title, const std::string& what,
                       const std::string& path, const std::string& detail = {})
{
    std::string prompt = "Error: " + what + "\n" + path;
    if (!detail.empty()) prompt += "\n" + detail;
    platform.critical_message(prompt, title);
}

}  // namespace

void allocate_synthesis_buffers(program_state& state)
{
    // resize to the current size neither allocates nor touches the samples.
    state.synth_work_area.resize(work_area_doubles);
    // Example: with max_over_sample 4, the sample buffer gets 16 × chips_per_frame + 1 elements
    // and the reference buffer 4 × chips_per_frame + 1.
    state.iq_buffer.resize(static_cast<std::size_t>(state.max_over_sample) * chips_in_longest_signal + 1);
    state.ref_buffer.resize(chips_in_longest_signal + 1);
}

namespace {

// Owns the commands for the lifetime of the main window; connections made with it as context end with it.
class output_commands_owner : public QObject {
public:
    // The main window is the QObject parent, so Qt deletes the owner, and with it the commands,
    // when the window goes.
    output_commands_owner(Form1& form, program_state& state) : QObject(&form), commands(form, state) {}
    output_commands commands;
};

}  // namespace

// Sizes the buffers, loads the default settings of both links and sets a starting folder if none
// is set. It then routes both buttons to one output_commands.
void attach_output_commands(Form1& form, program_state& state)
{
    allocate_synthesis_buffers(state);
    settings::Set_DL_Default_Settings(state.settings_rec);
    settings::Set_UL_Default_Settings(state.settings_rec);
    if (state.current_path.empty()) state.current_path = form.platform.current_folder();

    // The owner is the connections' context object, so both connections end when it is deleted
    // with the window. The lambdas then never reach deleted commands.
    auto* owner = new output_commands_owner(form, state);
    output_commands* commands = &owner->commands;
    QObject::connect(form.Make_AWG_Command, &ui::command_button::Click, owner,
                     [commands](int) { commands->Make_AWG_Command_Click(); });
    QObject::connect(form.Make_Floating_Command, &ui::command_button::Click, owner,
                     [commands](int) { commands->Make_Floating_Command_Click(); });
}

output_commands::output_commands(Form1& form, program_state& state)
    : form_(form), platform_(form.platform), state_(state)
{
}

// Connects the OK button once for each window that form2() returns. A different window gets its
// own connection the first time it is used.
Form2& output_commands::papr_window()
{
    Form2& window = form_.form2();
    if (connected_papr_ != &window) {
        QObject::connect(window.PAPR_Command, &ui::command_button::Click, &window,
                         [this](int) { PAPR_Command_Click(); });
        connected_papr_ = &window;
    }
    return window;
}

bool output_commands::Set_Generation_Parameters()
{
    return pack_generation_request(state_.settings_rec, state_.current_link, state_.LoginSucceeded, request_);
}

void output_commands::PAPR_Command_Click()
{
    papr_window().Hide();
}

// Only the downlink is checked: a code conflict, or more channels than max_dl_request_channels,
// stops the command before any dialog opens.
bool output_commands::run_checks(const std::string& title)
{
    if (state_.current_link != settings::link_downlink) return true;
    if (Has_Orthogonality_Conflict(state_.settings_rec.downlink) == 1) {
        settings::Show_Error_Message(settings::result_not_orthogonal, title);
        return false;
    }
    if (state_.settings_rec.downlink.total_multiples > settings::max_dl_request_channels) {
        settings::Show_Error_Message(settings::result_too_many_channels, title);
        return false;
    }
    return true;
}

// Returns data_num as the count of samples to write, or -1 after an error has been shown.
// synth_sample_count_ receives the count the library produced.
int32_t output_commands::synthesise(const std::string& title)
{
    if (!Set_Generation_Parameters()) {
        settings::Show_Error_Message(settings::result_invalid_data, title);
        return -1;
    }
    const synth_params& p = request_.params;
    // The buffers were sized for the largest signal; a request beyond them (only a hand-edited settings file
    // can make one) is refused here rather than written past their ends.
    const auto chips = static_cast<int64_t>(settings::chips_per_frame) * p.signal_length;
    const auto samples = chips * p.over_sample;
    if (p.signal_length < 1 || p.over_sample < 1 || samples > static_cast<int64_t>(state_.iq_buffer.size()) ||
        chips > static_cast<int64_t>(state_.ref_buffer.size()) ||
        state_.synth_work_area.size() < OMSILO_WORK_AREA_DOUBLES) {
        settings::Show_Error_Message(settings::result_invalid_data, title);
        return -1;
    }

    std::string error;
    int32_t result = 0;
    const bool downlink = state_.current_link == settings::link_downlink;
    if (downlink) {
        const tg_omsilo_bs_fn synthesise_downlink = entries_.tg_omsilo_bs_entry.get(platform_, error);
        if (synthesise_downlink == nullptr) {
            platform_.critical_message(error, title);
            return -1;
        }
        result = synthesise_downlink(&p, request_.dl_channel_recs.data(), &synth_sample_count_,
                                     state_.iq_buffer.data(), state_.ref_buffer.data(),
                                     state_.synth_work_area.data());
    } else {
        const tg_omsilo_ms_fn synthesise_uplink = entries_.tg_omsilo_ms_entry.get(platform_, error);
        if (synthesise_uplink == nullptr) {
            platform_.critical_message(error, title);
            return -1;
        }
        result = synthesise_uplink(&p, request_.ul_channel_recs.data(), &synth_sample_count_,
                                   state_.iq_buffer.data(), state_.ref_buffer.data(), state_.synth_work_area.data());
    }
    // The library refuses a request outside its limits and then writes nothing; a data_num beyond what it wrote
    // can only come from a hand-edited settings file.
    const int32_t n = downlink ? state_.settings_rec.downlink.data_num : state_.settings_rec.uplink.data_num;
    if (result != 0 || n < 0 || n > synth_sample_count_) {
        settings::Show_Error_Message(settings::result_invalid_data, title);
        return -1;
    }
    return n;
}

// The reference has one sample per chip: the count divided by over_sample, rounded to nearest.
// Example: 998 with 4 gives 249.5, which lround makes 250.
int32_t output_commands::reference_count(int32_t sample_count) const
{
    return static_cast<int32_t>(std::lround(static_cast<double>(sample_count) / request_.params.over_sample));
}

// Writes to a temporary file in the program folder, can let events run, then copies it to target
// and deletes it. Each step's failure shows its own message and returns false, so a true result
// means the target was written.
bool output_commands::write_through_temporary(const std::string& title, const std::string& target,
                                              const file_writer& write, bool events_after_write)
{
    const std::string temporary = temporary_file_path(platform_.program_folder());
    std::string error;
    if (write(temporary) != 0) {
        std::error_code ignored;
        // The write may fail before creating the file, so it is deleted only if it exists. That
        // deletion's outcome does not change the message.
        if (std::filesystem::exists(temporary, ignored)) platform_.delete_file(temporary, error);
        show_file_failure(platform_, title, "the file cannot be written.", temporary);
        return false;
    }
    if (events_after_write) platform_.process_pending_events();
    if (!platform_.copy_file(temporary, target, error)) {
        std::string ignored;
        // The deletion's error goes to a separate string so that error still holds the copy
        // failure shown in the message.
        platform_.delete_file(temporary, ignored);
        show_file_failure(platform_, title, "the file cannot be copied.", target, error);
        return false;
    }
    if (!platform_.delete_file(temporary, error)) {
        show_file_failure(platform_, title, "the temporary file cannot be deleted.", temporary, error);
        return false;
    }
    return true;
}

std::string output_commands::ask_save_path(const char* dialog_title, const char* filter, int filter_index,
                                           const std::string& init_dir)
{
    ui::common_dialog& dialog = form_.MultiDialog;
    // FileName is cleared first, so a cancelled dialog returns an empty name instead of the
    // previous choice.
    dialog.FileName.clear();
    dialog.DialogTitle = dialog_title;
    dialog.Filter = filter;
    dialog.FilterIndex = filter_index;
    dialog.Flags = save_dialog_flags;
    dialog.InitDir = init_dir;
    dialog.ShowSave();
    return dialog.FileName;
}

void output_commands::Make_AWG_Command_Click()
{
    if (running_) return;  // a click that arrived while another output command lets pending events run
    const std::string title = awg_title;
    if (!run_checks(title)) return;

    const bool instrument = state_.output_destination == 2;
    // The scope is made before the dialog, so the button stays disabled during the dialog and
    // every later step, and is re-enabled at any return.
    command_scope scope(platform_, form_.Make_AWG_Command, running_);

    const std::string chosen =
        ask_save_path("AWG Data Save", awg_filter, 1, instrument ? state_.remote_waveform_folder : state_.current_path);
    if (chosen.empty()) return;
    if (!instrument) state_.current_path = folder_of(chosen);

    scope.set_busy();
    platform_.process_pending_events();

    std::string error;
    // Each entry is bound only after the previous one succeeded, so error holds the first failure
    // and one null check covers all three, before any synthesis time is spent.
    const CalcCrestFactor_fn crest_factor = entries_.CalcCrestFactor_entry.get(platform_, error);
    const save_AWG_data_file_fn save_awg = crest_factor ? entries_.save_AWG_data_file_entry.get(platform_, error)
                                                        : nullptr;
    const save_ASCII_data_file_fn save_ascii =
        save_awg ? entries_.save_ASCII_data_file_entry.get(platform_, error) : nullptr;
    if (save_ascii == nullptr) {
        platform_.critical_message(error, title);
        return;
    }
    const int32_t n = synthesise(title);
    if (n < 0) return;

    const bool downlink = state_.current_link == settings::link_downlink;
    // Marker settings and the sample rate come from the link that was just synthesised.
    const link_general_rec& general =
        state_.settings_rec.general[downlink ? settings::link_downlink : settings::link_uplink];
    const double fs = downlink ? state_.settings_rec.downlink.sample_rate : state_.settings_rec.uplink.sample_rate;
    const marker_arguments m1 = marker_arguments_of(general, 1, n);
    const marker_arguments m2 = marker_arguments_of(general, 2, n);

    double crest_i = 0.0;
    double crest_q = 0.0;
    double crest_iq = 0.0;
    // The crest factors cover every synthesised sample, while the file receives n of them.
    crest_factor(state_.iq_buffer.data(), synth_sample_count_, &crest_i, &crest_q, &crest_iq);
    const double shown[3] = {crest_iq, crest_i, crest_q};
    for (int k = 0; k < 3; ++k) papr_window().PAPR[k]->set_Text(format_crest_factor(shown[k]));

    const iq_pair* samples = state_.iq_buffer.data();
    const file_writer waveform = [&](const std::string& file) {
        return save_awg(file.c_str(), samples, crest_i, crest_q, crest_iq, fs, n, 0, m1.mode, m1.start, m1.width,
                        m1.rest, m1.polarity, m2.mode, m2.start, m2.width, m2.rest, m2.polarity);
    };
    if (instrument) {
        if (!write_through_temporary(title, chosen, waveform, true)) return;
    } else {
        // A local file is written in place, with no temporary copy.
        if (waveform(chosen) != 0) {
            show_file_failure(platform_, title, "the file cannot be written.", chosen);
            return;
        }
        platform_.process_pending_events();
    }

    // The reference file is written only while the login flag is set.
    if (state_.LoginSucceeded) {
        const iq_pair* reference = state_.ref_buffer.data();
        const file_writer reference_file = [&](const std::string& file) {
            return save_ascii(file.c_str(), reference, reference_count(n));
        };
        std::string reference_path = chosen;
        Change_Extension(reference_path, reference_extension);
        if (instrument) {
            // false: no events run between writing the reference and copying it.
            if (!write_through_temporary(title, reference_path, reference_file, false)) return;
        } else if (reference_file(reference_path) != 0) {
            show_file_failure(platform_, title, "the file cannot be written.", reference_path);
            return;
        }
    }

    // Shown only after every file was written, since each failure returns earlier.
    platform_.show_modeless(papr_window());
}

void output_commands::Make_Floating_Command_Click()
{
    if (running_) return;  // a click that arrived while another output command lets pending events run
    const std::string title = floating_title;
    if (!run_checks(title)) return;

    command_scope scope(platform_, form_.Make_Floating_Command, running_);

    const std::string chosen = ask_save_path("Floating Data Save", floating_filter, 3, state_.current_path);
    if (chosen.empty()) return;
    state_.current_path = folder_of(chosen);

    scope.set_busy();
    platform_.process_pending_events();

    std::string error;
    const save_ASCII_data_file_fn save_ascii = entries_.save_ASCII_data_file_entry.get(platform_, error);
    if (save_ascii == nullptr) {
        platform_.critical_message(error, title);
        return;
    }
    const int32_t n = synthesise(title);
    if (n < 0) return;
    // Floating output is always written directly to the chosen path as I/Q text, n samples.
    if (save_ascii(chosen.c_str(), state_.iq_buffer.data(), n) != 0) {
        show_file_failure(platform_, title, "the file cannot be written.", chosen);
        return;
    }
    if (state_.LoginSucceeded) {
        std::string reference_path = chosen;
        Change_Extension(reference_path, reference_extension);
        if (save_ascii(reference_path.c_str(), state_.ref_buffer.data(), reference_count(n)) != 0) {
            show_file_failure(platform_, title, "the file cannot be written.", reference_path);
            return;
        }
    }
    // Events queued during the writes are handled before the scope re-enables the button.
    platform_.process_pending_events();
}

}  // namespace app
