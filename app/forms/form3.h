// The exit dialog: three buttons, "Save and Quit", "Quit without Saving" and "Cancel".
#pragma once

#include <array>

#include "ui/command_button.h"
#include "ui/form.h"

namespace app {

class Form3 : public ui::dialog_form {
    Q_OBJECT

public:
    explicit Form3(QWidget* parent = nullptr);
    ~Form3() override;

    std::array<ui::command_button*, 3> Exit_Program{};  // 0 save and quit, 1 quit without saving, 2 cancel
};

}  // namespace app
