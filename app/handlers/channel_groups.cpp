// Channel groups: the ON/OFF buttons and the count boxes of both links, the active-row list kept in row order
// with the view in step, the HS-DPCCH code by the DPDCH count, and the lock of DPDCH1 at 960 ksps while two or
// more DPDCH are on.
#include <algorithm>

#include "forms/form1.h"
#include "logic/active_rows.h"
#include "logic/number_entry.h"

namespace app {

namespace {
// Character code 13, the carriage return sent by Enter.
constexpr int enter_key = 13;
constexpr int dpdch_group = 2;
constexpr int dpdch1_row = 2;
// Position 6 of the DPDCH rate list 15, 30, 60, 120, 240, 480, 960 is "960".
constexpr int rate_960_position = 6;
constexpr int ul_dpdch_spin = 119;
constexpr int first_dl_count_spin = 4;  // UpDown1 elements 4, 5, 6 belong to downlink groups 5, 6, 7

// A group's stored count as rows of that group: a hand-edited settings file may hold any number, which must not
// reach into the next group's rows.
int group_rows(int multiples, const settings::channel_group& layout)
{
    // Example: with largest_count 4, a stored 9 gives 4 rows and -3 gives 0.
    return std::clamp<int>(multiples, 0, layout.largest_count);
}

// Switches a group's button and count box (and spin) to its new state.
void show_group_state(ui::command_button* button, ui::text_box* box, ui::spin_button* spin, bool on)
{
    button->set_Caption(on ? "ON" : "OFF");
    button->set_BackColor(on ? ui::color_green : ui::color_button_face);
    box->set_Visible(on);
    if (spin != nullptr) spin->set_Visible(on);
}

}  // namespace

// Flips the group's stored state, redraws its button, box and spin, then adds or removes the
// group's rows from layout.first_row, using the clamped count. Groups outside 0 to
// dl_group_count-1 are ignored.
void Form1::CH_STAT_DL_Click(int group)
{
    if (group < 0 || group >= settings::dl_group_count) return;
    channel_type_setting& g = state.settings_rec.downlink.channel_type[group];
    const settings::channel_group& layout = settings::dl_channel_groups[group];
    const bool switch_on = g.state == settings::state_off;
    g.state = switch_on ? settings::state_on : settings::state_off;
    // Only groups 5 and above have a count spin, and group g uses UpDown1[g - 1]: groups 5, 6 and
    // 7 use elements 4, 5 and 6.
    show_group_state(CH_STAT_DL[group], CH_MULTI_DL[group], group >= 5 ? UpDown1[group - 1] : nullptr, switch_on);
    if (switch_on) {
        Add_DL_Channels(layout.first_row, group_rows(g.multiples, layout), group);
    } else {
        Remove_DL_Channels(layout.first_row, group_rows(g.multiples, layout), group);
    }
}

// Only HS-DPCCH (group 1) and DPDCH (group 2) can be switched.
void Form1::CH_STAT_UL_Click(int group)
{
    if (group != 1 && group != dpdch_group) return;  // the DPCCH is always on
    channel_type_setting& g = state.settings_rec.uplink.channel_type[group];
    const settings::channel_group& layout = settings::ul_channel_groups[group];
    const bool switch_on = g.state == settings::state_off;
    g.state = switch_on ? settings::state_on : settings::state_off;
    show_group_state(CH_STAT_UL[group], CH_MULTI_UL[group], group == dpdch_group ? UpDown1[ul_dpdch_spin] : nullptr,
                     switch_on);
    if (switch_on) {
        Add_UL_Channels(layout.first_row, group_rows(g.multiples, layout), group);
    } else {
        Remove_UL_Channels(layout.first_row, group_rows(g.multiples, layout), group);
    }
}

// Only groups 5 and above have an editable count. When committed_count rejects the text, the
// record stays unchanged. In every case the box is rewritten from the stored count.
void Form1::CH_MULTI_DL_LostFocus(int group)
{
    if (group < 5 || group >= settings::dl_group_count) return;
    channel_type_setting& g = state.settings_rec.downlink.channel_type[group];
    const settings::channel_group& layout = settings::dl_channel_groups[group];
    const std::optional<int> count = committed_count(CH_MULTI_DL[group]->Text(), layout.largest_count);
    if (count) {
        const int old = group_rows(g.multiples, layout);
        g.multiples = static_cast<int16_t>(*count);
        // Growth adds rows after the old ones, and shrinking removes from the end. Example: old 2
        // to new 5 adds 3 rows at first_row + 2. Old 2 to new 1 removes 1 row at first_row + 1.
        if (*count > old) {
            Add_DL_Channels(layout.first_row + old, *count - old, group);
        } else {
            Remove_DL_Channels(layout.first_row + *count, old - *count, group);
        }
    }
    CH_MULTI_DL[group]->set_Text(format_whole(g.multiples));
}

void Form1::CH_MULTI_DL_KeyPress(int group, int key)
{
    if (key == enter_key) CH_MULTI_DL_LostFocus(group);
}

// Same as the downlink version, but only for the DPDCH group. A rejected entry rewrites the box
// and changes nothing else.
void Form1::CH_MULTI_UL_LostFocus(int group)
{
    if (group != dpdch_group) return;
    channel_type_setting& g = state.settings_rec.uplink.channel_type[group];
    const settings::channel_group& layout = settings::ul_channel_groups[group];
    const std::optional<int> count = committed_count(CH_MULTI_UL[group]->Text(), layout.largest_count);
    if (!count) {
        CH_MULTI_UL[group]->set_Text(format_whole(g.multiples));
        return;
    }
    const int old = group_rows(g.multiples, layout);
    g.multiples = static_cast<int16_t>(*count);
    CH_MULTI_UL[group]->set_Text(format_whole(g.multiples));
    if (*count > old) {
        Add_UL_Channels(layout.first_row + old, *count - old, group);
    } else {
        Remove_UL_Channels(layout.first_row + *count, old - *count, group);
    }
}

void Form1::CH_MULTI_UL_KeyPress(int group, int key)
{
    if (key == enter_key) CH_MULTI_UL_LostFocus(group);
}

// Routes spin changes to the LostFocus handlers, which read the count from the box text rather
// than from the spin.
void Form1::UpDown1_Change(int index)
{
    if (index >= first_dl_count_spin && index <= first_dl_count_spin + 2) {
        CH_MULTI_DL_LostFocus(index + 1);
    } else if (index == ul_dpdch_spin) {
        CH_MULTI_UL_LostFocus(dpdch_group);
    }
}

// The order matters. First the record's active-row list changes, then the total goes into the box
// one past the last group. Places from c.place on are re-laid out, because the inserted rows push
// later rows down. Then the new rows and index labels are shown, and orthogonality is checked. The
// group argument is unused.
void Form1::Add_DL_Channels(int first_row, int count, int)
{
    const list_change c = add_dl_rows(state.settings_rec.downlink, first_row, count);
    CH_MULTI_DL[settings::dl_group_count]->set_Text(format_whole(c.new_total));
    Place_DL_Rows(c.place, c.new_total - c.place);
    Show_DL_Rows(first_row, count);
    // Shows index numbers for the places old_total up to new_total - 1, the places the list just
    // gained.
    Show_DL_Index(c.old_total, c.new_total - c.old_total);
    Check_Orthogonality();
}

void Form1::Remove_DL_Channels(int first_row, int count, int)
{
    const list_change c = remove_dl_rows(state.settings_rec.downlink, first_row, count);
    CH_MULTI_DL[settings::dl_group_count]->set_Text(format_whole(c.new_total));
    Place_DL_Rows(c.place, c.new_total - c.place);
    Hide_DL_Rows(first_row, count);
    // Hides the index labels of the places freed at the end, from new_total up to old_total - 1.
    Hide_DL_Index(c.new_total, c.old_total - c.new_total);
    Check_Orthogonality();
}

void Form1::Add_UL_Channels(int first_row, int count, int group)
{
    ul_section_rec& uplink = state.settings_rec.uplink;
    const list_change c = add_ul_rows(uplink, first_row, count);
    CH_MULTI_UL[settings::ul_group_count]->set_Text(format_whole(c.new_total));
    Place_UL_Rows(c.place, c.new_total - c.place);
    Show_UL_Rows(first_row, count);
    Show_UL_Index(c.old_total, c.new_total - c.old_total);
    Set_HS_DPCCH_Code(group);
    // The DPDCH lock below applies only when the DPDCH group grew to two or more.
    if (group != dpdch_group || uplink.channel_type[dpdch_group].multiples < 2) return;

    // Two or more DPDCH: DPDCH1 at 960 ksps, its rate list locked, every DPDCH at DPDCH1's power.
    ui::list_box* rate = CH_RATE_DPDCH[dpdch1_row];
    if (rate->ListIndex() == rate_960_position) {
        CH_RATE_DPDCH_Click(dpdch1_row);  // the record may still hold another rate after a hand-edited file
    } else {
        rate->set_ListIndex(rate_960_position);
    }
    rate->set_Enabled(false);
    // Copies DPDCH1's power into rows 3 to 7, in both the record and the boxes.
    const double power = uplink.channel[dpdch1_row].power;
    for (int row = dpdch1_row + 1; row < settings::ul_row_count; ++row) {
        uplink.channel[row].power = power;
        CH_POWER_UL[row]->set_Text(format_level(power));
    }
}

void Form1::Remove_UL_Channels(int first_row, int count, int group)
{
    ul_section_rec& uplink = state.settings_rec.uplink;
    const list_change c = remove_ul_rows(uplink, first_row, count);
    CH_MULTI_UL[settings::ul_group_count]->set_Text(format_whole(c.new_total));
    Place_UL_Rows(c.place, c.new_total - c.place);
    Hide_UL_Rows(first_row, count);
    Hide_UL_Index(c.new_total, c.old_total - c.new_total);
    Set_HS_DPCCH_Code(group);
    const channel_type_setting& dpdch = uplink.channel_type[dpdch_group];
    // DPDCH1's rate list is unlocked only when DPDCH is on with exactly one channel.
    if (dpdch.state == settings::state_on && dpdch.multiples == 1) CH_RATE_DPDCH[dpdch1_row]->set_Enabled(true);
}

// Only the DPDCH group affects the HS-DPCCH code. Row 1 gets the code from hs_dpcch_code in the
// record and its cells, and iq 1 is shown as "I", anything else as "Q".
void Form1::Set_HS_DPCCH_Code(int group)
{
    if (group != dpdch_group) return;
    ul_channel_setting& hs_dpcch = state.settings_rec.uplink.channel[1];
    const code_and_branch code = hs_dpcch_code(state.settings_rec.uplink.channel_type[dpdch_group]);
    hs_dpcch.no = code.no;
    hs_dpcch.iq = code.iq;
    CH_NO_UL[1]->set_Text(format_whole(code.no));
    CH_IQ_UL[1]->set_Text(code.iq == 1 ? "I" : "Q");
}

void Form1::Show_DL_Rows(int first_row, int count)
{
    // Rows 0 to 4 are single-row groups picked out by first_row alone, with count ignored:
    // first_row 2 shows only the PCCPCH row. From row 5, each row in the range gets all three show
    // calls.
    if (first_row == 0) Show_P_CPICH_Row(0);
    if (first_row == 1) Show_SCH_Row(1);
    if (first_row == 2) Show_PCCPCH_Row(2);
    if (first_row == 3) Show_SCCPCH_Row(3);
    if (first_row == 4) Show_PICH_Row(4);
    if (first_row < 5) return;
    for (int row = first_row; row < first_row + count; ++row) {
        Show_HS_SCCH_Row(row);
        Show_HS_PDSCH_Row(row);
        Show_DPCH_Row(row);
    }
}

void Form1::Hide_DL_Rows(int first_row, int count)
{
    if (first_row == 0) Hide_P_CPICH_Row(0);
    if (first_row == 1) Hide_SCH_Row(1);
    if (first_row == 2) Hide_PCCPCH_Row(2);
    if (first_row == 3) Hide_SCCPCH_Row(3);
    if (first_row == 4) Hide_PICH_Row(4);
    if (first_row < 5) return;
    for (int row = first_row; row < first_row + count; ++row) {
        Hide_HS_SCCH_Row(row);
        Hide_HS_PDSCH_Row(row);
        Hide_DPCH_Row(row);
    }
}

void Form1::Show_UL_Rows(int first_row, int count)
{
    // Row 1 is the HS-DPCCH row, and rows 2 and above are DPDCH. A first_row of 0 shows nothing.
    if (first_row == 1) Show_HS_DPCCH_Row(1);
    if (first_row < 2) return;
    for (int row = first_row; row < first_row + count; ++row) Show_DPDCH_Row(row);
}

void Form1::Hide_UL_Rows(int first_row, int count)
{
    if (first_row == 1) Hide_HS_DPCCH_Row(1);
    if (first_row < 2) return;
    for (int row = first_row; row < first_row + count; ++row) Hide_DPDCH_Row(row);
}

// A place is a display position, and channel_index maps each place to its row. The range is
// clamped to 0 through dl_row_count - 1.
void Form1::Place_DL_Rows(int first_place, int count)
{
    const dl_section_rec& d = state.settings_rec.downlink;
    const int end = std::min(first_place + count, settings::dl_row_count);
    for (int place = std::max(first_place, 0); place < end; ++place) {
        const int row = d.channel_index[place];
        Place_SCH_Row(row, place);
        Place_PCCPCH_Row(row, place);
        Place_SCCPCH_Row(row, place);
        Place_PICH_Row(row, place);
        Place_HS_SCCH_Row(row, place);
        Place_HS_PDSCH_Row(row, place);
        Place_DPCH_Row(row, place);
    }
}

void Form1::Place_UL_Rows(int first_place, int count)
{
    const ul_section_rec& u = state.settings_rec.uplink;
    const int end = std::min(first_place + count, settings::ul_row_count);
    // Only DPDCH rows are moved. The range is clamped to the uplink row count the same way.
    for (int place = std::max(first_place, 0); place < end; ++place) Place_DPDCH_Row(u.channel_index[place], place);
}

}  // namespace app
