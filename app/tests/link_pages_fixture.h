// Shared by the window tests of the general-settings page, the scrambling-code frames and "Adjust Total Power":
// a started main window with one link's page shown, and the ways a user types, picks and steps in it.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "forms/form1.h"
#include "gui_test_support.h"
#include "program_state.h"
#include "ui/scripted_platform.h"
#include "ui/settings_message_box.h"

namespace app::test {

class link_pages_fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The program's folder is a temporary one holding only the libraries: no default settings file is read
        // from, or written into, the build folder.
        const std::filesystem::path build = QCoreApplication::applicationDirPath().toStdString();
        for (const char* library : {"libomsilo.so", "libQUIMBEL.so"}) {
            std::filesystem::create_symlink(build / library, std::filesystem::path(folder_) / library);
        }
        platform_.program_folder_override = folder_;
        platform_.current_folder_override = folder_;
        settings::set_message_box(&messages_);
        form_ = std::make_unique<Form1>(platform_, state_);
        form_->Form_Load();
        // Until the start-up runs the control set-up and the first sample display itself.
        form_->Init_Settings_And_Controls();
        form_->Display_Sample_Info();
        ASSERT_TRUE(show_and_activate(*form_));
    }

    void TearDown() override
    {
        form_.reset();
        settings::set_message_box(nullptr);
    }

    // Shows page tab of link as the user does: the link option, then the page's tab.
    void show_page(int link, int tab)
    {
        // A window shown meanwhile (the PAPR window) gives the activation back to the main window first.
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        click_option(form_->Link_Selection_Option[link]);
        if (state_.current_link != link) {
            // The link choice is not wired yet: swap the tab controls as it does.
            state_.current_link = static_cast<int16_t>(link);
            form_->Downlink_Tab->set_Visible(link == 0);
            form_->Uplink_Tab->set_Visible(link == 1);
            form_->Display_Sample_Info();
        }
        (link == 0 ? form_->Downlink_Tab : form_->Uplink_Tab)->set_Tab(tab);
        QCoreApplication::processEvents();
    }

    // Replaces the box's text by typing, as a user does after selecting all of it.
    static void type_into(ui::text_box* box, const std::string& text)
    {
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 2000)) << "the window is not active";
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, QString::fromStdString(text));
    }

    // Types text and leaves the box by moving the focus to a button.
    void type_and_leave(ui::text_box* box, const std::string& text)
    {
        type_into(box, text);
        form_->Make_AWG_Command->setFocus();
    }

    static void type_and_enter(ui::text_box* box, const std::string& text)
    {
        type_into(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Picks a list entry in the open list with the keyboard, as a user does.
    static void pick(ui::list_box* list, int position)
    {
        list->setFocus();
        list->showPopup();
        QAbstractItemView* view = list->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 2000));
        view->setCurrentIndex(list->model()->index(position, 0));
        QTest::keyClick(view, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }, 2000));
        // The window takes the activation back from the closed list (the offscreen platform does not hand it
        // back by itself), with the focus on the list as after a pick.
        list->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(list->window()));
        list->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }, 2000));
    }

    // Clicks an option on its round indicator, as a user does.
    static void click_option(ui::option_button* option)
    {
        QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(6, option->height() / 2));
    }

    static void step_up(ui::spin_button* spin) { QTest::mouseClick(spin->up_arrow(), Qt::LeftButton); }
    static void step_down(ui::spin_button* spin) { QTest::mouseClick(spin->down_arrow(), Qt::LeftButton); }

    QTemporaryDir dir_;
    std::string folder_ = dir_.path().toStdString();
    program_state state_;
    ui::scripted_platform platform_;
    ui::settings_message_box messages_{platform_};
    std::unique_ptr<Form1> form_;
};

}  // namespace app::test
