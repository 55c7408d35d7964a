// The main window: the link choice, the downlink and uplink tab controls with their three pages, the command
// buttons, tester mode, the sample labels and the file dialog. The widgets are built in forms/ (one file per
// page or table), the handlers are defined in handlers/ (one file per handler family) and every signal is
// connected in form1_connect.cpp. Handlers take the element index of their control array as their first argument.
#pragma once

#include <QPointer>
#include <array>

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
    // Cell columns: std::array of widget pointers indexed by table row, built from column descriptions.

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

    // ---- Settings commands, test models, link selection (handlers/settings_commands.cpp) ----
    void Link_Selection_Option_Click(int index);

    // ---- Control set-up and limit tables (handlers/control_setup.cpp) ----
    void Init_Settings_And_Controls();

    // ---- Channel-table refresh, rows and groups (handlers/channel_table_refresh.cpp, channel_groups.cpp) ----
    // Shows or hides the index cells between the old and the new number of active rows of the current link.
    void Set_Index_Column_Count(int old_count, int new_count);
    void Hide_All_Rows(int link);
    void Place_Active_Rows(int link);
    void Display_All_Rows(int link);
    void Display_Channel_Status(int link);
    void Show_On_Rows(int link);
    // The HS-DPCCH code and branch for the uplink's DPDCH count (group 2).
    void Set_HS_DPCCH_Code(int group);

    // ---- Code-orthogonality check (handlers/orthogonality.cpp) ----
    void Check_Orthogonality();

    // ---- General settings and markers (handlers/general_settings.cpp, handlers/markers.cpp) ----
    // Start-up set-up of these controls: first list choices (which store the defaults again) and marker spin limits.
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
    // Start-up set-up: the text lengths of the scrambling-code boxes.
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
    void connect_papr_window(Form2& window);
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
