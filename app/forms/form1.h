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
    std::array<ui::spin_button*, link_count> Oversample_UpDown{};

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
    void Display_General_Settings(int link);
    // The sample-rate and sample-count labels of the current link.
    void Display_Sample_Info();

    // ---- Scrambling codes (handlers/scrambling_code.cpp) ----
    void Show_DL_Scrambling_Code(int32_t code);
    void Show_UL_Scrambling_Code(int32_t code);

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
    // Connects every control's events to its handler; the one place for connect lines, one function per family.
    void connect_handlers();
    void connect_output_commands();
    void connect_papr_window(Form2& window);
    void connect_startup_exit();
    void connect_exit_dialog(Form3& window);
    void connect_settings_commands();

    // Start-up and the settings commands: reads a link settings file into the link's part of the record and
    // its tab variable. A read that fails part way leaves the link's settings and tab variable as they were.
    // Returns the reader's result code, or -1 when the file library cannot be bound (error then says why).
    int32_t read_link_settings(const std::string& path, int link, int16_t& tab, std::string& error);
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
