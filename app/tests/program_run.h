// Shared by the start-up, exit and settings-command tests: a program folder of its own (a temporary folder with
// both libraries linked in, where the default files go), one run of the program over it (state, scripted
// platform, main window, start-up), and the file library called directly, as a user's other tools would.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "file_contents.h"
#include "settings_defaults.h"
#include "forms/form1.h"
#include "forms/form3.h"
#include "gui_test_support.h"
#include "program_state.h"
#include "quimbel.h"
#include "ui/scripted_platform.h"
#include "ui/settings_message_box.h"

namespace app::test {

// The file library's settings entries, loaded by path from the folder of the test, where the build puts it.
struct settings_files {
    save_Config_fn save_Config = nullptr;
    load_Config_fn load_Config = nullptr;
    save_Common_Config_fn save_Common_Config = nullptr;
    load_Common_Config_fn load_Common_Config = nullptr;
};

inline const settings_files& file_library()
{
    static const settings_files loaded = [] {
        settings_files f;
        const std::string path = QCoreApplication::applicationDirPath().toStdString() + "/libQUIMBEL.so";
        void* library = dlopen(path.c_str(), RTLD_NOW);
        if (library == nullptr) return f;
        f.save_Config = reinterpret_cast<save_Config_fn>(dlsym(library, "save_Config"));
        f.load_Config = reinterpret_cast<load_Config_fn>(dlsym(library, "load_Config"));
        f.save_Common_Config = reinterpret_cast<save_Common_Config_fn>(dlsym(library, "save_Common_Config"));
        f.load_Common_Config = reinterpret_cast<load_Common_Config_fn>(dlsym(library, "load_Common_Config"));
        return f;
    }();
    return loaded;
}

// Both links at their defaults.
inline settings_rec default_settings()
{
    settings_rec rec{};
    settings::Set_DL_Default_Settings(rec);
    settings::Set_UL_Default_Settings(rec);
    return rec;
}

inline void write_file(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A folder that stands for the program's folder: both libraries are linked in, nothing else is there.
class program_folder {
public:
    program_folder()
    {
        const std::filesystem::path build = QCoreApplication::applicationDirPath().toStdString();
        for (const char* library : {"libomsilo.so", "libQUIMBEL.so"}) {
            std::filesystem::create_symlink(build / library, std::filesystem::path(path) / library);
        }
    }
    std::string file(const char* name) const { return path + "/" + name; }
    std::string ucf() const { return file("default.ucf"); }
    std::string dcf() const { return file("default.dcf"); }
    std::string cmn() const { return file("default.cmn"); }
    bool valid() const { return dir_.isValid(); }

private:
    QTemporaryDir dir_;

public:
    const std::string path = dir_.path().toStdString();
};

// One run of the program: its own state and platform, the main window built and started over the folder given.
// The process's current folder is a made-up one, so the test can tell where the dialogs' folder came from.
struct program_run {
    static constexpr const char* current_folder = "/work/current";

    explicit program_run(const program_folder& folder)
    {
        platform.program_folder_override = folder.path;
        platform.current_folder_override = current_folder;
        settings::set_message_box(&messages);
        window = std::make_unique<Form1>(platform, state);
        window->Form_Load();
        window->show();
    }
    ~program_run()
    {
        window.reset();
        settings::set_message_box(nullptr);
    }

    // Presses button with the mouse.
    static void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Clicks into box and types text over its content, as a user does; Enter is not pressed.
    static void type_over(ui::text_box* box, const std::string& text)
    {
        ASSERT_TRUE(box->isVisible() && box->isEnabled())
            << box->objectName().toStdString() << "(" << box->Index << ")";
        click(box);
        ASSERT_TRUE(box->hasFocus()) << box->objectName().toStdString() << "(" << box->Index << ")";
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromStdString(text));
    }
    static void type_and_enter(ui::text_box* box, const std::string& text)
    {
        type_over(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Chooses entry `position` of list with Home and the down arrow, as a user does on the focused list.
    static void choose_by_keys(ui::list_box* list, int position)
    {
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < position; ++i) QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->ListIndex(), position);
    }

    // Presses "Exit" and answers the exit dialog with its button `choice`.
    void exit_with(int choice)
    {
        platform.answer_modal([choice](QWidget& dialog) { click(static_cast<Form3&>(dialog).Exit_Program[choice]); });
        click(window->Exit);
    }

    // Shows page `tab` of a link's tab control by clicking its tab.
    static void click_tab(ui::tab_control* tabs, int tab)
    {
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
    }

    std::vector<ui::scripted_platform::shown_item> messages_shown() const
    {
        return platform.shown_of(ui::scripted_platform::kind::critical_message);
    }

    program_state state;
    ui::scripted_platform platform;
    ui::settings_message_box messages{platform};
    std::unique_ptr<Form1> window;
};

// The bytes save_Config writes for one link of rec; compares records field by field through the file format.
inline std::string link_file_bytes(const settings_rec& rec, int link, int16_t tab, const std::string& scratch)
{
    EXPECT_EQ(file_library().save_Config(scratch.c_str(), &rec, static_cast<int16_t>(link), tab), 0);
    return read_file(scratch);
}

}  // namespace app::test
