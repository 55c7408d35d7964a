// The frame "Scrambling Code No." on page 1 of each link: the downlink number in hexadecimal, as quotient and
// offset by 16 and in decimal; the uplink number in hexadecimal and decimal. Each box has a spin beside it.
#include "forms/form1.h"
#include "forms/named.h"
#include "logic/scrambling_code.h"
#include "ui/twips.h"

namespace app {

namespace {

constexpr int row_height = 330;

// A captioned box with its spin on one line of the frame; a bound spin keeps the box's text in step.
ui::text_box* code_box(QWidget* frame, const char* caption, int top, int box_index, const char* box_name,
                       ui::spin_button*& spin, int spin_index, const char* spin_name, int32_t max, bool bound)
{
    auto* label = new ui::label(caption, frame);
    ui::place(label, 240, top + 60, 1680, 240);
    auto* box = named(new ui::text_box(frame, box_index), box_name);
    ui::place(box, 1920, top, 1560, row_height);
    box->set_Text("0");
    spin = named(new ui::spin_button(frame, spin_index), spin_name);
    ui::place(spin, 3480, top, 255, row_height);
    spin->set_Max(max);
    spin->set_Min(0);
    if (bound) spin->set_buddy(box);
    return box;
}

}  // namespace

void Form1::build_scrambling_code_frame(int link)
{
    QWidget* frame = Scrambling_Code_Frame[link];
    if (link == settings::link_downlink) {
        const char* spin = "DL_Scrambling_Code_UpDown";
        DL_Scrambling_Code_HEX_Text = code_box(frame, "HEX", 360, -1, "DL_Scrambling_Code_HEX_Text",
                                               DL_Scrambling_Code_UpDown[0], 0, spin, dl_scrambling_max, false);
        DL_Scrambling_Code_DEC16_Text[0] = code_box(frame, "DEC( X 16 )", 840, 0, "DL_Scrambling_Code_DEC16_Text",
                                                    DL_Scrambling_Code_UpDown[1], 1, spin, dl_quotient_max, true);
        DL_Scrambling_Code_DEC16_Text[1] = code_box(frame, "OFFSET", 1320, 1, "DL_Scrambling_Code_DEC16_Text",
                                                    DL_Scrambling_Code_UpDown[2], 2, spin, dl_offset_max, true);
        DL_Scrambling_Code_DEC_Text = code_box(frame, "DEC( = HEX )", 1800, -1, "DL_Scrambling_Code_DEC_Text",
                                               DL_Scrambling_Code_UpDown[3], 3, spin, dl_scrambling_max, true);
        return;
    }
    const char* spin = "UL_Scrambling_Code_UpDown";
    SC_UL[0] = code_box(frame, "HEX", 360, 0, "SC_UL", UL_Scrambling_Code_UpDown[0], 0, spin, ul_scrambling_max, false);
    SC_UL[1] = code_box(frame, "DEC", 840, 1, "SC_UL", UL_Scrambling_Code_UpDown[1], 1, spin, ul_scrambling_max, true);
}

}  // namespace app
