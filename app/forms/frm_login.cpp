// The password dialog's composition.
#include "forms/frm_login.h"

#include "forms/named.h"
#include "ui/twips.h"

namespace app {

frmLogin::frmLogin(QWidget* parent) : ui::dialog_form(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    set_Caption("PASSWORD");
    // The 3840 x 1440 twip size fits the box line at 240 and the button line at 780.
    setFixedSize(ui::twips_to_pixels(3840), ui::twips_to_pixels(1440));
    txtPassword = named(new ui::text_box(this), "txtPassword");
    // Masked, so typed characters are not shown in clear.
    txtPassword->set_masked();
    ui::place(txtPassword, 240, 240, 3360, 330);
    cmdOK = named(new ui::command_button("OK", this), "cmdOK");
    cmdCancel = named(new ui::command_button("Cancel", this), "cmdCancel");
    ui::place(cmdOK, 240, 780, 1560, 420);
    ui::place(cmdCancel, 2040, 780, 1560, 420);
    // The default and cancel roles are set only after both buttons exist and are placed.
    set_default_button(cmdOK);
    set_cancel_button(cmdCancel);
}

frmLogin::~frmLogin()
{
    begin_teardown();
}

}  // namespace app
