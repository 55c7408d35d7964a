// The main window's composition and its state before start-up, and the three small windows, found by their
// control names as a user or a screenshot would name them.
#include <gtest/gtest.h>

#include <QTabBar>
#include <string>
#include <vector>

#include "forms/form1.h"
#include "forms/form2.h"
#include "forms/form3.h"
#include "forms/frm_login.h"
#include "gui_test_support.h"
#include "ui/scripted_platform.h"
#include "ui/text_box.h"

namespace app {
namespace {

class main_window_test : public ::testing::Test {
protected:
    // Members are built in declaration order, so the platform and the state exist before the
    // window is built from them. They are also destroyed after it.
    ui::scripted_platform platform;
    program_state state;
    Form1 window{platform, state};
};

TEST_F(main_window_test, shows_the_uplink_first_with_design_texts)
{
    EXPECT_EQ(window.Caption(), "KELDRIN --- 3GPP TORVEX Ver.1.9");
    // Link_Selection_Option is a control array with one option per link, downlink first.
    ASSERT_EQ(window.Link_Selection_Option.size(), 2);
    EXPECT_EQ(window.Link_Selection_Option[0]->Caption(), "Downlink(Forward)");
    EXPECT_EQ(window.Link_Selection_Option[1]->Caption(), "Uplink(Reverse)");
    EXPECT_FALSE(window.Link_Selection_Option[0]->Value());
    EXPECT_TRUE(window.Link_Selection_Option[1]->Value());
    EXPECT_EQ(window.Frame[16]->Caption(), "Link");
    // The options are children of the "Link" frame, Frame[16].
    EXPECT_EQ(window.Link_Selection_Option[0]->parentWidget(), window.Frame[16]);

    EXPECT_TRUE(window.Uplink_Tab->Visible());
    EXPECT_FALSE(window.Downlink_Tab->Visible());
    // Both link tabs take the same place. Only the selected link's tab is visible.
    EXPECT_EQ(window.Downlink_Tab->geometry(), window.Uplink_Tab->geometry());
    EXPECT_EQ(window.Downlink_Tab->Tab(), 0);
    EXPECT_EQ(window.Uplink_Tab->Tab(), 0);

    EXPECT_EQ(window.Frame1->Caption(), "Tester Mode");
    ASSERT_EQ(window.TesterMode->ListCount(), 2);
    EXPECT_EQ(window.TesterMode->List(0), "OFF");
    EXPECT_EQ(window.TesterMode->List(1), "ON");
    EXPECT_EQ(window.TesterMode->parentWidget(), window.Frame1);

    EXPECT_EQ(window.Info_Label[0]->Caption(), "Sampling Rate");
    EXPECT_EQ(window.Info_Label[1]->Caption(), "Data Size");
    EXPECT_EQ(window.Sample_Freq_Label->Caption(), "XXX MHz");
    EXPECT_EQ(window.DataSize_Label->Caption(), "XXXXXX Points");
    // The sample labels sit below the pages.
    EXPECT_GE(window.Sample_Freq_Label->y(), window.Uplink_Tab->geometry().bottom());
}

TEST_F(main_window_test, command_buttons_carry_their_names_and_captions)
{
    const std::vector<std::pair<const char*, const char*>> buttons = {
        {"Make_AWG_Command", "Make AWG File"},
        {"Make_Floating_Command", "Make Floating File"},
        {"Load_Settings_Command", "Load Settings"},
        {"Save_Settings_Command", "Save Settings"},
        {"Default_Setting_Command", "Default Settings"},
        {"Exit", "Exit"},
        {"SetTestModel", "Set Test Model"},
    };
    for (const auto& [name, caption] : buttons) {
        SCOPED_TRACE(name);
        // find_control looks a control up by its name under the window.
        auto* button = test::find_control<ui::command_button>(window, name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Caption(), caption);
    }
    for (int link = 0; link < link_count; ++link) {
        // The index form picks one element of a named control array, one per link here.
        auto* adjust = test::find_control<ui::command_button>(window, "Adjust_Total_Power", link);
        ASSERT_NE(adjust, nullptr);
        EXPECT_EQ(adjust->Caption(), "Adjust Total Power");
    }
}

TEST_F(main_window_test, each_link_has_three_pages_with_their_captioned_frames)
{
    struct link_row {
        ui::tab_control* tabs;
        std::vector<std::string> captions;
    };
    const link_row links[link_count] = {
        {window.Downlink_Tab, {"General Settings for Downlink", "Downlink Settings", "Common System Settings"}},
        {window.Uplink_Tab, {"General Settings for Uplink", "Uplink Settings", "Common System Settings"}},
    };
    // Frames of each page, by page, for both links.
    const std::vector<std::vector<std::pair<const char*, const char*>>> frames = {
        {{"Setup_Frame", "Setup"},
         {"TX_Filter_Frame", "TX Filter"},
         {"Frequency_Offset_Frame", "Frequency Offset"},
         {"Marker_Setup_Frame", "Marker Setup (AWG file)"}},
        {{"Channel_Parameters_Frame", "Channel Parameters"},
         {"Channel_Status_Frame", "Channel Status and Multiple No."},
         {"Scrambling_Code_Frame", "Scrambling Code No."}},
        {{"Network_Setting_Frame", "Q4920 Network Setting"}, {"Output_Save_Mode_Frame", "Output Save Mode"}},
    };
    for (int link = 0; link < link_count; ++link) {
        SCOPED_TRACE(link);
        ui::tab_control* tabs = links[link].tabs;
        ASSERT_EQ(tabs->count(), page_count);
        for (int tab = 0; tab < page_count; ++tab) {
            EXPECT_EQ(tabs->TabCaption(tab), links[link].captions[static_cast<std::size_t>(tab)]);
            // Frames are searched for inside their own page, so a frame on the wrong page fails
            // its lookup.
            QWidget* page = tabs->widget(tab);
            for (const auto& [name, caption] : frames[static_cast<std::size_t>(tab)]) {
                SCOPED_TRACE(name);
                auto* frame = test::find_control<ui::frame>(*page, name, link);
                ASSERT_NE(frame, nullptr);
                EXPECT_EQ(frame->Caption(), caption);
            }
        }
        // On each link, page 1 (the second page) holds the Adjust_Total_Power button.
        auto* adjust = test::find_control<ui::command_button>(*tabs->widget(1), "Adjust_Total_Power", link);
        EXPECT_NE(adjust, nullptr);
    }

    // The test-model frame and the scrolled channel-table panel are on the downlink's second page only.
    QWidget* dl_page = window.Downlink_Tab->widget(1);
    QWidget* ul_page = window.Uplink_Tab->widget(1);
    EXPECT_EQ(window.Frame4->Caption(), "Test Model");
    EXPECT_TRUE(dl_page->isAncestorOf(window.Frame4));
    EXPECT_TRUE(window.Frame4->isAncestorOf(window.TestModel));
    EXPECT_TRUE(window.Frame4->isAncestorOf(window.SetTestModel));
    // findChild searches recursively by object name, so a null result means no Frame4 anywhere on
    // the uplink page.
    EXPECT_EQ(ul_page->findChild<QWidget*>("Frame4"), nullptr);
    EXPECT_TRUE(dl_page->isAncestorOf(window.Picture1[1]));
    // The inner panel Picture1[1] lives inside the outer Picture1[0], which clips it as the table
    // scrolls.
    EXPECT_TRUE(window.Picture1[0]->isAncestorOf(window.Picture1[1]));
    EXPECT_TRUE(dl_page->isAncestorOf(window.VScroll1));
    // The panel is 360 units per line times 153 lines, the same figures the scroll-range test
    // uses.
    EXPECT_EQ(window.Picture1[1]->Height(), 360 * 153);

    ASSERT_EQ(window.TestModel->ListCount(), 11);
    EXPECT_EQ(window.TestModel->List(0), "TestModel1 DPCH 16codes");
    EXPECT_EQ(window.TestModel->List(10), "TestModel5 DPCH 30codes");
    // Before start-up no preset is selected. The -1 here confirms that selecting the first preset
    // is start-up's job.
    EXPECT_EQ(window.TestModel->ListIndex(), -1);  // start-up selects the first preset
}

TEST_F(main_window_test, exit_closes_the_window_once_the_exit_dialog_says_quit)
{
    int unloaded = 0;
    QObject::connect(&window, &ui::form::Unloaded, [&] { ++unloaded; });
    window.show();
    // The callback runs when the exit dialog opens modally. It presses Exit_Program[1], "Quit
    // without Saving".
    platform.answer_modal([](QWidget& dialog) { static_cast<Form3&>(dialog).Exit_Program[1]->click(); });
    window.Exit->click();
    // Exactly one modal window is shown, and the Unloaded signal fires once.
    EXPECT_EQ(platform.shown_of(ui::scripted_platform::kind::modal_window).size(), 1u);
    EXPECT_EQ(unloaded, 1);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(main_window_test, papr_window_holds_three_rows_and_an_ok_button)
{
    Form2& papr = window.form2();
    // form2() returns the same window on every call.
    EXPECT_EQ(&papr, &window.form2());  // created once
    EXPECT_EQ(papr.Caption(), "PAPR");
    EXPECT_EQ(papr.PAPR_Heading_Label->Caption(), "PAPR");
    const char* rows[3] = {"IF", "I", "Q"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto k = static_cast<std::size_t>(i);
        EXPECT_EQ(papr.PAPR_Row_Label[k]->Caption(), rows[i]);
        EXPECT_EQ(papr.PAPR_Colon_Label[k]->Caption(), ":");
        // The "PAPR" control array at index i must be the very box held in PAPR[k].
        EXPECT_EQ(test::find_control<ui::text_box>(papr, "PAPR", i), papr.PAPR[k]);
        // Top to bottom, each row's label, colon and box on one line.
        EXPECT_EQ(papr.PAPR_Row_Label[k]->y(), papr.PAPR[k]->y());
        if (i > 0) {
            EXPECT_GT(papr.PAPR[k]->y(), papr.PAPR[k - 1]->y());
        }
    }
    EXPECT_EQ(papr.PAPR_Command->Caption(), "OK");
    // The OK button sits below the last row.
    EXPECT_GT(papr.PAPR_Command->y(), papr.PAPR[2]->y());
}

TEST_F(main_window_test, exit_dialog_holds_its_three_choices)
{
    Form3& exit_dialog = window.form3();
    EXPECT_EQ(exit_dialog.Caption(), "Exit");
    const char* captions[3] = {"Save and Quit", "Quit without Saving", "Cancel"};
    for (int i = 0; i < 3; ++i) {
        auto* button = test::find_control<ui::command_button>(exit_dialog, "Exit_Program", i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Caption(), captions[i]);
    }
    // findChildren searches recursively, so the dialog holds these three buttons and no other.
    EXPECT_EQ(exit_dialog.findChildren<ui::command_button*>().size(), 3);
}

TEST_F(main_window_test, password_dialog_masks_its_box_and_answers_enter_and_esc)
{
    frmLogin& login = window.login();
    EXPECT_EQ(login.Caption(), "PASSWORD");
    EXPECT_EQ(login.cmdOK->Caption(), "OK");
    EXPECT_EQ(login.cmdCancel->Caption(), "Cancel");
    std::vector<std::string> pressed;
    QObject::connect(login.cmdOK, &ui::command_button::Click, [&] { pressed.push_back("OK"); });
    QObject::connect(login.cmdCancel, &ui::command_button::Click, [&] { pressed.push_back("Cancel"); });

    // Key events reach the box only when the dialog is shown and active.
    ASSERT_TRUE(test::show_and_activate(login));
    login.txtPassword->setFocus();
    QTest::keyClicks(login.txtPassword, "123456");
    EXPECT_EQ(login.txtPassword->Text(), "123456");
    // The box keeps the typed digits as its text but displays one asterisk per character.
    EXPECT_EQ(login.txtPassword->displayText(), QStringLiteral("******"));
    QTest::keyClick(login.txtPassword, Qt::Key_Return);
    QTest::keyClick(login.txtPassword, Qt::Key_Escape);
    // Return presses OK and Escape presses Cancel, in that order, each exactly once.
    EXPECT_EQ(pressed, (std::vector<std::string>{"OK", "Cancel"}));
}

}  // namespace
}  // namespace app

TORVEX_GUI_TEST_MAIN()
