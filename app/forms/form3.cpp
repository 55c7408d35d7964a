// The exit dialog's composition.
#include "forms/form3.h"

#include "forms/named.h"
#include "ui/twips.h"

namespace app {

// The index i given to each button is also its Exit_Program slot: 0 save and quit, 1 quit without
// saving, 2 cancel.
Form3::Form3(QWidget* parent) : ui::dialog_form(parent)
{
    setObjectName(QStringLiteral("Form3"));
    set_Caption("Exit");
    setFixedSize(ui::twips_to_pixels(6840), ui::twips_to_pixels(1200));
    const char* captions[3] = {"Save and Quit", "Quit without Saving", "Cancel"};
    for (int i = 0; i < 3; ++i) {
        Exit_Program[static_cast<std::size_t>(i)] = named(new ui::command_button(captions[i], this, i), "Exit_Program");
        // Left edges step by 2160 twips for 2040-wide buttons, which leaves 120-twip gaps: 240,
        // 2400, 4560.
        ui::place(Exit_Program[static_cast<std::size_t>(i)], 240 + i * 2160, 360, 2040, 495);
    }
}

Form3::~Form3()
{
    begin_teardown();
}

}  // namespace app
