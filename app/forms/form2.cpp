// The PAPR window's composition.
#include "forms/form2.h"

#include "forms/named.h"
#include "ui/twips.h"

namespace app {

// Builds the whole window here: the enlarged heading, then three lines of row label, colon and
// box, then OK. Nothing in this file fills the boxes.
Form2::Form2(QWidget* parent) : ui::dialog_form(parent)
{
    setObjectName(QStringLiteral("Form2"));
    set_Caption("PAPR");
    // The size is designed in twips (3360 x 2880) and converted to pixels, and it is fixed, so the
    // layout below does not stretch.
    setFixedSize(ui::twips_to_pixels(3360), ui::twips_to_pixels(2880));

    PAPR_Heading_Label = named(new ui::label("PAPR", this), "PAPR_Heading_Label");
    QFont heading = PAPR_Heading_Label->font();
    heading.setBold(true);
    // Scales the font the label already has by 1.4, so the heading stays in proportion to the
    // form's own font.
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    PAPR_Heading_Label->setFont(heading);
    PAPR_Heading_Label->setAlignment(Qt::AlignCenter);
    ui::place(PAPR_Heading_Label, 240, 120, 2880, 420);

    const char* rows[3] = {"IF", "I", "Q"};
    for (int i = 0; i < 3; ++i) {
        const int top = 720 + i * 480;
        // The index i is passed to the label, the colon and the box of one line, and it matches
        // their array slot. All three controls of an array share one object name.
        PAPR_Row_Label[static_cast<std::size_t>(i)] = named(new ui::label(rows[i], this, i), "PAPR_Row_Label");
        PAPR_Colon_Label[static_cast<std::size_t>(i)] = named(new ui::label(":", this, i), "PAPR_Colon_Label");
        PAPR[static_cast<std::size_t>(i)] = named(new ui::text_box(this, i), "PAPR");
        ui::place(PAPR_Row_Label[static_cast<std::size_t>(i)], 480, top, 600, 330);
        ui::place(PAPR_Colon_Label[static_cast<std::size_t>(i)], 1140, top, 180, 330);
        ui::place(PAPR[static_cast<std::size_t>(i)], 1380, top, 1500, 330);
    }

    PAPR_Command = named(new ui::command_button("OK", this), "PAPR_Command");
    ui::place(PAPR_Command, 1020, 2220, 1320, 450);
    set_default_button(PAPR_Command);
}

Form2::~Form2()
{
    // Teardown begins in the derived destructor, before the base destructor runs.
    begin_teardown();
}

}  // namespace app
