// The scrambling-code boxes of both links: every box shows the link's stored number in its own form, and a
// commit in any box (or a step of its spin) stores the number and rewrites the others.
#include "forms/form1.h"
#include "logic/number_entry.h"
#include "logic/scrambling_code.h"

namespace app {

namespace {

constexpr int enter_key = 13;

}  // namespace

void Form1::Init_Scrambling_Controls()
{
    DL_Scrambling_Code_HEX_Text->set_MaxLength(5);
    DL_Scrambling_Code_DEC16_Text[0]->set_MaxLength(5);
    DL_Scrambling_Code_DEC16_Text[1]->set_MaxLength(2);
    DL_Scrambling_Code_DEC_Text->set_MaxLength(6);
    SC_UL[0]->set_MaxLength(6);
    SC_UL[1]->set_MaxLength(8);
}

void Form1::Show_DL_Scrambling_Code(int32_t code)
{
    const dl_scrambling_forms forms = dl_scrambling_forms_of(code);
    DL_Scrambling_Code_DEC_Text->set_Text(forms.dec);
    DL_Scrambling_Code_HEX_Text->set_Text(forms.hex);
    DL_Scrambling_Code_DEC16_Text[0]->set_Text(forms.quotient);
    DL_Scrambling_Code_DEC16_Text[1]->set_Text(forms.offset);
}

void Form1::Show_UL_Scrambling_Code(int32_t code)
{
    const ul_scrambling_forms forms = ul_scrambling_forms_of(code);
    SC_UL[0]->set_Text(forms.hex);
    SC_UL[1]->set_Text(forms.dec);
}

// Every downlink commit ends here: the number is stored, every box shows it, and the hexadecimal spin moves to it
// so that its next step starts from the number shown (a step that got here changes nothing more).
void Form1::store_dl_scrambling_code(int32_t code)
{
    state.settings_rec.downlink.scrambling_no = code;
    Show_DL_Scrambling_Code(code);
    DL_Scrambling_Code_UpDown[0]->set_Value(code);
}

void Form1::store_ul_scrambling_code(int32_t code)
{
    state.settings_rec.uplink.scrambling_no = code;
    Show_UL_Scrambling_Code(code);
    UL_Scrambling_Code_UpDown[0]->set_Value(code);
}

void Form1::DL_Scrambling_Code_DEC_Text_LostFocus()
{
    store_dl_scrambling_code(commit_scrambling_decimal(DL_Scrambling_Code_DEC_Text->Text(),
                                                       state.settings_rec.downlink.scrambling_no, dl_scrambling_max));
}

void Form1::DL_Scrambling_Code_DEC_Text_KeyPress(int key)
{
    if (key == enter_key) DL_Scrambling_Code_DEC_Text_LostFocus();
}

void Form1::DL_Scrambling_Code_HEX_Text_LostFocus()
{
    store_dl_scrambling_code(commit_scrambling_hexadecimal(
        DL_Scrambling_Code_HEX_Text->Text(), state.settings_rec.downlink.scrambling_no, dl_scrambling_max));
}

void Form1::DL_Scrambling_Code_HEX_Text_KeyPress(int key)
{
    if (key == enter_key) DL_Scrambling_Code_HEX_Text_LostFocus();
}

void Form1::DL_Scrambling_Code_DEC16_Text_LostFocus(int index)
{
    store_dl_scrambling_code(commit_dl_quotient_offset(index, DL_Scrambling_Code_DEC16_Text[0]->Text(),
                                                       DL_Scrambling_Code_DEC16_Text[1]->Text(),
                                                       state.settings_rec.downlink.scrambling_no));
}

void Form1::DL_Scrambling_Code_DEC16_Text_KeyPress(int index, int key)
{
    if (key == enter_key) DL_Scrambling_Code_DEC16_Text_LostFocus(index);
}

void Form1::DL_Scrambling_Code_UpDown_Change(int index)
{
    switch (index) {
        case 0:
            DL_Scrambling_Code_HEX_Text->set_Text(format_hexadecimal(DL_Scrambling_Code_UpDown[0]->Value()));
            DL_Scrambling_Code_HEX_Text_LostFocus();
            break;
        case 1:
        case 2:
            DL_Scrambling_Code_DEC16_Text_LostFocus(index - 1);
            break;
        case 3:
            DL_Scrambling_Code_DEC_Text_LostFocus();
            break;
        default:
            break;
    }
}

void Form1::SC_UL_LostFocus(int index)
{
    const int32_t stored = state.settings_rec.uplink.scrambling_no;
    store_ul_scrambling_code(index == 1 ? commit_scrambling_decimal(SC_UL[1]->Text(), stored, ul_scrambling_max)
                                        : commit_scrambling_hexadecimal(SC_UL[0]->Text(), stored, ul_scrambling_max));
}

void Form1::SC_UL_KeyPress(int index, int key)
{
    if (key == enter_key) SC_UL_LostFocus(index);
}

void Form1::UL_Scrambling_Code_UpDown_Change(int index)
{
    if (index == 0) SC_UL[0]->set_Text(format_hexadecimal(UL_Scrambling_Code_UpDown[0]->Value()));
    SC_UL_LostFocus(index);
}

}  // namespace app
