// The settings commands of the link being edited: "Load Settings", "Save Settings" and "Default Settings", and
// "Set Test Model", which copies a test-model preset into the downlink.
#include <cerrno>
#include <string>

#include "forms/form1.h"
#include "handlers/file_prompts.h"
#include "handlers/link_records.h"
#include "logic/file_names.h"
#include "logic/test_model_preset.h"
#include "result_messages.h"
#include "settings_defaults.h"
#include "ui/command_scope.h"

namespace app {

namespace {

constexpr const char* load_title = "Load Settings";
constexpr const char* save_title = "Save Settings";
// A load that gave up waiting for another program's lock on the file; the reader's code (5) would say the file
// is missing.
constexpr const char* load_locked_message =
    "Error: the file cannot be read.\nAnother program holds a lock on this file; the settings are left as they were.";
// Three description|pattern pairs; settings_prompt passes filter index 2 (the .dcf pair) for the
// downlink and 1 (the .ucf pair) otherwise, so the index counts from 1.
constexpr const char* settings_filter =
    "Uplink config files(*.ucf)|*.ucf|Downlink config files(*.dcf)|*.dcf|all files(*.*)|*.*";
// Overwrite prompt, current folder kept, several files allowed, explorer style, long names.
constexpr std::int32_t settings_dialog_flags = ui::dialog_flags::overwrite_prompt | ui::dialog_flags::no_change_dir |
                                               ui::dialog_flags::allow_multi_select | ui::dialog_flags::explorer |
                                               ui::dialog_flags::long_names;

// The dialog of a settings command for the link being edited: the downlink files shown first for the downlink.
file_prompt settings_prompt(int link, bool load, const std::string& folder)
{
    // Any link value other than the downlink's is treated as the uplink.
    const bool downlink = link == settings::link_downlink;
    const char* title = downlink ? (load ? "Downlink Config Data Load" : "Downlink Config Data Save")
                                 : (load ? "Uplink Config Data Load" : "Uplink Config Data Save");
    return {title, settings_filter, downlink ? 2 : 1, folder, settings_dialog_flags};
}

// Returns a reference so that a successful read writes the tab straight into the state, where the
// same variable then selects the page shown and is passed to the writer on save.
int16_t& tab_variable(program_state& state, int link)
{
    return link == settings::link_downlink ? state.dl_active_tab : state.ul_active_tab;
}

}  // namespace

// Returns -1 with error filled when the library's reader cannot be obtained, else the reader's own
// code; tab changes only on 0, and reason, when not null, gets errno as it stood right after the
// read.
int32_t Form1::read_link_settings(const std::string& path, int link, int16_t& tab, std::string& error, int* reason)
{
    const load_Config_fn load = library.load_Config.get(platform, error);
    if (load == nullptr) return -1;
    // The reader stores field by field and does not roll back; a failed read gets the link's previous settings
    // back, so that the window and the next waveform agree with what is shown.
    const settings_rec before = state.settings_rec;
    // The reader writes into a copy, so a failed read leaves the caller's tab as it was.
    int16_t read_tab = tab;
    const int32_t result = load(path.c_str(), &state.settings_rec, static_cast<int16_t>(link), &read_tab);
    // errno is taken at once, before any other call can change it; the load command uses it to
    // tell a locked file from a missing one.
    if (reason != nullptr) *reason = errno;
    if (result == 0) {
        tab = read_tab;
    } else {
        state.settings_rec = before;
    }
    return result;
}

// old_count is the link's row count before its settings changed; Set_Index_Column_Count goes from
// it to the new count before the rows are hidden, placed and drawn again.
void Form1::refresh_link_view(int link, int old_count)
{
    if (link == settings::link_downlink) {
        const dl_section_rec& d = state.settings_rec.downlink;
        Show_DL_Scrambling_Code(d.scrambling_no);
        Set_Index_Column_Count(old_count, d.total_multiples);
        Hide_All_Rows(0);
        Place_Active_Rows(0);
        Display_All_Rows(0);
        Display_Channel_Status(0);
        Show_On_Rows(0);
        Check_Orthogonality();
        Display_General_Settings(0);
        return;
    }
    const ul_section_rec& u = state.settings_rec.uplink;
    Show_UL_Scrambling_Code(u.scrambling_no);
    Set_Index_Column_Count(old_count, u.total_multiples);
    Hide_All_Rows(1);
    Place_Active_Rows(1);
    Display_All_Rows(1);
    Display_Channel_Status(1);
    Show_On_Rows(1);
    Display_General_Settings(1);
    Set_HS_DPCCH_Code(2);
}

void Form1::Load_Settings_Command_Click()
{
    // A command that arrives while another one runs, for instance during the pending events
    // processed below, returns here at once.
    if (!ui::command_scope::may_start(state.command_busy)) return;
    ui::command_scope scope(platform, Load_Settings_Command, state.command_busy);
    const int link = state.current_link;
    const std::string chosen = ask_open_path(MultiDialog, settings_prompt(link, true, state.current_path));
    // After Cancel, both the settings and the remembered folder stay as they were.
    if (chosen.empty()) return;
    // The folder is remembered before the read, so it is kept even when the read then fails.
    state.current_path = folder_of(chosen);

    scope.set_busy();
    platform.process_pending_events();
    // Taken before the read, which may change total_multiples.
    const int old_count = total_multiples_of(state.settings_rec, link);
    std::string error;
    int reason = 0;
    const int32_t result = read_link_settings(chosen, link, tab_variable(state, link), error, &reason);
    (link == settings::link_downlink ? Downlink_Tab : Uplink_Tab)->set_Tab(tab_variable(state, link));
    platform.process_pending_events();
    platform.set_busy_pointer(false);

    // -1 means the reader could not be obtained; error holds the library's text.
    if (result < 0) {
        platform.critical_message(error, load_title);
        return;
    }
    // A missing-file code with EWOULDBLOCK is a read that gave up on another program's lock, so it
    // gets its own message.
    if (result == settings::result_file_not_found && reason == EWOULDBLOCK) {
        platform.critical_message(load_locked_message, load_title);
        return;
    }
    // Any other code uses the shared message table; read_link_settings has already put the
    // previous settings back.
    if (result != 0) {
        settings::Show_Error_Message(static_cast<int16_t>(result), load_title);
        return;
    }
    // Only a read that returned 0 redraws the link.
    refresh_link_view(link, old_count);
}

void Form1::Save_Settings_Command_Click()
{
    if (!ui::command_scope::may_start(state.command_busy)) return;
    ui::command_scope scope(platform, Save_Settings_Command, state.command_busy);
    const int link = state.current_link;
    const std::string chosen = ask_save_path(MultiDialog, settings_prompt(link, false, state.current_path));
    if (chosen.empty()) return;
    state.current_path = folder_of(chosen);

    scope.set_busy();
    platform.process_pending_events();
    std::string error;
    const save_Config_fn save = library.save_Config.get(platform, error);
    if (save == nullptr) {
        platform.critical_message(error, save_title);
        return;
    }
    const int32_t result =
        save(chosen.c_str(), &state.settings_rec, static_cast<int16_t>(link), tab_variable(state, link));
    // Saved before process_pending_events, which could overwrite errno.
    const int reason = errno;
    platform.process_pending_events();
    platform.set_busy_pointer(false);
    // Every nonzero code shows the cannot-create message; only that code adds a lock note built
    // from errno.
    if (result == 0) return;
    // errno tells the reason of a 6 only, not of a 3 (a tab code out of range).
    platform.critical_message(settings::error_message(settings::result_cannot_create) +
                                  lock_note(result == settings::result_cannot_create ? reason : 0),
                              save_title);
}

void Form1::Default_Setting_Command_Click()
{
    if (!ui::command_scope::may_start(state.command_busy)) return;
    ui::command_scope scope(platform, Default_Setting_Command, state.command_busy);
    const int link = state.current_link;
    // Taken before the defaults overwrite total_multiples, for the column resize in
    // refresh_link_view.
    const int old_count = total_multiples_of(state.settings_rec, link);
    if (link == settings::link_downlink) {
        settings::Set_DL_Default_Settings(state.settings_rec);
    } else {
        settings::Set_UL_Default_Settings(state.settings_rec);
    }
    refresh_link_view(link, old_count);
}

void Form1::SetTestModel_Click()
{
    if (!ui::command_scope::may_start(state.command_busy)) return;
    ui::command_scope scope(platform, SetTestModel, state.command_busy);
    scope.set_busy();
    const int chosen = TestModel->ListIndex();
    // No selection (-1) or an index past the preset table leaves the downlink unchanged.
    if (chosen < 0 || chosen >= settings::test_model_count) return;
    const settings::test_model_entry& preset = state.test_model_table[static_cast<std::size_t>(chosen)];
    dl_section_rec& downlink = state.settings_rec.downlink;
    // Read before the copy so that the index columns can be resized from the old row count to the
    // preset's.
    const int old_count = downlink.total_multiples;
    copy_test_model(downlink, preset);
    Set_Index_Column_Count(old_count, preset.count);
    // Set after the resize, which needs the old value; this also makes the preset's count the
    // downlink's row count.
    downlink.total_multiples = preset.count;
    Hide_All_Rows(0);
    Place_Active_Rows(0);
    Display_All_Rows(0);
    Display_Channel_Status(0);
    Show_On_Rows(0);
    Check_Orthogonality();
}

}  // namespace app
