// Showing a stored channel power in its cell and spin.
#pragma once

#include <QSignalBlocker>

#include "logic/number_entry.h"
#include "ui/spin_button.h"
#include "ui/text_box.h"

namespace app {

// The cell shows the power in the "0.00" form; its spin, where the row has one, takes the whole dB, at its nearest
// bound when the power lies outside the editors' range (an adjusted or loaded power may). The spin's change is not
// raised: showing a power is not an edit, and the spin's commit would clamp such a power.
inline void show_power(ui::text_box* cell, ui::spin_button* spin, double power_db)
{
    cell->set_Text(format_level(power_db));
    if (spin == nullptr) return;
    const QSignalBlocker quiet(spin);
    spin->set_Value(whole_part(power_db));
}

}  // namespace app
