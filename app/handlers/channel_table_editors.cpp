// The channel-table cell editors: each commit reads its cell, converts and clamps the entry (or keeps the stored
// value when the entry is no number), stores it in the row and writes the stored value back in the column's
// format. Enter commits; a spin step writes the cell and commits. Every commit of a value already stored stores
// and shows the same again, so the echoes of spins and lists set in code change nothing.
#include "forms/form1.h"
#include "logic/active_rows.h"
#include "logic/channel_limits.h"
#include "logic/number_entry.h"

namespace app {

namespace {
constexpr double min_power_db = -60.0;
constexpr double max_power_db = 0.0;
constexpr int max_timing = 149;
constexpr int enter_key = 13;
constexpr int dpdch1_row = 2;
constexpr int sccpch_row = 3;
constexpr int all0_code = 6;
}  // namespace

// ---- Power ----

void Form1::commit_dl_power(int row)
{
    dl_channel_setting& r = state.settings_rec.downlink.channel[row];
    r.power = commit_decimal(CH_POWER_DL[row]->Text(), r.power, min_power_db, max_power_db);
    CH_POWER_DL[row]->set_Text(format_level(r.power));
}

void Form1::CH_POWER_DL_LostFocus(int row)
{
    commit_dl_power(row);
}

void Form1::CH_POWER_DL_KeyPress(int row, int key)
{
    if (key != enter_key) return;
    commit_dl_power(row);
    CH_POWER_UD_DL[row]->set_Value(whole_part(state.settings_rec.downlink.channel[row].power));
}

void Form1::CH_POWER_UD_DL_Change(int row)
{
    CH_POWER_DL[row]->set_Text(
        spin_level_text(CH_POWER_UD_DL[row]->Value(), state.settings_rec.downlink.channel[row].power));
    commit_dl_power(row);
}

// DPDCH1's power is every DPDCH's power: rows 2 to 7 store it and show it, in use or not.
void Form1::commit_ul_power(int row)
{
    ul_section_rec& uplink = state.settings_rec.uplink;
    const double power =
        commit_decimal(CH_POWER_UL[row]->Text(), uplink.channel[row].power, min_power_db, max_power_db);
    const int last = row == dpdch1_row ? settings::ul_row_count - 1 : row;
    for (int r = row; r <= last; ++r) {
        uplink.channel[r].power = power;
        CH_POWER_UL[r]->set_Text(format_level(power));
    }
}

void Form1::CH_POWER_UL_LostFocus(int row)
{
    commit_ul_power(row);
}

void Form1::CH_POWER_UL_KeyPress(int row, int key)
{
    if (key != enter_key) return;
    commit_ul_power(row);
    if (CH_POWER_UL_UD[row] != nullptr) {
        CH_POWER_UL_UD[row]->set_Value(whole_part(state.settings_rec.uplink.channel[row].power));
    }
}

void Form1::CH_POWER_UL_UD_Change(int row)
{
    CH_POWER_UL[row]->set_Text(
        spin_level_text(CH_POWER_UL_UD[row]->Value(), state.settings_rec.uplink.channel[row].power));
    commit_ul_power(row);
}

// ---- Code number and timing ----

void Form1::commit_dl_code_number(int row)
{
    dl_channel_setting& r = state.settings_rec.downlink.channel[row];
    // A rate code without a limit-table entry keeps the bound that the code spin has.
    const int max = dl_code_number_max(state.max_code_number_table, row, r.rate).value_or(CH_NO_UD_DL[row]->Max());
    r.no = static_cast<int16_t>(commit_whole(CH_NO_DL[row]->Text(), r.no, 0, max));
    CH_NO_DL[row]->set_Text(format_whole(r.no));
    Check_Orthogonality();
}

void Form1::CH_NO_DL_LostFocus(int row)
{
    commit_dl_code_number(row);
}

void Form1::CH_NO_DL_KeyPress(int row, int key)
{
    if (key == enter_key) commit_dl_code_number(row);
}

void Form1::CH_NO_UD_DL_Change(int row)
{
    commit_dl_code_number(row);
}

void Form1::commit_dl_timing(int row)
{
    dl_channel_setting& r = state.settings_rec.downlink.channel[row];
    r.timing = static_cast<int16_t>(commit_whole(CH_TIMING_DL[row]->Text(), r.timing, 0, max_timing));
    CH_TIMING_DL[row]->set_Text(format_whole(r.timing));
}

void Form1::CH_TIMING_DL_LostFocus(int row)
{
    commit_dl_timing(row);
}

void Form1::CH_TIMING_DL_KeyPress(int row, int key)
{
    if (key == enter_key) commit_dl_timing(row);
}

void Form1::CH_TIMING_UD_DL_Change(int row)
{
    commit_dl_timing(row);
}

// ---- Seed ----

namespace {

// The seed commit of one cell: the hexadecimal entry clamped to 1 .. the PN pattern's largest seed. A data code
// without a seed-table entry keeps the spin's limit as it was and is clamped by it.
void commit_seed(ui::text_box& cell, ui::spin_button& spin, int32_t& seed, int data, const seed_table& table)
{
    const std::optional<int32_t> entry = max_seed(table, data);
    const int32_t max = entry.value_or(spin.Max());
    seed = static_cast<int32_t>(commit_hexadecimal(cell.Text(), seed, 1, max));
    cell.set_Text(format_hexadecimal(static_cast<std::uint64_t>(seed)));
    if (entry) spin.set_Max(*entry);
}

}  // namespace

void Form1::commit_dl_seed(int row)
{
    dl_channel_setting& r = state.settings_rec.downlink.channel[row];
    commit_seed(*CH_SEED_DL[row], *CH_SEED_UD_DL[row], r.seed, r.data, state.max_seed_table);
}

void Form1::commit_ul_seed(int row)
{
    ul_channel_setting& r = state.settings_rec.uplink.channel[row];
    commit_seed(*CH_SEED_UL[row], *CH_SEED_UL_UD[row], r.seed, r.data, state.max_seed_table);
}

void Form1::CH_SEED_DL_LostFocus(int row)
{
    commit_dl_seed(row);
}

void Form1::CH_SEED_DL_KeyPress(int row, int key)
{
    if (key != enter_key) return;
    commit_dl_seed(row);
    CH_SEED_UD_DL[row]->set_Value(state.settings_rec.downlink.channel[row].seed);
}

void Form1::CH_SEED_UD_DL_Change(int row)
{
    CH_SEED_DL[row]->set_Text(format_hexadecimal(static_cast<std::uint64_t>(CH_SEED_UD_DL[row]->Value())));
    commit_dl_seed(row);
}

void Form1::CH_SEED_UL_LostFocus(int row)
{
    commit_ul_seed(row);
}

void Form1::CH_SEED_UL_KeyPress(int row, int key)
{
    if (key != enter_key) return;
    commit_ul_seed(row);
    CH_SEED_UL_UD[row]->set_Value(state.settings_rec.uplink.channel[row].seed);
}

void Form1::CH_SEED_UL_UD_Change(int row)
{
    CH_SEED_UL[row]->set_Text(format_hexadecimal(static_cast<std::uint64_t>(CH_SEED_UL_UD[row]->Value())));
    commit_ul_seed(row);
}

// ---- Lists ----

void Form1::CH_RATE_DL_Click(int row)
{
    const int position = CH_RATE_DL[row]->ListIndex();
    if (position < 0) return;  // no entry chosen: a display of a rate code that has no entry
    dl_channel_setting& r = state.settings_rec.downlink.channel[row];
    r.rate = static_cast<int16_t>(row == sccpch_row ? position + 2 : position + 1);
    const int max = *max_code_number(state.max_code_number_table, r.rate);
    CH_NO_UD_DL[row]->set_Max(max);
    long long shown = 0;
    if (ui::whole_number_of(CH_NO_DL[row]->Text(), shown) && shown > max) {
        CH_NO_DL[row]->set_Text(format_whole(max));
        r.no = static_cast<int16_t>(max);
    }
    Check_Orthogonality();
}

void Form1::CH_RATE_DPDCH_Click(int row)
{
    const std::optional<int16_t> code = dpdch1_code_number(CH_RATE_DPDCH[row]->ListIndex());
    if (!code) return;
    ul_channel_setting& r = state.settings_rec.uplink.channel[row];
    r.rate = static_cast<int16_t>(CH_RATE_DPDCH[row]->ListIndex() + 2);
    r.no = *code;
    CH_NO_UL[row]->set_Text(format_whole(r.no));
}

void Form1::CH_DATA_DL_Click(int row)
{
    const int position = CH_DATA_DL[row]->ListIndex();
    if (position < 0) return;
    dl_channel_setting& r = state.settings_rec.downlink.channel[row];
    r.data = static_cast<int16_t>(position + 1);
    if (r.data >= all0_code) {
        CH_SEED_DL[row]->set_Visible(false);
        CH_SEED_UD_DL[row]->set_Visible(false);
    } else if (r.stat == settings::state_on) {
        CH_SEED_DL[row]->set_Visible(true);
        CH_SEED_UD_DL[row]->set_Visible(true);
        commit_dl_seed(row);
    }
}

void Form1::CH_DATA_UL_Click(int row)
{
    const int position = CH_DATA_UL[row]->ListIndex();
    if (position < 0) return;
    ul_channel_setting& r = state.settings_rec.uplink.channel[row];
    r.data = static_cast<int16_t>(position + 1);
    if (r.data >= all0_code) {
        CH_SEED_UL[row]->set_Visible(false);
        CH_SEED_UL_UD[row]->set_Visible(false);
    } else if (r.stat == settings::state_on) {
        CH_SEED_UL[row]->set_Visible(true);
        CH_SEED_UL_UD[row]->set_Visible(true);
        commit_ul_seed(row);
    }
}

void Form1::CH_MODU_HS_PDSCH_Click(int row)
{
    const int position = CH_MODU_HS_PDSCH[row]->ListIndex();
    if (position >= 0) state.settings_rec.downlink.channel[row].mod = static_cast<int16_t>(position + 1);
}

}  // namespace app
