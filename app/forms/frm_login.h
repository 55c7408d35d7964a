// The password dialog of tester mode: a masked box, OK (the default button) and Cancel (the cancel button).
#pragma once

#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/text_box.h"

namespace app {

class frmLogin : public ui::dialog_form {
    Q_OBJECT

public:
    explicit frmLogin(QWidget* parent = nullptr);
    ~frmLogin() override;

    ui::text_box* txtPassword = nullptr;
    ui::command_button* cmdOK = nullptr;
    ui::command_button* cmdCancel = nullptr;
};

}  // namespace app
