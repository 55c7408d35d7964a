// The start-up state of the program run: the common settings' start values, both links' defaults, the limit
// tables, and the run-time state of the channel-table cells, lists and spins that the window's design leaves
// open. The other families' controls are set up by their own procedures, called at their place in the order.
#include "forms/form1.h"
#include "logic/channel_limits.h"
#include "settings_defaults.h"

namespace app {

namespace {
constexpr int max_timing = 149;
constexpr int min_power_db = -60;
constexpr int max_power_db = 0;
constexpr int code_length = 3;
constexpr int seed_length = 6;
}  // namespace

void Form1::Init_Settings_And_Controls()
{
    state.output_destination = 1;
    state.ip_or_host_selector = 1;
    state.host_name.clear();
    state.current_link = settings::link_uplink;
    state.quit_flag = false;

    settings::Set_DL_Default_Settings(state.settings_rec);
    settings::Set_UL_Default_Settings(state.settings_rec);
    const dl_section_rec& downlink = state.settings_rec.downlink;
    const ul_section_rec& uplink = state.settings_rec.uplink;

    for (int row = 0; row < settings::dl_row_count; ++row) CH_INDEX_DL[row]->set_Text(std::to_string(row));

    fill_limit_tables(state.max_code_number_table, state.max_seed_table);

    // Downlink cells. A disabled timing cell keeps its design text "0" and never commits.
    for (int row = 0; row < settings::dl_row_count; ++row) {
        const bool own_timing = CH_TIMING_UD_DL[row] != nullptr;
        CH_TIMING_DL[row]->set_Enabled(own_timing);
        if (own_timing) CH_TIMING_DL[row]->set_MaxLength(code_length);
        if (CH_NO_DL[row] != nullptr) CH_NO_DL[row]->set_MaxLength(code_length);
        if (CH_DATA_DL[row] != nullptr) CH_DATA_DL[row]->set_ListIndex(0);
        if (CH_SEED_DL[row] != nullptr) {
            CH_SEED_DL[row]->set_Text("1");
            CH_SEED_DL[row]->set_MaxLength(seed_length);
            CH_SEED_DL[row]->set_Visible(false);
            CH_SEED_UD_DL[row]->set_Visible(false);
        }
        if (CH_MODU_HS_PDSCH[row] != nullptr) CH_MODU_HS_PDSCH[row]->set_ListIndex(0);
    }
    // Each rate choice stores the default rate code 2 again and sets the row's code spin limit.
    CH_RATE_DL[3]->set_ListIndex(0);
    for (int row = 25; row < settings::dl_row_count; ++row) CH_RATE_DL[row]->set_ListIndex(1);

    Init_Scrambling_Controls();
    CH_MULTI_DL[5]->set_MaxLength(1);
    CH_MULTI_DL[6]->set_MaxLength(2);
    CH_MULTI_DL[7]->set_MaxLength(3);
    CH_MULTI_UL[2]->set_MaxLength(1);

    for (int row = 2; row < settings::ul_row_count; ++row) {
        CH_SEED_UL[row]->set_MaxLength(seed_length);
        CH_DATA_UL[row]->set_ListIndex(0);
    }

    CH_RATE_DPDCH[2]->set_ListIndex(0);
    TestModel->set_ListIndex(0);
    Init_General_Controls();

    for (int row = 2; row < settings::ul_row_count; ++row) {
        CH_SEED_UL[row]->set_Visible(false);
        CH_SEED_UL_UD[row]->set_Visible(false);
    }

    // Spin limits. A code without a limit-table entry leaves the spin's limit as it was.
    for (int row = 0; row < settings::dl_row_count; ++row) {
        const dl_channel_setting& r = downlink.channel[row];
        if (ui::spin_button* spin = CH_NO_UD_DL[row]) {
            if (const auto max = dl_code_number_max(state.max_code_number_table, row, r.rate)) spin->set_Max(*max);
            spin->set_Min(0);
        }
        if (ui::spin_button* spin = CH_TIMING_UD_DL[row]) {
            spin->set_Max(max_timing);
            spin->set_Min(0);
        }
        if (ui::spin_button* spin = CH_SEED_UD_DL[row]) {
            if (const auto max = max_seed(state.max_seed_table, r.data)) spin->set_Max(*max);
            spin->set_Min(1);
        }
        CH_POWER_UD_DL[row]->set_Max(max_power_db);
        CH_POWER_UD_DL[row]->set_Min(min_power_db);
    }
    for (int row = 0; row < settings::ul_row_count; ++row) {
        if (ui::spin_button* spin = CH_SEED_UL_UD[row]) {
            if (const auto max = max_seed(state.max_seed_table, uplink.channel[row].data)) spin->set_Max(*max);
            spin->set_Min(1);
        }
        if (ui::spin_button* spin = CH_POWER_UL_UD[row]) {
            spin->set_Max(max_power_db);
            spin->set_Min(min_power_db);
        }
    }

    Init_Tester_Mode();
}

}  // namespace app
