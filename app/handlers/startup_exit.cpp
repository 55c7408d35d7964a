// Start-up and exit of the main window: the start-up sequence, which restores the last working state from the
// three default files in the program's folder, the exit dialog with "Save and Quit", and the page memory of
// both links' tab controls.
#include <array>
#include <cerrno>
#include <optional>
#include <string>

#include "forms/form1.h"
#include "forms/form2.h"
#include "forms/form3.h"
#include "forms/frm_login.h"
#include "handlers/file_prompts.h"
#include "handlers/synthesis_buffers.h"
#include "logic/common_settings_restore.h"
#include "logic/network_address.h"
#include "logic/remembered_folder.h"
#include "logic/table_scroll_range.h"
#include "result_messages.h"
#include "test_models.h"
#include "ui/command_scope.h"

namespace app {

namespace {

// The default files in the program's folder, read at start-up and written by "Save and Quit" in this order.
constexpr const char* default_uplink_file = "/default.ucf";
constexpr const char* default_downlink_file = "/default.dcf";
constexpr const char* default_common_file = "/default.cmn";

constexpr const char* exit_title = "Exit";
constexpr int save_and_quit = 0;
constexpr int quit_without_saving = 1;

// The file library writes zero-terminated text into buffers of this size.
constexpr std::size_t text_buffer_size = 256;

// Selects element `chosen` of an option pair and clears the other; selecting raises the option's Click.
void select_option(ui::option_group& options, int chosen)
{
    options[chosen]->set_Value(true);
    options[1 - chosen]->set_Value(false);
}

// Selects the option of a link and shows that link: its pages, the link edited and its sample labels. The
// option may be selected already (the design state selects the uplink), and then raises no Click.
void choose_link(Form1& f, int link)
{
    const bool selected = f.Link_Selection_Option[link]->Value();
    select_option(f.Link_Selection_Option, link);
    if (selected) f.Link_Selection_Option_Click(link);
}

}  // namespace

void Form1::Form_Load()
{
    state.max_over_sample = 50;
    allocate_synthesis_buffers(state);

    const scroll_range range = table_scroll_range(Picture1[1]->Height(), VScroll1->Height());
    VScroll1->set_Max(range.max);
    VScroll1->set_Min(range.min);
    VScroll1->set_LargeChange(range.large_change);
    VScroll1->set_SmallChange(range.small_change);

    for (ui::spin_button* spin : Oversample_UpDown) spin->set_Max(state.max_over_sample);
    state.current_path = platform.current_folder();

    Init_Settings_And_Controls();
    settings::Set_Test_Model_Table_TM1(state.test_model_table);
    settings::Set_Test_Model_Table_TM2_TM5(state.test_model_table);
    Display_Sample_Info();

    // A default file that is missing or cannot be read is passed over in silence and leaves its defaults.
    const std::string folder = platform.program_folder();
    std::string ignored;
    int16_t ul_tab = 0;
    if (read_link_settings(folder + default_uplink_file, settings::link_uplink, ul_tab, ignored) == 0) {
        state.current_link = settings::link_uplink;
        refresh_link_view(settings::link_uplink, 1);
    }
    int16_t dl_tab = 0;
    if (read_link_settings(folder + default_downlink_file, settings::link_downlink, dl_tab, ignored) == 0) {
        state.current_link = settings::link_downlink;
        refresh_link_view(settings::link_downlink, 1);
    }
    restore_common_settings(dl_tab, ul_tab);
}

void Form1::restore_common_settings(int16_t dl_tab, int16_t ul_tab)
{
    std::array<char, text_buffer_size> host{};
    std::array<char, text_buffer_size> address{};
    std::array<char, text_buffer_size> folder{};
    host.fill(' ');
    address.fill(' ');
    folder.fill(' ');
    int16_t output = 0;
    int16_t addressing = 0;
    int16_t link = 0;
    std::string error;
    int32_t result = -1;
    if (const load_Common_Config_fn load = library.load_Common_Config.get(platform, error)) {
        result = load((platform.program_folder() + default_common_file).c_str(), host.data(), address.data(), &output,
                      &addressing, &link, folder.data());
    }

    if (result != 0) {
        state.ip_address = "0.0.0.0";
        state.dl_active_tab = 0;
        state.ul_active_tab = 0;
        // The window shows the link being edited: the downlink after a good default downlink file, else the
        // uplink of the design state. The shown link is the one saved at exit.
        choose_link(*this, state.current_link);
        return;
    }

    state.host_name = written_text(host.data(), host.size()).value_or(std::string());
    state.ip_address = written_text(address.data(), address.size()).value_or(std::string());
    state.output_destination = output;
    state.ip_or_host_selector = addressing;

    // A hand-edited address is taken octet by octet; the boxes and the address then show what is stored.
    state.ip_octets = ip_octets_of(state.ip_address);
    state.ip_address = dotted_address(state.ip_octets);
    for (int link = 0; link < link_count; ++link) {
        const std::array<ui::text_box*, 4> boxes = octet_boxes(link);
        for (std::size_t k = 0; k < boxes.size(); ++k) boxes[k]->set_Text(std::to_string(state.ip_octets[k]));
    }
    for (ui::text_box* box : Q4920_Host_Name) box->set_Text(state.host_name);

    int first = 0;
    int second = 0;
    if (state.ip_or_host_selector == 2) {
        first = Resolve_Host_Name();
        second = Resolve_IP_Address();
    } else {
        first = Resolve_IP_Address();
        second = Resolve_Host_Name();
    }
    for (ui::command_button* apply : Apply_NetConfig) apply->set_Enabled(!(first == 0 && second == 0));

    const int save_mode = state.output_destination == 1 ? 0 : 1;
    select_option(SaveMode_dl_Option, save_mode);
    select_option(SaveMode_ul_Option, save_mode);
    const int addressed_by = state.ip_or_host_selector == 1 ? 0 : 1;
    select_option(IP_address_DL, addressed_by);
    select_option(IP_address_UL, addressed_by);

    state.current_link = link;
    state.active_link = link;
    state.dl_active_tab = dl_tab;
    state.ul_active_tab = ul_tab;
    choose_link(*this, link == settings::link_downlink ? 0 : 1);
    Downlink_Tab->set_Tab(state.dl_active_tab);
    Uplink_Tab->set_Tab(state.ul_active_tab);

    // A file without its folder line leaves the buffer unwritten, and an empty folder is one left out at exit:
    // either way the folder stays the current one.
    const std::optional<std::string> saved = written_text(folder.data(), folder.size());
    if (saved && !saved->empty()) state.current_path = *saved;
}

void Form1::Exit_Click()
{
    Unload();
}

void Form1::Form_QueryUnload(bool& cancel)
{
    // A close that arrives while a command lets pending events run waits for the command's end.
    if (!ui::command_scope::may_start(state.command_busy)) {
        cancel = true;
        return;
    }
    state.quit_flag = false;
    platform.show_modal(form3());
    cancel = !state.quit_flag;
}

void Form1::Exit_Program_Click(int index)
{
    if (index == save_and_quit || index == quit_without_saving) {
        // A default file that cannot be written is reported and the program stays open, with the exit dialog
        // still up: the user can mend the cause, or quit without saving.
        if (index == save_and_quit && !save_default_files()) return;
        if (form2_ != nullptr) form2_->Unload();
        if (login_ != nullptr) login_->Unload();
        state.quit_flag = true;
        form3().Unload();
        return;
    }
    form3().Hide();
    state.quit_flag = false;
}

bool Form1::save_default_files()
{
    const std::string folder = platform.program_folder();
    const std::string ul_path = folder + default_uplink_file;
    const std::string dl_path = folder + default_downlink_file;
    const std::string common_path = folder + default_common_file;
    std::string error;
    const save_Config_fn save_link = library.save_Config.get(platform, error);
    const save_Common_Config_fn save_common =
        save_link != nullptr ? library.save_Common_Config.get(platform, error) : nullptr;
    if (save_common == nullptr) {
        platform.critical_message(error, exit_title);
        return false;
    }

    std::string failed;
    int reason = 0;  // the failures' errno where they all share one, else 0
    const auto note = [&](int32_t result, int error, const std::string& path) {
        if (result == 0) return;
        // errno tells the reason of a 6 only; 3 (a code out of range) has none.
        if (result != settings::result_cannot_create) error = 0;
        reason = failed.empty() || error == reason ? error : 0;
        failed += (failed.empty() ? "" : "\n") + path;
    };
    int32_t result = save_link(ul_path.c_str(), &state.settings_rec, settings::link_uplink, state.ul_active_tab);
    note(result, errno, ul_path);
    result = save_link(dl_path.c_str(), &state.settings_rec, settings::link_downlink, state.dl_active_tab);
    note(result, errno, dl_path);
    // A remembered folder that the common file cannot hold is left out: it alone never fails the save.
    const std::string folder_saved = folder_to_save(state.current_path);
    result = save_common(common_path.c_str(), state.host_name.c_str(), state.ip_address.c_str(),
                         state.output_destination, state.ip_or_host_selector, state.active_link, folder_saved.c_str());
    note(result, errno, common_path);
    if (failed.empty()) return true;
    show_file_failure(platform, exit_title, "the file cannot be written.", failed, reason);
    return false;
}

void Form1::Downlink_Tab_Click(int)
{
    state.dl_active_tab = static_cast<int16_t>(Downlink_Tab->Tab());
}

void Form1::Uplink_Tab_Click(int)
{
    state.ul_active_tab = static_cast<int16_t>(Uplink_Tab->Tab());
}

}  // namespace app
