// The main window: the link choice, the downlink and uplink tab controls with their three pages, the command
// buttons, tester mode, the sample labels and the file dialog. Widget construction only; the handlers live in
// handlers/ and are connected in form1_connect.cpp.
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
#include "ui/tab_control.h"

namespace app {

class Form2;
class Form3;
class frmLogin;

inline constexpr int link_count = 2;  // element 0 on the downlink page, 1 on the uplink page
inline constexpr int page_count = 3;  // 0 general settings, 1 link settings, 2 common system settings

class Form1 : public ui::form {
  Q_OBJECT

 public:
  explicit Form1(ui::platform& platform, QWidget* parent = nullptr);
  ~Form1() override;

  ui::platform& platform;

  // Outside the pages.
  std::array<ui::frame*, 17> Frame{};  // element 16: "Link"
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

  // The other windows, each created at its first use and kept until the main window goes.
  Form2& form2();
  Form3& form3();
  frmLogin& login();

 private:
  void build_outside_pages();
  void build_general_page(int link);
  void build_link_settings_page(int link);
  void build_system_settings_page(int link);
  // Connects every control's events to its handler; the one place for connect lines.
  void connect_handlers();

  QPointer<Form2> form2_;
  QPointer<Form3> form3_;
  QPointer<frmLogin> login_;
};

}  // namespace app
