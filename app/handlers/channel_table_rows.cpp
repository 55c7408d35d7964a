// The channel-table lines by row type: show, hide, write the row's stored settings into its cells, and move the
// line to a display slot. Only cells are written here; the list positions set in code raise the lists' editors,
// which keep the record and the cells in step.
#include <QSignalBlocker>

#include "forms/form1.h"
#include "handlers/power_cells.h"
#include "logic/active_rows.h"
#include "logic/channel_limits.h"
#include "logic/number_entry.h"
#include "ui/twips.h"

namespace app {

namespace {

constexpr int dl_line_twips = 360;
constexpr int ul_first_line_twips = 840;
constexpr int all0_position = 5;  // list positions 5 and 6 are ALL0 and ALL1, which have no seed

bool in_rows(int row, int first, int last)
{
    return row >= first && row <= last;
}

// Every cell of a downlink line but its index cell, warning mark and seed pair.
template <class F>
void for_each_dl_cell(Form1& f, int row, F apply)
{
    const auto visit = [&](QWidget* w) {
        if (w != nullptr) apply(w);
    };
    visit(f.CH_TYPE_DL[row]);
    visit(f.CH_RATE_DL_TEXT[row]);
    visit(f.CH_RATE_DL[row]);
    visit(f.CH_NO_DL_TEXT[row]);
    visit(f.CH_NO_DL[row]);
    visit(f.CH_NO_UD_DL[row]);
    visit(f.CH_POWER_DL[row]);
    visit(f.CH_POWER_UD_DL[row]);
    visit(f.CH_TIMING_DL[row]);
    visit(f.CH_TIMING_UD_DL[row]);
    visit(f.CH_DATA_DL[row]);
    visit(f.CH_MODU_DL[row]);
    visit(f.CH_MODU_HS_PDSCH[row]);
}

template <class F>
void for_each_ul_cell(Form1& f, int row, F apply)
{
    const auto visit = [&](QWidget* w) {
        if (w != nullptr) apply(w);
    };
    visit(f.CH_TYPE_UL[row]);
    visit(f.CH_RATE_UL[row]);
    visit(f.CH_RATE_DPDCH[row]);
    visit(f.CH_NO_UL[row]);
    visit(f.CH_POWER_UL[row]);
    visit(f.CH_POWER_UL_UD[row]);
    visit(f.CH_IQ_UL[row]);
    visit(f.CH_DATA_UL[row]);
}

// Whether a data list shows a PN pattern; the list's position decides, not the stored code.
bool shows_pn_pattern(const ui::list_box* data)
{
    return data != nullptr && data->ListIndex() < all0_position;
}

}  // namespace

// ---- Generic line operations ----

void Form1::set_dl_line_visible(int row, bool visible)
{
    if (!in_rows(row, 0, settings::dl_row_count - 1)) return;
    if (!visible) {
        CH_WARN_DL[row]->set_Visible(false);
    } else if (state.settings_rec.downlink.channel[row].orth == 2) {
        CH_WARN_DL[row]->set_Visible(true);
    }
    for_each_dl_cell(*this, row, [visible](QWidget* w) { w->setVisible(visible); });
    if (shows_pn_pattern(CH_DATA_DL[row])) {
        CH_SEED_DL[row]->set_Visible(visible);
        CH_SEED_UD_DL[row]->set_Visible(visible);
    }
}

void Form1::set_ul_line_visible(int row, bool visible)
{
    if (!in_rows(row, 1, settings::ul_row_count - 1)) return;
    for_each_ul_cell(*this, row, [visible](QWidget* w) { w->setVisible(visible); });
    if (shows_pn_pattern(CH_DATA_UL[row])) {
        CH_SEED_UL[row]->set_Visible(visible);
        CH_SEED_UL_UD[row]->set_Visible(visible);
    }
}

void Form1::place_dl_line(int row, int slot)
{
    if (!in_rows(row, 1, settings::dl_row_count - 1)) return;
    const int y = ui::twips_to_pixels(dl_line_twips * slot);
    const auto move = [y](QWidget* w) { w->move(w->x(), y); };
    for_each_dl_cell(*this, row, move);
    move(CH_WARN_DL[row]);
    if (CH_SEED_DL[row] != nullptr) {
        move(CH_SEED_DL[row]);
        move(CH_SEED_UD_DL[row]);
    }
}

void Form1::write_dl_power(int row)
{
    show_power(CH_POWER_DL[row], CH_POWER_UD_DL[row], state.settings_rec.downlink.channel[row].power);
}

// The seed text, and for a PN pattern the spin's limit and value. A row with ALL0 or ALL1 keeps its seed in the
// hidden cell, so that choosing a PN pattern later commits the stored seed, not one left by earlier settings. A
// data code without a seed-table entry leaves the spin as it was. The spin's change is not raised: showing a seed
// is not an edit.
void Form1::write_dl_seed(int row)
{
    const dl_channel_setting& r = state.settings_rec.downlink.channel[row];
    CH_SEED_DL[row]->set_Text(format_hexadecimal(static_cast<std::uint64_t>(r.seed)));
    show_seed_spin(CH_SEED_UD_DL[row], r.data, r.seed);
}

void Form1::show_seed_spin(ui::spin_button* spin, int data, int32_t seed)
{
    const std::optional<int32_t> max = max_seed(state.max_seed_table, data);
    if (!max) return;
    const QSignalBlocker quiet(spin);
    spin->set_Max(*max);
    spin->set_Value(seed);
}

// The code spin's limit follows the stored rate, whichever rate the list showed before.
void Form1::write_dl_code_number(int row)
{
    const dl_channel_setting& r = state.settings_rec.downlink.channel[row];
    CH_NO_DL[row]->set_Text(format_whole(r.no));
    if (const auto max = dl_code_number_max(state.max_code_number_table, row, r.rate)) CH_NO_UD_DL[row]->set_Max(*max);
}

// A stored code without a list entry shows no entry rather than the previous settings' choice.
void Form1::set_list_position(ui::list_box* list, int position)
{
    list->set_ListIndex(position >= 0 && position < list->ListCount() ? position : -1);
}

// ---- Downlink row types ----

void Form1::Show_P_CPICH_Row(int row)
{
    if (row == 0) set_dl_line_visible(row, true);
}

void Form1::Hide_P_CPICH_Row(int row)
{
    if (row == 0) set_dl_line_visible(row, false);
}

void Form1::Display_P_CPICH_Row(int row)
{
    if (row == 0) write_dl_power(row);
}

void Form1::Show_SCH_Row(int row)
{
    if (row == 1) set_dl_line_visible(row, true);
}

void Form1::Hide_SCH_Row(int row)
{
    if (row == 1) set_dl_line_visible(row, false);
}

void Form1::Display_SCH_Row(int row)
{
    if (row == 1) write_dl_power(row);
}

void Form1::Place_SCH_Row(int row, int slot)
{
    if (row == 1) place_dl_line(row, slot);
}

void Form1::Show_PCCPCH_Row(int row)
{
    if (row == 2) set_dl_line_visible(row, true);
}

void Form1::Hide_PCCPCH_Row(int row)
{
    if (row == 2) set_dl_line_visible(row, false);
}

void Form1::Display_PCCPCH_Row(int row)
{
    if (row != 2) return;
    const dl_channel_setting& r = state.settings_rec.downlink.channel[row];
    write_dl_power(row);
    write_dl_seed(row);
    set_list_position(CH_DATA_DL[row], r.data - 1);
}

void Form1::Place_PCCPCH_Row(int row, int slot)
{
    if (row == 2) place_dl_line(row, slot);
}

void Form1::Show_SCCPCH_Row(int row)
{
    if (row == 3) set_dl_line_visible(row, true);
}

void Form1::Hide_SCCPCH_Row(int row)
{
    if (row == 3) set_dl_line_visible(row, false);
}

// The code number is written before the rate choice, so that the rate's editor judges the stored number, not one
// left in the cell by the previous settings.
void Form1::Display_SCCPCH_Row(int row)
{
    if (row != 3) return;
    const dl_channel_setting& r = state.settings_rec.downlink.channel[row];
    write_dl_code_number(row);
    set_list_position(CH_RATE_DL[row], r.rate - 2);
    write_dl_power(row);
    CH_TIMING_DL[row]->set_Text(format_whole(r.timing));
    write_dl_seed(row);
    set_list_position(CH_DATA_DL[row], r.data - 1);
}

void Form1::Place_SCCPCH_Row(int row, int slot)
{
    if (row == 3) place_dl_line(row, slot);
}

void Form1::Show_PICH_Row(int row)
{
    if (row == 4) set_dl_line_visible(row, true);
}

void Form1::Hide_PICH_Row(int row)
{
    if (row == 4) set_dl_line_visible(row, false);
}

void Form1::Display_PICH_Row(int row)
{
    if (row != 4) return;
    const dl_channel_setting& r = state.settings_rec.downlink.channel[row];
    write_dl_code_number(row);
    write_dl_power(row);
    CH_TIMING_DL[row]->set_Text(format_whole(r.timing));
}

void Form1::Place_PICH_Row(int row, int slot)
{
    if (row == 4) place_dl_line(row, slot);
}

void Form1::Show_HS_SCCH_Row(int row)
{
    if (in_rows(row, 5, 8)) set_dl_line_visible(row, true);
}

void Form1::Hide_HS_SCCH_Row(int row)
{
    if (in_rows(row, 5, 8)) set_dl_line_visible(row, false);
}

void Form1::Display_HS_SCCH_Row(int row)
{
    if (!in_rows(row, 5, 8)) return;
    const dl_channel_setting& r = state.settings_rec.downlink.channel[row];
    write_dl_code_number(row);
    write_dl_power(row);
    write_dl_seed(row);
    set_list_position(CH_DATA_DL[row], r.data - 1);
}

void Form1::Place_HS_SCCH_Row(int row, int slot)
{
    if (in_rows(row, 5, 8)) place_dl_line(row, slot);
}

void Form1::Show_HS_PDSCH_Row(int row)
{
    if (in_rows(row, 9, 24)) set_dl_line_visible(row, true);
}

void Form1::Hide_HS_PDSCH_Row(int row)
{
    if (in_rows(row, 9, 24)) set_dl_line_visible(row, false);
}

void Form1::Display_HS_PDSCH_Row(int row)
{
    if (!in_rows(row, 9, 24)) return;
    const dl_channel_setting& r = state.settings_rec.downlink.channel[row];
    write_dl_code_number(row);
    write_dl_power(row);
    write_dl_seed(row);
    set_list_position(CH_MODU_HS_PDSCH[row], r.mod - 1);
    set_list_position(CH_DATA_DL[row], r.data - 1);
}

void Form1::Place_HS_PDSCH_Row(int row, int slot)
{
    if (in_rows(row, 9, 24)) place_dl_line(row, slot);
}

void Form1::Show_DPCH_Row(int row)
{
    if (in_rows(row, 25, 152)) set_dl_line_visible(row, true);
}

void Form1::Hide_DPCH_Row(int row)
{
    if (in_rows(row, 25, 152)) set_dl_line_visible(row, false);
}

// As the SCCPCH: the code number goes in before the rate choice.
void Form1::Display_DPCH_Row(int row)
{
    if (!in_rows(row, 25, 152)) return;
    const dl_channel_setting& r = state.settings_rec.downlink.channel[row];
    write_dl_code_number(row);
    set_list_position(CH_RATE_DL[row], r.rate - 1);
    write_dl_power(row);
    CH_TIMING_DL[row]->set_Text(format_whole(r.timing));
    write_dl_seed(row);
    set_list_position(CH_DATA_DL[row], r.data - 1);
}

void Form1::Place_DPCH_Row(int row, int slot)
{
    if (in_rows(row, 25, 152)) place_dl_line(row, slot);
}

// ---- Uplink row types ----

namespace {

void write_ul_power(Form1& f, int row)
{
    show_power(f.CH_POWER_UL[row], f.CH_POWER_UL_UD[row], f.state.settings_rec.uplink.channel[row].power);
}

}  // namespace

void Form1::Display_DPCCH_Row(int row)
{
    if (row == 0) write_ul_power(*this, row);
}

void Form1::Show_HS_DPCCH_Row(int row)
{
    if (row == 1) set_ul_line_visible(row, true);
}

void Form1::Hide_HS_DPCCH_Row(int row)
{
    if (row == 1) set_ul_line_visible(row, false);
}

void Form1::Display_HS_DPCCH_Row(int row)
{
    if (row == 1) write_ul_power(*this, row);
}

void Form1::Show_DPDCH_Row(int row)
{
    if (in_rows(row, 2, 7)) set_ul_line_visible(row, true);
}

void Form1::Hide_DPDCH_Row(int row)
{
    if (in_rows(row, 2, 7)) set_ul_line_visible(row, false);
}

// DPDCH1's code follows its rate also when the list's position does not change (the list raises its editor only
// on a change), and its rate list is locked exactly while two or more DPDCH are on.
void Form1::Display_DPDCH_Row(int row)
{
    if (!in_rows(row, 2, 7)) return;
    const ul_section_rec& u = state.settings_rec.uplink;
    const ul_channel_setting& r = u.channel[row];
    if (row == 2) {
        set_list_position(CH_RATE_DPDCH[row], r.rate - 2);
        CH_RATE_DPDCH_Click(row);
        CH_NO_UL[row]->set_Text(format_whole(r.no));
        CH_RATE_DPDCH[row]->set_Enabled(!dpdch1_rate_locked(u.channel_type[2]));
    }
    write_ul_power(*this, row);
    CH_SEED_UL[row]->set_Text(format_hexadecimal(static_cast<std::uint64_t>(r.seed)));
    show_seed_spin(CH_SEED_UL_UD[row], r.data, r.seed);
    set_list_position(CH_DATA_UL[row], r.data - 1);
}

void Form1::Place_DPDCH_Row(int row, int slot)
{
    if (!in_rows(row, 2, 7)) return;
    const int y = ui::twips_to_pixels(ul_first_line_twips + dl_line_twips * slot);
    const auto move = [y](QWidget* w) { w->move(w->x(), y); };
    for_each_ul_cell(*this, row, move);
    move(CH_SEED_UL[row]);
    move(CH_SEED_UL_UD[row]);
}

}  // namespace app
