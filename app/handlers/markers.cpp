// The two markers of each link: modes, starts and widths clamped to the signal, and Auto Setup.
#include <array>

#include "forms/form1.h"
#include "handlers/link_records.h"
#include "logic/markers.h"
#include "logic/number_entry.h"

namespace app {

namespace {

// The key code on which the KeyPress handlers commit a box; any other key is left to the box.
constexpr int enter_key = 13;

}  // namespace

// The start and width boxes and spins of a marker can be edited exactly while its stored mode switches it on.
void Form1::set_marker_controls_enabled(int link, int marker)
{
    // The enabling follows the stored mode, not the combo box, so it matches the settings
    // whichever handler last stored the mode.
    const link_general_rec& g = general_of(state.settings_rec, link);
    // marker 1 selects marker1_sw and its controls; any other marker number selects marker 2.
    const bool on = marker_is_on(marker == 1 ? g.marker1_sw : g.marker2_sw);
    const std::array<QWidget*, 4> controls =
        marker == 1 ? std::array<QWidget*, 4>{Marker1_Start_Text[link], Marker1_High_Text[link],
                                              Marker1_Start_UpDown[link], Marker1_High_UpDown[link]}
                    : std::array<QWidget*, 4>{Marker2_Start_Text[link], Marker2_High_Text[link],
                                              Marker2_Start_UpDown[link], Marker2_High_UpDown[link]};
    for (QWidget* w : controls) w->setEnabled(on);
}

void Form1::Marker1_Combo_Click(int link)
{
    const int position = Marker1_Combo[link]->ListIndex();
    // ListIndex below zero means no entry is chosen; the stored mode is then left unchanged.
    if (position < 0) return;
    // The stored mode is the list position plus one, so the first entry stores 1.
    general_of(state.settings_rec, link).marker1_sw = static_cast<int16_t>(position + 1);
    set_marker_controls_enabled(link, 1);
}

void Form1::Marker2_Combo_Click(int link)
{
    const int position = Marker2_Combo[link]->ListIndex();
    if (position < 0) return;
    general_of(state.settings_rec, link).marker2_sw = static_cast<int16_t>(position + 1);
    set_marker_controls_enabled(link, 2);
}

void Form1::commit_marker_box(int link, ui::text_box* box, int32_t& field)
{
    // commit_marker_position gets the typed text, the previous value and the link's data_num.
    // Writing the committed value back replaces any rejected or limited text in the box.
    field = commit_marker_position(box->Text(), field, data_num_of(state.settings_rec, link));
    box->set_Text(format_whole(field));
}

void Form1::Marker1_Start_Text_LostFocus(int link)
{
    commit_marker_box(link, Marker1_Start_Text[link], general_of(state.settings_rec, link).marker1_st);
}

void Form1::Marker1_High_Text_LostFocus(int link)
{
    commit_marker_box(link, Marker1_High_Text[link], general_of(state.settings_rec, link).marker1_hi);
}

void Form1::Marker2_Start_Text_LostFocus(int link)
{
    commit_marker_box(link, Marker2_Start_Text[link], general_of(state.settings_rec, link).marker2_st);
}

void Form1::Marker2_High_Text_LostFocus(int link)
{
    commit_marker_box(link, Marker2_High_Text[link], general_of(state.settings_rec, link).marker2_hi);
}

void Form1::Marker1_Start_Text_KeyPress(int link, int key)
{
    // Enter commits through the same path as losing focus, so both ways store and redisplay alike.
    if (key == enter_key) Marker1_Start_Text_LostFocus(link);
}

void Form1::Marker1_High_Text_KeyPress(int link, int key)
{
    if (key == enter_key) Marker1_High_Text_LostFocus(link);
}

void Form1::Marker2_Start_Text_KeyPress(int link, int key)
{
    if (key == enter_key) Marker2_Start_Text_LostFocus(link);
}

void Form1::Marker2_High_Text_KeyPress(int link, int key)
{
    if (key == enter_key) Marker2_High_Text_LostFocus(link);
}

void Form1::Marker1_Start_UpDown_Change(int link)
{
    // A spin change commits the box text through the focus-loss handler, so spin and typed values
    // get the same limits against data_num.
    Marker1_Start_Text_LostFocus(link);
}

void Form1::Marker1_High_UpDown_Change(int link)
{
    Marker1_High_Text_LostFocus(link);
}

void Form1::Marker2_Start_UpDown_Change(int link)
{
    Marker2_Start_Text_LostFocus(link);
}

void Form1::Marker2_High_UpDown_Change(int link)
{
    Marker2_High_Text_LostFocus(link);
}

void Form1::SetSeqMakerAuto_Click(int link)
{
    link_general_rec& g = general_of(state.settings_rec, link);
    // auto_setup_markers sets all four marker fields from data_num. The boxes are rewritten
    // because the stored fields changed without them.
    auto_setup_markers(g, data_num_of(state.settings_rec, link));
    Marker1_Start_Text[link]->set_Text(format_whole(g.marker1_st));
    Marker1_High_Text[link]->set_Text(format_whole(g.marker1_hi));
    Marker2_Start_Text[link]->set_Text(format_whole(g.marker2_st));
    Marker2_High_Text[link]->set_Text(format_whole(g.marker2_hi));
}

}  // namespace app
