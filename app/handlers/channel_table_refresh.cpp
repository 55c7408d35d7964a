// The whole-table refresh of a link (hide every line, give the lines in use their slots, write every row, the
// status panel, show the lines in use), the index column beside the table and the scrolling of the downlink
// table. The panel that holds the lines is hidden while they change, so the table is not repainted line by line.
#include <algorithm>

#include "forms/form1.h"
#include "logic/channel_limits.h"
#include "logic/number_entry.h"
#include "logic/table_scroll_range.h"
#include "ui/twips.h"

namespace app {

namespace {

// The height of one downlink line; the scroll value is kept within the range that the lines in use
// take at this height.
constexpr int dl_line_twips = 360;

// The panel that holds a link's lines.
QWidget* table_panel(Form1& f, int link)
{
    // Any link value other than downlink gets the uplink frame. The downlink panel is the one that
    // VScroll1 moves.
    return link == settings::link_downlink ? static_cast<QWidget*>(f.Picture1[1])
                                           : static_cast<QWidget*>(f.Channel_Parameters_Frame[settings::link_uplink]);
}

// A group's row count as the view may use it: within 0 .. the group's rows.
int rows_in_use(const channel_type_setting& group, const settings::channel_group& layout)
{
    // A group that is off uses no rows, whatever its stored count.
    if (group.state != settings::state_on) return 0;
    // The stored count is clamped, so a negative or too large count never reaches past the group's
    // rows. For example, multiples 20 with largest_count 16 gives 16.
    return std::clamp<int>(group.multiples, 0, layout.largest_count);
}

template <class Cells>
void set_index_cells(Cells& cells, int first, int count, bool visible)
{
    // The range is cut to the cells that exist. For example, first −2 with count 5 touches cells 0
    // to 2, and a negative count touches none.
    const int size = static_cast<int>(cells.size());
    const int begin = std::max(first, 0);
    const int end = std::min(first + std::max(count, 0), size);
    for (int i = begin; i < end; ++i) cells[i]->set_Visible(visible);
}

}  // namespace

void Form1::Show_DL_Index(int first, int count)
{
    set_index_cells(CH_INDEX_DL, first, count, true);
}

void Form1::Hide_DL_Index(int first, int count)
{
    set_index_cells(CH_INDEX_DL, first, count, false);
}

void Form1::Show_UL_Index(int first, int count)
{
    set_index_cells(CH_INDEX_UL, first, count, true);
}

void Form1::Hide_UL_Index(int first, int count)
{
    set_index_cells(CH_INDEX_UL, first, count, false);
}

void Form1::Set_Index_Column_Count(int old_count, int new_count)
{
    const bool downlink = state.current_link == settings::link_downlink;
    const int cells = downlink ? settings::dl_row_count : settings::ul_row_count;
    // A smaller count hides every cell from new_count to the end of the column, not only those up
    // to old_count. For example, old 10 and new 4 hides cell 4 onward. A larger count shows
    // old_count to new_count − 1, and an equal count changes nothing.
    if (old_count > new_count) {
        downlink ? Hide_DL_Index(new_count, cells - new_count) : Hide_UL_Index(new_count, cells - new_count);
    } else {
        downlink ? Show_DL_Index(old_count, new_count - old_count) : Show_UL_Index(old_count, new_count - old_count);
    }
}

void Form1::Hide_All_Rows(int link)
{
    ui::hidden_while_updating quiet(table_panel(*this, link));
    if (link == settings::link_downlink) {
        Hide_P_CPICH_Row(0);
        Hide_SCH_Row(1);
        Hide_PCCPCH_Row(2);
        Hide_SCCPCH_Row(3);
        Hide_PICH_Row(4);
        // Rows 5 to 8 are HS-SCCH, 9 to 24 HS-PDSCH, and 25 to the last row DPCH.
        for (int row = 5; row <= 8; ++row) Hide_HS_SCCH_Row(row);
        for (int row = 9; row <= 24; ++row) Hide_HS_PDSCH_Row(row);
        for (int row = 25; row < settings::dl_row_count; ++row) Hide_DPCH_Row(row);
    } else {
        // Uplink row 0 is not hidden; set_ul_line_visible accepts rows from 1 only.
        Hide_HS_DPCCH_Row(1);
        for (int row = 2; row < settings::ul_row_count; ++row) Hide_DPDCH_Row(row);
    }
}

void Form1::Place_Active_Rows(int link)
{
    ui::hidden_while_updating quiet(table_panel(*this, link));
    if (link == settings::link_downlink) {
        const dl_section_rec& d = state.settings_rec.downlink;
        // Row 0 stays in slot 0, since place_dl_line does not move it. The lines of groups 1
        // onward fill the next slots in group order. For example, with group 0 on and one SCH row,
        // that row goes to slot 1 and the next group's first row to slot 2.
        int slot = d.channel_type[0].state == settings::state_on ? 1 : 0;
        for (int g = 1; g < settings::dl_group_count; ++g) {
            const settings::channel_group& layout = settings::dl_channel_groups[g];
            for (int k = 0; k < rows_in_use(d.channel_type[g], layout); ++k)
                place_dl_line(layout.first_row + k, slot++);
        }
        // Slot now counts the lines in use, so the scroll value is pulled back when it would leave
        // the view past the last line.
        VScroll1->set_Value(scroll_value_within_lines(VScroll1->Value(), slot, dl_line_twips, VScroll1->Height()));
    } else {
        const ul_section_rec& u = state.settings_rec.uplink;
        // Only the DPDCH lines move. They start below the HS-DPCCH line when that group is on, and
        // Place_DPDCH_Row adds the fixed offset of the first uplink line.
        int slot = u.channel_type[1].state == settings::state_on ? 2 : 1;
        const settings::channel_group& layout = settings::ul_channel_groups[2];
        for (int k = 0; k < rows_in_use(u.channel_type[2], layout); ++k) Place_DPDCH_Row(layout.first_row + k, slot++);
    }
}

// The rows are first brought within their cells' bounds, so that the cells show the record and the editors that
// the list positions raise find nothing left to clamp: what is stored and shown depends on the record alone.
void Form1::Display_All_Rows(int link)
{
    ui::hidden_while_updating quiet(table_panel(*this, link));
    if (link == settings::link_downlink) {
        clamp_dl_rows(state.settings_rec.downlink, state.max_code_number_table, state.max_seed_table);
        // While the rows are written, the orthogonality check is held back. It then runs once at
        // the end, and only if check_pending_ became true meanwhile, not once per row.
        defer_check_ = true;
        check_pending_ = false;
        Display_P_CPICH_Row(0);
        Display_SCH_Row(1);
        Display_PCCPCH_Row(2);
        Display_SCCPCH_Row(3);
        Display_PICH_Row(4);
        for (int row = 5; row <= 8; ++row) Display_HS_SCCH_Row(row);
        for (int row = 9; row <= 24; ++row) Display_HS_PDSCH_Row(row);
        for (int row = 25; row < settings::dl_row_count; ++row) Display_DPCH_Row(row);
        defer_check_ = false;
        if (check_pending_) Check_Orthogonality();
    } else {
        clamp_ul_rows(state.settings_rec.uplink, state.max_seed_table);
        // The DPCCH row 0 is written here, though the hide and show steps leave it alone.
        Display_DPCCH_Row(0);
        Display_HS_DPCCH_Row(1);
        for (int row = 2; row < settings::ul_row_count; ++row) Display_DPDCH_Row(row);
    }
}

void Form1::Display_Channel_Status(int link)
{
    // A group's button caption and colour and its count box follow its state. The count text is
    // written only when with_count is set, and a spin is shown or hidden only when one is given.
    const auto write = [](ui::command_button* button, ui::text_box* box, ui::spin_button* spin,
                          const channel_type_setting& group, bool with_count) {
        const bool on = group.state == settings::state_on;
        button->set_Caption(on ? "ON" : "OFF");
        button->set_BackColor(on ? ui::color_green : ui::color_button_face);
        box->set_Visible(on);
        if (with_count) box->set_Text(format_whole(group.multiples));
        if (spin != nullptr) spin->set_Visible(on);
    };
    if (link == settings::link_downlink) {
        const dl_section_rec& d = state.settings_rec.downlink;
        for (int g = 0; g < settings::dl_group_count; ++g) {
            // Groups 0 to 4 get neither count text nor spin. From group 5 on, each gets both, with
            // spin UpDown1[g − 1], so group 5 uses UpDown1[4].
            write(CH_STAT_DL[g], CH_MULTI_DL[g], g >= 5 ? UpDown1[g - 1] : nullptr, d.channel_type[g], g >= 5);
        }
        // The cell after the last group holds the link's total count.
        CH_MULTI_DL[settings::dl_group_count]->set_Text(format_whole(d.total_multiples));
    } else {
        const ul_section_rec& u = state.settings_rec.uplink;
        // HS-DPCCH shows only its state, with no count or spin.
        write(CH_STAT_UL[1], CH_MULTI_UL[1], nullptr, u.channel_type[1], false);
        write(CH_STAT_UL[2], CH_MULTI_UL[2], UpDown1[119], u.channel_type[2], true);
        CH_MULTI_UL[settings::ul_group_count]->set_Text(format_whole(u.total_multiples));
    }
}

void Form1::Show_On_Rows(int link)
{
    ui::hidden_while_updating quiet(table_panel(*this, link));
    if (link == settings::link_downlink) {
        const dl_section_rec& d = state.settings_rec.downlink;
        for (int g = 0; g < settings::dl_group_count; ++g) {
            const settings::channel_group& layout = settings::dl_channel_groups[g];
            const int count = rows_in_use(d.channel_type[g], layout);
            // Groups with no rows in use are skipped, so their lines stay hidden.
            if (count > 0) Show_DL_Rows(layout.first_row, count);
        }
    } else {
        const ul_section_rec& u = state.settings_rec.uplink;
        // HS-DPCCH is shown on its state alone, as a single row.
        if (u.channel_type[1].state == settings::state_on) Show_HS_DPCCH_Row(1);
        const int count = rows_in_use(u.channel_type[2], settings::ul_channel_groups[2]);
        if (count > 0) Show_UL_Rows(2, count);
    }
}

void Form1::VScroll1_Change(int)
{
    // Each scroll step raises the panel by two position units, so value 0 puts its top at the
    // frame's top.
    Picture1[1]->set_Top(-2 * VScroll1->Value());
}

}  // namespace app
