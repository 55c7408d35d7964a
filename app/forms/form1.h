// The main window: the link choice, the downlink and uplink tab controls with their three pages, the command
// buttons, tester mode, the sample labels and the file dialog. The widgets are built in forms/ (one file per
// page or table), the handlers are defined in handlers/ (one file per handler family) and every signal is
// connected in form1_connect.cpp. Handlers take the element index of their control array as their first argument.
#pragma once

#include <QPointer>
#include <array>
#include <string>

#include "ui/command_button.h"
#include "ui/file_dialog.h"
#include "ui/form.h"
#include "ui/list_box.h"
#include "ui/option_button.h"
#include "ui/platform.h"
#include "ui/scroll_bar.h"
#include "ui/static_controls.h"
#include "ui/spin_button.h"
#include "ui/tab_control.h"
#include "ui/text_box.h"
#include "ui/library_entries.h"
#include "logic/generation_request.h"
#include "program_state.h"
#include "settings_rec.h"

namespace app {

class Form2;
class Form3;
class frmLogin;

inline constexpr int link_count = 2;  // element 0 on the downlink page, 1 on the uplink page
inline constexpr int page_count = 3;  // 0 general settings, 1 link settings, 2 common system settings

class Form1 : public ui::form {
    Q_OBJECT

public:
    // Builds the widgets in their design state and connects them; Form_Load then sets the program up.
    Form1(ui::platform& platform, program_state& state, QWidget* parent = nullptr);
    ~Form1() override;

    ui::platform& platform;
    program_state& state;
    // The entry points of both libraries, each bound at its first call.
    library_entries library;

    // Outside the pages.
    std::array<ui::frame*, 17> Frame{};      // element 16: "Link"
    ui::option_group Link_Selection_Option;  // 0 "Downlink(Forward)", 1 "Uplink(Reverse)"
    ui::tab_control* Downlink_Tab = nullptr;
    ui::tab_control* Uplink_Tab = nullptr;
    ui::command_button* Make_AWG_Command = nullptr;
    ui::command_button* Make_Floating_Command = nullptr;
    ui::command_button* Load_Settings_Command = nullptr;
    ui::command_button* Save_Settings_Command = nullptr;
    ui::command_button* Default_Setting_Command = nullptr;
    ui::command_button* Exit = nullptr;
    ui::frame* Frame1 = nullptr;  // "Tester Mode"
    ui::list_box* TesterMode = nullptr;
    std::array<ui::label*, 2> Info_Label{};  // 0 "Sampling Rate", 1 "Data Size"
    ui::label* Sample_Freq_Label = nullptr;
    ui::label* DataSize_Label = nullptr;
    ui::common_dialog MultiDialog;

    // The pages of each link's tab control: page[link][tab].
    std::array<std::array<ui::picture_box*, page_count>, link_count> page{};

    // Page 0, "General Settings for ...".
    std::array<ui::frame*, link_count> Setup_Frame{};
    std::array<ui::frame*, link_count> TX_Filter_Frame{};
    std::array<ui::frame*, link_count> Frequency_Offset_Frame{};
    std::array<ui::frame*, link_count> Marker_Setup_Frame{};

    // Page 1, "Downlink Settings" / "Uplink Settings".
    std::array<ui::frame*, link_count> Channel_Parameters_Frame{};
    std::array<ui::frame*, link_count> Channel_Status_Frame{};
    std::array<ui::frame*, link_count> Scrambling_Code_Frame{};
    std::array<ui::command_button*, link_count> Adjust_Total_Power{};
    // The downlink channel table: Picture1(0) is the visible window, Picture1(1) the 153-line panel that
    // VScroll1 moves inside it.
    std::array<ui::picture_box*, 2> Picture1{};
    ui::scroll_bar* VScroll1 = nullptr;
    ui::frame* Frame4 = nullptr;  // "Test Model", downlink page only
    ui::command_button* SetTestModel = nullptr;
    ui::list_box* TestModel = nullptr;

    // Page 2, "Common System Settings".
    std::array<ui::frame*, link_count> Network_Setting_Frame{};
    std::array<ui::frame*, link_count> Output_Save_Mode_Frame{};

    // ==== Channel tables (forms/dl_channel_table.cpp, forms/ul_channel_table.cpp) ====
    // Cell columns: std::array of widget pointers indexed by table row, built from column descriptions; a row
    // without that cell holds a null pointer. Display-only cells are disabled text boxes.
    template <class W>
    using dl_column = std::array<W*, settings::dl_row_count>;
    template <class W>
    using ul_column = std::array<W*, settings::ul_row_count>;

    dl_column<ui::label> CH_WARN_DL{};      // red "X" beside a row with a code conflict
    dl_column<ui::text_box> CH_INDEX_DL{};  // the index column: cell i stands at slot i
    dl_column<ui::label> CH_TYPE_DL{};
    dl_column<ui::text_box> CH_RATE_DL_TEXT{};  // rows 0-2, 4-24
    dl_column<ui::list_box> CH_RATE_DL{};       // rows 3, 25-152
    dl_column<ui::text_box> CH_NO_DL_TEXT{};    // rows 0, 2
    dl_column<ui::text_box> CH_NO_DL{};         // rows 3-152
    dl_column<ui::spin_button> CH_NO_UD_DL{};
    dl_column<ui::text_box> CH_POWER_DL{};
    dl_column<ui::spin_button> CH_POWER_UD_DL{};
    dl_column<ui::text_box> CH_TIMING_DL{};
    dl_column<ui::spin_button> CH_TIMING_UD_DL{};  // rows 3, 4, 25-152
    dl_column<ui::list_box> CH_DATA_DL{};          // rows 2, 3, 5-152
    dl_column<ui::text_box> CH_SEED_DL{};
    dl_column<ui::spin_button> CH_SEED_UD_DL{};
    dl_column<ui::text_box> CH_MODU_DL{};        // rows 0-8, 25-152
    dl_column<ui::list_box> CH_MODU_HS_PDSCH{};  // rows 9-24

    ul_column<ui::text_box> CH_INDEX_UL{};
    ul_column<ui::label> CH_TYPE_UL{};
    ul_column<ui::text_box> CH_RATE_UL{};     // rows 0, 1, 3-7
    ul_column<ui::list_box> CH_RATE_DPDCH{};  // row 2
    ul_column<ui::text_box> CH_NO_UL{};
    ul_column<ui::text_box> CH_POWER_UL{};
    ul_column<ui::spin_button> CH_POWER_UL_UD{};  // rows 0-2
    ul_column<ui::text_box> CH_IQ_UL{};
    ul_column<ui::list_box> CH_DATA_UL{};  // rows 2-7
    ul_column<ui::text_box> CH_SEED_UL{};
    ul_column<ui::spin_button> CH_SEED_UL_UD{};

    // Channel status panels: one ON/OFF button and count box per group, the total box last.
    std::array<ui::command_button*, settings::dl_group_count> CH_STAT_DL{};
    std::array<ui::command_button*, settings::ul_group_count> CH_STAT_UL{};
    std::array<ui::text_box*, settings::dl_group_count + 1> CH_MULTI_DL{};
    std::array<ui::text_box*, settings::ul_group_count + 1> CH_MULTI_UL{};
    // Count spins: elements 4, 5, 6 for HS-SCCH, HS-PDSCH, DPCH, element 119 for DPDCH; the others are null.
    std::array<ui::spin_button*, 120> UpDown1{};

    // ==== General settings, markers, scrambling codes (forms/general_page.cpp, forms/scrambling_code_frame.cpp) ====
    std::array<ui::list_box*, link_count> Signal_Length_Combo{};  // "1 Frame" .. "4 Frame"
    std::array<ui::list_box*, link_count> Filter_Type_Combo{};    // "Nyquist (Roll Off 0.22)", "Root Nyquist (...)"
    std::array<ui::text_box*, link_count> Filter_Length_Text{};
    std::array<ui::spin_button*, link_count> Filter_Length_UpDown{};  // bound to Filter_Length_Text
    std::array<ui::text_box*, link_count> Over_Sample_Text{};
    std::array<ui::spin_button*, link_count> Oversample_UpDown{};  // bound to Over_Sample_Text
    std::array<ui::list_box*, link_count> IQ_Inverse_Combo{};      // "OFF", "ON"
    ui::option_group DL_Freq_Ofs_Option;  // 0 "None", 1 "Freq Error", 2 "IF Conversion", on the downlink page
    ui::option_group UL_Freq_Ofs_Option;  // the same on the uplink page
    std::array<ui::text_box*, link_count> Frequency_Error_Text{};
    std::array<ui::spin_button*, link_count>
        Frequency_Error_UpDown{};  // not bound: whole MHz, the box keeps the fraction
    std::array<ui::text_box*, link_count> IF_Conversion_Text{};
    std::array<ui::spin_button*, link_count> IF_Conversion_UpDown{};  // not bound, as Frequency_Error_UpDown
    // Markers: modes "OFF", "Positive", "Negative"; starts and widths in samples, each spin bound to its box.
    std::array<ui::list_box*, link_count> Marker1_Combo{};
    std::array<ui::list_box*, link_count> Marker2_Combo{};
    std::array<ui::text_box*, link_count> Marker1_Start_Text{};
    std::array<ui::text_box*, link_count> Marker1_High_Text{};
    std::array<ui::text_box*, link_count> Marker2_Start_Text{};
    std::array<ui::text_box*, link_count> Marker2_High_Text{};
    std::array<ui::spin_button*, link_count> Marker1_Start_UpDown{};
    std::array<ui::spin_button*, link_count> Marker1_High_UpDown{};
    std::array<ui::spin_button*, link_count> Marker2_Start_UpDown{};
    std::array<ui::spin_button*, link_count> Marker2_High_UpDown{};
    std::array<ui::command_button*, link_count> SetSeqMakerAuto{};  // "Auto Setup"
    // Scrambling codes, downlink page: hexadecimal, quotient by 16 (element 0) and offset (element 1), decimal.
    // Spin element 0 (not bound) serves the hexadecimal box, elements 1 to 3 are bound to the other three boxes.
    ui::text_box* DL_Scrambling_Code_HEX_Text = nullptr;
    std::array<ui::text_box*, 2> DL_Scrambling_Code_DEC16_Text{};
    ui::text_box* DL_Scrambling_Code_DEC_Text = nullptr;
    std::array<ui::spin_button*, 4> DL_Scrambling_Code_UpDown{};
    // Uplink page: element 0 hexadecimal with an unbound spin, element 1 decimal with a bound spin.
    std::array<ui::text_box*, 2> SC_UL{};
    std::array<ui::spin_button*, 2> UL_Scrambling_Code_UpDown{};

    // ==== Network settings and output save mode (forms/system_settings_page.cpp) ====
    std::array<ui::text_box*, link_count> IP_ADDRESS1{};
    std::array<ui::text_box*, link_count> IP_ADDRESS2{};
    std::array<ui::text_box*, link_count> IP_ADDRESS3{};
    std::array<ui::text_box*, link_count> IP_ADDRESS4{};
    std::array<ui::text_box*, link_count> Q4920_Host_Name{};
    std::array<ui::command_button*, link_count> Apply_NetConfig{};
    ui::option_group IP_address_DL;       // 0 "IP Address", 1 "Host Name", on the downlink page
    ui::option_group IP_address_UL;       // the same on the uplink page
    ui::option_group SaveMode_dl_Option;  // 0 "Save on This Computer", 1 the instrument, on the downlink page
    ui::option_group SaveMode_ul_Option;  // the same on the uplink page
    std::array<ui::label*, link_count> host_name_info{};   // the host name found for the typed IP address
    std::array<ui::label*, link_count> ip_address_info{};  // the IP address found for the typed host name

    // The other windows, each created at its first use and kept until the main window goes.
    Form2& form2();
    Form3& form3();
    frmLogin& login();

    // Handler families: each section is defined in the file named in its heading. Procedures that other families
    // call are declared in their owner's section.

    // ---- Start-up and exit (handlers/startup_exit.cpp) ----
    // The start-up sequence; runs once, before the window is first shown.
    void Form_Load();
    // The "Exit" button: closes the main window, which asks the exit dialog first.
    void Exit_Click();
    // Runs before the main window closes, whatever closes it: shows the exit dialog and sets cancel unless the
    // user chose to quit.
    void Form_QueryUnload(bool& cancel);
    // The exit dialog's buttons: 0 "Save and Quit", 1 "Quit without Saving", 2 "Cancel".
    void Exit_Program_Click(int index);
    // Page memory: the page each link's tab control shows, kept on every page change.
    void Downlink_Tab_Click(int previous_tab);
    void Uplink_Tab_Click(int previous_tab);

    // ---- Settings commands, test models, link selection (handlers/settings_commands.cpp) ----
    void Load_Settings_Command_Click();
    void Save_Settings_Command_Click();
    void Default_Setting_Command_Click();
    // Copies the preset chosen in TestModel into the downlink.
    void SetTestModel_Click();
    // Defined in handlers/link_selection.cpp.
    void Link_Selection_Option_Click(int index);

    // ---- Control set-up and limit tables (handlers/control_setup.cpp) ----
    // The common settings' start values, both links' defaults, the limit tables and the run-time state of the
    // cells, lists and spins; once, while the window loads.
    void Init_Settings_And_Controls();

    // ---- Channel-table refresh, rows and groups (handlers/channel_table_refresh.cpp, channel_groups.cpp) ----
    // Shows or hides the index cells between the old and the new number of active rows of the current link.
    void Set_Index_Column_Count(int old_count, int new_count);
    // Index cells first to first + count - 1 of one link; cells outside the column are passed over.
    void Show_DL_Index(int first, int count);
    void Hide_DL_Index(int first, int count);
    void Show_UL_Index(int first, int count);
    void Hide_UL_Index(int first, int count);
    // The whole-table refresh of a link (0 downlink, any other value the uplink), run in this order after
    // Set_Index_Column_Count.
    void Hide_All_Rows(int link);
    void Place_Active_Rows(int link);
    void Display_All_Rows(int link);
    void Display_Channel_Status(int link);
    void Show_On_Rows(int link);
    void VScroll1_Change(int index);

    // Channel groups: the ON/OFF buttons, the count boxes and their spins.
    void CH_STAT_DL_Click(int group);
    void CH_STAT_UL_Click(int group);
    void CH_MULTI_DL_LostFocus(int group);
    void CH_MULTI_DL_KeyPress(int group, int key);
    void CH_MULTI_UL_LostFocus(int group);
    void CH_MULTI_UL_KeyPress(int group, int key);
    void UpDown1_Change(int index);
    // Rows first_row to first_row + count - 1 of a group in or out of the active-row list, with the view kept
    // in step.
    void Add_DL_Channels(int first_row, int count, int group);
    void Remove_DL_Channels(int first_row, int count, int group);
    void Add_UL_Channels(int first_row, int count, int group);
    void Remove_UL_Channels(int first_row, int count, int group);
    // The HS-DPCCH code and branch for the uplink's DPDCH count (group 2).
    void Set_HS_DPCCH_Code(int group);
    void Show_DL_Rows(int first_row, int count);
    void Hide_DL_Rows(int first_row, int count);
    void Show_UL_Rows(int first_row, int count);
    void Hide_UL_Rows(int first_row, int count);
    // Moves the lines of the rows listed at places first_place to first_place + count - 1 to those slots.
    void Place_DL_Rows(int first_place, int count);
    void Place_UL_Rows(int first_place, int count);

    // Channel-table rows (handlers/channel_table_rows.cpp): show, hide, write the stored settings, move to a
    // slot. Rows outside the type's range are passed over.
    void Show_P_CPICH_Row(int row);
    void Hide_P_CPICH_Row(int row);
    void Display_P_CPICH_Row(int row);
    void Show_SCH_Row(int row);
    void Hide_SCH_Row(int row);
    void Display_SCH_Row(int row);
    void Place_SCH_Row(int row, int slot);
    void Show_PCCPCH_Row(int row);
    void Hide_PCCPCH_Row(int row);
    void Display_PCCPCH_Row(int row);
    void Place_PCCPCH_Row(int row, int slot);
    void Show_SCCPCH_Row(int row);
    void Hide_SCCPCH_Row(int row);
    void Display_SCCPCH_Row(int row);
    void Place_SCCPCH_Row(int row, int slot);
    void Show_PICH_Row(int row);
    void Hide_PICH_Row(int row);
    void Display_PICH_Row(int row);
    void Place_PICH_Row(int row, int slot);
    void Show_HS_SCCH_Row(int row);
    void Hide_HS_SCCH_Row(int row);
    void Display_HS_SCCH_Row(int row);
    void Place_HS_SCCH_Row(int row, int slot);
    void Show_HS_PDSCH_Row(int row);
    void Hide_HS_PDSCH_Row(int row);
    void Display_HS_PDSCH_Row(int row);
    void Place_HS_PDSCH_Row(int row, int slot);
    void Show_DPCH_Row(int row);
    void Hide_DPCH_Row(int row);
    void Display_DPCH_Row(int row);
    void Place_DPCH_Row(int row, int slot);
    void Display_DPCCH_Row(int row);
    void Show_HS_DPCCH_Row(int row);
    void Hide_HS_DPCCH_Row(int row);
    void Display_HS_DPCCH_Row(int row);
    void Show_DPDCH_Row(int row);
    void Hide_DPDCH_Row(int row);
    void Display_DPDCH_Row(int row);
    void Place_DPDCH_Row(int row, int slot);

    // Cell editors (handlers/channel_table_editors.cpp); the first argument is the row.
    void CH_POWER_DL_LostFocus(int row);
    void CH_POWER_DL_KeyPress(int row, int key);
    void CH_POWER_UD_DL_Change(int row);
    void CH_POWER_UL_LostFocus(int row);
    void CH_POWER_UL_KeyPress(int row, int key);
    void CH_POWER_UL_UD_Change(int row);
    void CH_NO_DL_LostFocus(int row);
    void CH_NO_DL_KeyPress(int row, int key);
    void CH_NO_UD_DL_Change(int row);
    void CH_TIMING_DL_LostFocus(int row);
    void CH_TIMING_DL_KeyPress(int row, int key);
    void CH_TIMING_UD_DL_Change(int row);
    void CH_SEED_DL_LostFocus(int row);
    void CH_SEED_DL_KeyPress(int row, int key);
    void CH_SEED_UD_DL_Change(int row);
    void CH_SEED_UL_LostFocus(int row);
    void CH_SEED_UL_KeyPress(int row, int key);
    void CH_SEED_UL_UD_Change(int row);
    void CH_RATE_DL_Click(int row);
    void CH_RATE_DPDCH_Click(int row);
    void CH_DATA_DL_Click(int row);
    void CH_DATA_UL_Click(int row);
    void CH_MODU_HS_PDSCH_Click(int row);

    // ---- Code-orthogonality check (handlers/orthogonality.cpp) ----
    void Check_Orthogonality();

    // ---- General settings and markers (handlers/general_settings.cpp, handlers/markers.cpp) ----
    // Start-up state of the general pages' lists (signal length, filter, I/Q inversion, marker modes) and the
    // marker spins' limits.
    void Init_General_Controls();
    // Writes the stored general settings of link 0 or 1 into that link's page.
    void Display_General_Settings(int link);
    // The sample-rate and sample-count labels of the current link; re-clamps that link's markers.
    void Display_Sample_Info();
    void Set_Freq_Offset_Type(int mode, int link);
    void DL_Freq_Ofs_Option_Click(int index);
    void UL_Freq_Ofs_Option_Click(int index);
    void Filter_Type_Combo_Click(int link);
    void IQ_Inverse_Combo_Click(int link);
    void Signal_Length_Combo_Click(int link);
    void Filter_Length_Text_LostFocus(int link);
    void Filter_Length_Text_KeyPress(int link, int key);
    void Filter_Length_UpDown_Change(int link);
    void Over_Sample_Text_LostFocus(int link);
    void Over_Sample_Text_KeyPress(int link, int key);
    void Oversample_UpDown_Change(int link);
    void Frequency_Error_Text_LostFocus(int link);
    void Frequency_Error_Text_KeyPress(int link, int key);
    void Frequency_Error_UpDown_Change(int link);
    void IF_Conversion_Text_LostFocus(int link);
    void IF_Conversion_Text_KeyPress(int link, int key);
    void IF_Conversion_UpDown_Change(int link);
    void Marker1_Combo_Click(int link);
    void Marker2_Combo_Click(int link);
    void Marker1_Start_Text_LostFocus(int link);
    void Marker1_High_Text_LostFocus(int link);
    void Marker2_Start_Text_LostFocus(int link);
    void Marker2_High_Text_LostFocus(int link);
    void Marker1_Start_Text_KeyPress(int link, int key);
    void Marker1_High_Text_KeyPress(int link, int key);
    void Marker2_Start_Text_KeyPress(int link, int key);
    void Marker2_High_Text_KeyPress(int link, int key);
    void Marker1_Start_UpDown_Change(int link);
    void Marker1_High_UpDown_Change(int link);
    void Marker2_Start_UpDown_Change(int link);
    void Marker2_High_UpDown_Change(int link);
    void SetSeqMakerAuto_Click(int link);

    // ---- Scrambling codes (handlers/scrambling_code.cpp) ----
    // Start-up lengths of the scrambling-code boxes.
    void Init_Scrambling_Controls();
    void Show_DL_Scrambling_Code(int32_t code);
    void Show_UL_Scrambling_Code(int32_t code);
    void DL_Scrambling_Code_DEC_Text_LostFocus();
    void DL_Scrambling_Code_DEC_Text_KeyPress(int key);
    void DL_Scrambling_Code_HEX_Text_LostFocus();
    void DL_Scrambling_Code_HEX_Text_KeyPress(int key);
    void DL_Scrambling_Code_DEC16_Text_LostFocus(int index);
    void DL_Scrambling_Code_DEC16_Text_KeyPress(int index, int key);
    void DL_Scrambling_Code_UpDown_Change(int index);
    void SC_UL_LostFocus(int index);
    void SC_UL_KeyPress(int index, int key);
    void UL_Scrambling_Code_UpDown_Change(int index);

    // ---- Total power (handlers/total_power.cpp) ----
    void Adjust_Total_Power_Click(int index);

    // ---- Network settings and output save mode (handlers/network_settings.cpp) ----
    // The address look-ups; each returns 0 when found, 1 when not (also when the name service does not answer
    // within a few seconds). Both show the busy pointer while they wait.
    int Resolve_Host_Name();
    int Resolve_IP_Address();
    void Apply_NetConfig_Click(int index);
    void IP_address_DL_Click(int index);
    void IP_address_UL_Click(int index);
    void IP_ADDRESS1_KeyDown(int index, int key, int shift);
    void IP_ADDRESS2_KeyDown(int index, int key, int shift);
    void IP_ADDRESS3_KeyDown(int index, int key, int shift);
    void IP_ADDRESS4_KeyDown(int index, int key, int shift);
    void IP_ADDRESS1_LostFocus(int index);
    void IP_ADDRESS2_LostFocus(int index);
    void IP_ADDRESS3_LostFocus(int index);
    void IP_ADDRESS4_LostFocus(int index);
    void Q4920_Host_Name_Change(int index);
    void SaveMode_dl_Option_Click(int index);
    void SaveMode_ul_Option_Click(int index);

    // ---- Tester mode (handlers/tester_mode.cpp) ----
    // Puts the list at "OFF" and clears the login; the control set-up calls it once.
    void Init_Tester_Mode();
    void TesterMode_Click();
    // The password dialog's buttons (frmLogin): OK checks the typed text against the installation's access code.
    void cmdOK_Click();
    void cmdCancel_Click();

    // ---- Waveform output commands (handlers/make_awg_command.cpp) ----
    void Make_AWG_Command_Click();
    void Make_Floating_Command_Click();
    // Hides the PAPR window; its boxes keep their text.
    void PAPR_Command_Click();
    // Fills the request from the link being edited. False when its active-row list cannot be packed.
    bool Set_Generation_Parameters();

private:
    void build_outside_pages();
    void build_general_page(int link);
    void build_link_settings_page(int link);
    void build_system_settings_page(int link);
    void build_scrambling_code_frame(int link);
    // Connects every control's events to its handler; the one place for connect lines, one function per family.
    void connect_handlers();
    void connect_output_commands();
    void connect_general_settings();
    void connect_markers();
    void connect_scrambling_codes();
    void connect_total_power();

    // General settings: the sample information of one link (marker spin limits, marker re-commits, and the
    // labels when it is the current link), and the commit of one marker box into its field.
    void refresh_sample_info(int link);
    void commit_marker_box(int link, ui::text_box* box, int32_t& field);
    void set_marker_controls_enabled(int link, int marker);
    void commit_frequency_box(ui::text_box* box, double& field);
    void enter_frequency_box(ui::text_box* box, ui::spin_button* spin, double& field);
    void step_frequency_box(ui::text_box* box, ui::spin_button* spin, double& field);
    // Scrambling codes: stores a committed number, shows it in every box and moves the hexadecimal spin to it.
    void store_dl_scrambling_code(int32_t code);
    void store_ul_scrambling_code(int32_t code);

    void connect_channel_tables();
    void build_dl_channel_table();
    void build_ul_channel_table();
    void build_channel_status(int link);
    // Channel-table helpers (handlers/channel_table_rows.cpp, channel_table_editors.cpp).
    void set_dl_line_visible(int row, bool visible);
    void set_ul_line_visible(int row, bool visible);
    void place_dl_line(int row, int slot);
    void commit_dl_power(int row);
    void commit_ul_power(int row);
    void commit_dl_code_number(int row);
    void commit_dl_timing(int row);
    void commit_dl_seed(int row);
    void commit_ul_seed(int row);
    void write_dl_power(int row);
    void write_dl_seed(int row);
    void show_seed_spin(ui::spin_button* spin, int data, int32_t seed);
    void write_dl_code_number(int row);
    void set_list_position(ui::list_box* list, int position);
    // While a whole-table display runs, the rate choices it raises ask for the code check; it runs once at the
    // end instead of once per row, on the same final record.
    bool defer_check_ = false;
    bool check_pending_ = false;
    void connect_papr_window(Form2& window);
    void connect_startup_exit();
    void connect_exit_dialog(Form3& window);
    void connect_settings_commands();

    // Start-up and the settings commands: reads a link settings file into the link's part of the record and
    // its tab variable. A read that fails part way leaves the link's settings and tab variable as they were.
    // Returns the reader's result code, with *reason (when given) the errno it left (EWOULDBLOCK with 5: it
    // gave up waiting for another program's lock), or -1 when the file library cannot be bound (error then says
    // why).
    int32_t read_link_settings(const std::string& path, int link, int16_t& tab, std::string& error,
                               int* reason = nullptr);
    // Redraws one link's pages from its record after a load or a reset; old_count is the number of active rows
    // the index column showed before.
    void refresh_link_view(int link, int old_count);
    // Start-up: the saved common settings and the window state they select.
    void restore_common_settings(int16_t dl_tab, int16_t ul_tab);
    // "Save and Quit": writes the three default files; reports those that cannot be written under "Exit" and
    // returns false then.
    bool save_default_files();
    void connect_network_settings();
    void connect_tester_mode();
    void connect_login_dialog(frmLogin& dialog);

    // Network settings: the octet boxes of one page, box k (0 to 3) at [k]; the commit and key rules of box k.
    std::array<ui::text_box*, 4> octet_boxes(int link) const;
    void commit_octet_box(int box, int link);
    void octet_box_key_down(int box, int link, int key, int shift);
    void enable_address_boxes(bool by_ip_address);

    // Output commands: checks, synthesis and the reference count.
    bool run_output_checks(const std::string& title);
    int32_t synthesise(const std::string& title);
    int32_t reference_count(int32_t sample_count) const;
    // The last request and its sample count, kept until the next command.
    generation_request request_;
    int32_t synth_sample_count_ = 0;

    QPointer<Form2> form2_;
    QPointer<Form3> form3_;
    QPointer<frmLogin> login_;
};

}  // namespace app
