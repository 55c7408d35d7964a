// The instrument's network setting and the output save mode, on both "Common System Settings" pages: the octet
// commits and their arrow keys, the addressing kind, the host name box, "Apply" with the two address look-ups,
// and the save mode. Every handler writes both pages, so the two copies always agree.
#include "forms/form1.h"
#include "handlers/name_lookup.h"
#include "logic/instrument_share.h"
#include "logic/network_address.h"
#include "logic/number_entry.h"
#include "ui/command_scope.h"

namespace app {

namespace {

constexpr const char* network_title = "Q4920 Network Setting";

// Runs one file library look-up with the busy pointer shown while it waits.
template <class Fn>
name_lookup_outcome look_up(ui::platform& platform, library_entry<Fn>& entry, const std::string& query)
{
    std::string error;
    const Fn lookup = entry.get(platform, error);
    if (lookup == nullptr) {
        platform.critical_message(error, network_title);
        return {};
    }
    platform.set_busy_pointer(true);
    name_lookup_outcome outcome = bounded_name_lookup(lookup, query, name_lookup_timeout);
    platform.set_busy_pointer(false);
    return outcome;
}

}  // namespace

int Form1::Resolve_Host_Name()
{
    state.ip_address = dotted_address(state.ip_octets);
    const name_lookup_outcome found = look_up(platform, library.Get_Host_Name, state.ip_address);
    if (!is_unspecified_address(state.ip_octets) && found.result == 0) {
        for (ui::label* info : host_name_info) info->set_Caption(found.text);
        state.remote_waveform_folder = waveform_share_path(state.ip_address);
    } else {
        state.remote_waveform_folder.clear();
    }
    return found.result;
}

int Form1::Resolve_IP_Address()
{
    const std::string typed = Q4920_Host_Name[state.current_link == 0 ? 0 : 1]->Text();
    if (typed.empty()) {
        state.remote_waveform_folder.clear();
        for (ui::label* info : ip_address_info) info->set_Caption("");
        state.host_name.clear();
        return 1;
    }
    // The folder follows the typed name even when the name does not resolve.
    state.remote_waveform_folder = waveform_share_path(typed);
    const name_lookup_outcome found = look_up(platform, library.Get_IP_Address, typed);
    if (found.result == 0) {
        for (ui::label* info : ip_address_info) info->set_Caption(found.text);
        state.host_name = typed;
    }
    return found.result;
}

void Form1::Apply_NetConfig_Click(int)
{
    // A look-up blocks the window; none starts inside a command that lets pending events run.
    if (!ui::command_scope::may_start(state.command_busy)) return;
    if (IP_address_DL[0]->Value()) {
        Resolve_Host_Name();
    } else {
        Resolve_IP_Address();
    }
    for (ui::command_button* apply : Apply_NetConfig) apply->set_Enabled(false);
}

void Form1::enable_address_boxes(bool by_ip_address)
{
    for (int link = 0; link < link_count; ++link) {
        for (ui::text_box* box : octet_boxes(link)) box->set_Enabled(by_ip_address);
        Q4920_Host_Name[link]->set_Enabled(!by_ip_address);
    }
}

void Form1::IP_address_DL_Click(int index)
{
    enable_address_boxes(index == 0);
    state.ip_or_host_selector = index == 0 ? 1 : 2;
    IP_address_UL[IP_address_DL.selected()]->set_Value(true);
}

void Form1::IP_address_UL_Click(int index)
{
    enable_address_boxes(index == 0);
    // Selecting the downlink twin runs its handler, which stores the addressing kind.
    IP_address_DL[IP_address_UL.selected()]->set_Value(true);
}

std::array<ui::text_box*, 4> Form1::octet_boxes(int link) const
{
    return {IP_ADDRESS1[link], IP_ADDRESS2[link], IP_ADDRESS3[link], IP_ADDRESS4[link]};
}

void Form1::commit_octet_box(int box, int link)
{
    const auto k = static_cast<std::size_t>(box);
    state.ip_octets[k] = commit_octet(octet_boxes(link)[k]->Text(), state.ip_octets[k]);
    const std::string shown = format_whole(state.ip_octets[k]);
    for (int l = 0; l < link_count; ++l) octet_boxes(l)[k]->set_Text(shown);
    for (ui::command_button* apply : Apply_NetConfig) apply->set_Enabled(true);
}

void Form1::octet_box_key_down(int box, int link, int key, int shift)
{
    if (key == ui::key_code::enter) {
        commit_octet_box(box, link);  // the focus stays in the box
        return;
    }
    if (shift != 0) return;
    // Moving the focus commits the box through its focus loss.
    if (key == ui::key_code::right && box < 3) octet_boxes(link)[static_cast<std::size_t>(box + 1)]->setFocus();
    if (key == ui::key_code::left && box > 0) octet_boxes(link)[static_cast<std::size_t>(box - 1)]->setFocus();
}

void Form1::IP_ADDRESS1_KeyDown(int index, int key, int shift)
{
    octet_box_key_down(0, index, key, shift);
}

void Form1::IP_ADDRESS2_KeyDown(int index, int key, int shift)
{
    octet_box_key_down(1, index, key, shift);
}

void Form1::IP_ADDRESS3_KeyDown(int index, int key, int shift)
{
    octet_box_key_down(2, index, key, shift);
}

void Form1::IP_ADDRESS4_KeyDown(int index, int key, int shift)
{
    octet_box_key_down(3, index, key, shift);
}

void Form1::IP_ADDRESS1_LostFocus(int index)
{
    commit_octet_box(0, index);
}

void Form1::IP_ADDRESS2_LostFocus(int index)
{
    commit_octet_box(1, index);
}

void Form1::IP_ADDRESS3_LostFocus(int index)
{
    commit_octet_box(2, index);
}

void Form1::IP_ADDRESS4_LostFocus(int index)
{
    commit_octet_box(3, index);
}

void Form1::Q4920_Host_Name_Change(int index)
{
    Apply_NetConfig[index]->set_Enabled(true);
    // Setting the same text again raises no change, which ends the mirroring.
    Q4920_Host_Name[1 - index]->set_Text(Q4920_Host_Name[index]->Text());
}

void Form1::SaveMode_dl_Option_Click(int)
{
    const int chosen = SaveMode_dl_Option[0]->Value() ? 0 : 1;
    SaveMode_ul_Option[chosen]->set_Value(true);
    state.output_destination = static_cast<int16_t>(chosen + 1);
}

void Form1::SaveMode_ul_Option_Click(int)
{
    // Selecting the downlink twin runs its handler, which stores the destination.
    SaveMode_dl_Option[SaveMode_ul_Option.selected()]->set_Value(true);
}

}  // namespace app
