// The main window's composition: what lies outside the tab pages, the two tab controls, and the window's state
// before start-up changes it (the uplink shown).
#include "forms/form1.h"

#include "forms/form2.h"
#include "forms/form3.h"
#include "forms/frm_login.h"
#include "forms/named.h"
#include "ui/twips.h"

namespace app {

// The platform and state are held by reference, so both must outlive the window; MultiDialog gets
// the same platform.
Form1::Form1(ui::platform& p, program_state& s, QWidget* parent)
    : ui::form(parent), platform(p), state(s), MultiDialog(p)
{
    setObjectName(QStringLiteral("Form1"));
    set_Caption("KELDRIN --- 3GPP TORVEX Ver.1.9");
    // The design size is given in twips and converted to pixels.
    resize(ui::twips_to_pixels(16440), ui::twips_to_pixels(10800));

    // Runs first so that Link_Selection_Option already has both elements when the design state
    // below checks element 1.
    build_outside_pages();

    // Both tab controls take the same place, and only one of them is visible at a time.
    Downlink_Tab = named(new ui::tab_control(this), "Downlink_Tab");
    Uplink_Tab = named(new ui::tab_control(this), "Uplink_Tab");
    const char* link_words[link_count] = {"Downlink", "Uplink"};
    for (int link = 0; link < link_count; ++link) {
        ui::tab_control* tabs = link == 0 ? Downlink_Tab : Uplink_Tab;
        ui::place(tabs, 2640, 120, 13680, 10080);
        // Every page exists before the page builders run, because they fill page[link][tab]. The
        // pages are added after building, in tab order 0, 1, 2.
        for (int tab = 0; tab < page_count; ++tab) {
            page[link][tab] = new ui::picture_box();
            page[link][tab]->setObjectName(QStringLiteral("%1_Page_%2").arg(link_words[link]).arg(tab));
        }
        build_general_page(link);
        build_link_settings_page(link);
        build_system_settings_page(link);
        tabs->add_page(page[link][0], std::string("General Settings for ") + link_words[link]);
        tabs->add_page(page[link][1], std::string(link_words[link]) + " Settings");
        tabs->add_page(page[link][2], "Common System Settings");
    }

    // Design state: the uplink is shown first.
    Link_Selection_Option[1]->setChecked(true);
    // The uplink is checked and shown; the downlink tabs appear only after the option changes.
    Downlink_Tab->set_Visible(false);
    Uplink_Tab->set_Visible(true);

    // Connected last, so the design-state changes above reach no handler.
    connect_handlers();
}

Form1::~Form1()
{
    // Runs in the destructor body, before any member or base class is destroyed.
    begin_teardown();
}

void Form1::build_outside_pages()
{
    // Only element 16 of Frame is built here.
    Frame[16] = named(new ui::frame("Link", this, 16), "Frame");
    ui::place(Frame[16], 120, 120, 2400, 1095);
    // The options are added in order, so element 0 is the downlink option and element 1 the
    // uplink.
    ui::place(named(Link_Selection_Option.add("Downlink(Forward)", Frame[16]), "Link_Selection_Option"), 240, 300, 2040,
              300);
    ui::place(named(Link_Selection_Option.add("Uplink(Reverse)", Frame[16]), "Link_Selection_Option"), 240, 660, 2040,
              300);

    Make_AWG_Command = named(new ui::command_button("Make AWG File", this), "Make_AWG_Command");
    Make_Floating_Command = named(new ui::command_button("Make Floating File", this), "Make_Floating_Command");
    Load_Settings_Command = named(new ui::command_button("Load Settings", this), "Load_Settings_Command");
    Save_Settings_Command = named(new ui::command_button("Save Settings", this), "Save_Settings_Command");
    Default_Setting_Command = named(new ui::command_button("Default Settings", this), "Default_Setting_Command");
    ui::place(Make_AWG_Command, 120, 1440, 2400, 495);
    ui::place(Make_Floating_Command, 120, 2040, 2400, 495);
    ui::place(Load_Settings_Command, 120, 2880, 2400, 495);
    ui::place(Save_Settings_Command, 120, 3480, 2400, 495);
    ui::place(Default_Setting_Command, 120, 4080, 2400, 495);

    Frame1 = named(new ui::frame("Tester Mode", this), "Frame1");
    ui::place(Frame1, 120, 4920, 2400, 855);
    TesterMode = named(new ui::list_box(Frame1), "TesterMode");
    // List positions: 0 is OFF, 1 is ON.
    TesterMode->AddItem("OFF");
    TesterMode->AddItem("ON");
    ui::place(TesterMode, 240, 360, 1920, 330);

    Exit = named(new ui::command_button("Exit", this), "Exit");
    ui::place(Exit, 120, 9720, 2400, 495);

    Info_Label[0] = named(new ui::label("Sampling Rate", this, 0), "Info_Label");
    Info_Label[1] = named(new ui::label("Data Size", this, 1), "Info_Label");
    Sample_Freq_Label = named(new ui::label("XXX MHz", this), "Sample_Freq_Label");
    DataSize_Label = named(new ui::label("XXXXXX Points", this), "DataSize_Label");
    ui::place(Info_Label[0], 2760, 10320, 1440, 300);
    ui::place(Sample_Freq_Label, 4320, 10320, 1800, 300);
    ui::place(Info_Label[1], 6480, 10320, 1200, 300);
    ui::place(DataSize_Label, 7800, 10320, 2400, 300);
}

Form2& Form1::form2()
{
    // Created on first use with this window as parent. The QPointer turns null if the Form2 is
    // deleted, and the next call then builds and connects a new one.
    if (form2_ == nullptr) {
        form2_ = new Form2(this);
        connect_papr_window(*form2_);
    }
    return *form2_;
}

Form3& Form1::form3()
{
    // Created lazily in the same way, with no handlers connected here.
    if (form3_ == nullptr) form3_ = new Form3(this);
    return *form3_;
}

frmLogin& Form1::login()
{
    // Created and connected on first use, as form2 is.
    if (login_ == nullptr) {
        login_ = new frmLogin(this);
        connect_login_dialog(*login_);
    }
    return *login_;
}

}  // namespace app
