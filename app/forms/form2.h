// The PAPR window: the crest factors of the last "Make AWG File", one box per signal part, and an OK button.
#pragma once

#include <array>

#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/static_controls.h"
#include "ui/text_box.h"

namespace app {

class Form2 : public ui::dialog_form {
    Q_OBJECT

public:
    explicit Form2(QWidget* parent = nullptr);
    ~Form2() override;

    ui::label* PAPR_Heading_Label = nullptr;       // "PAPR"
    std::array<ui::label*, 3> PAPR_Row_Label{};    // "IF", "I", "Q"
    std::array<ui::label*, 3> PAPR_Colon_Label{};  // ":"
    std::array<ui::text_box*, 3> PAPR{};           // 0 the complex signal, 1 I, 2 Q
    ui::command_button* PAPR_Command = nullptr;    // "OK"
};

}  // namespace app
