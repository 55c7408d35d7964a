// The general settings of each link: signal length, transmit filter, oversampling, I/Q inversion and frequency
// offset, the page display of a link's stored settings and the sample labels.
#include <algorithm>
#include <array>
#include <utility>

#include "forms/form1.h"
#include "handlers/link_records.h"
#include "logic/general_settings.h"
#include "logic/markers.h"
#include "logic/number_entry.h"

namespace app {

namespace {

constexpr int enter_key = 13;

}  // namespace

void Form1::Init_General_Controls()
{
    // First list choices, list by list, downlink page first; each handler stores the default again.
    const std::pair<std::array<ui::list_box*, link_count>*, int> first_choices[] = {
        {&Signal_Length_Combo, 0}, {&Filter_Type_Combo, 1}, {&IQ_Inverse_Combo, 0},
        {&Marker1_Combo, 0},       {&Marker2_Combo, 0},
    };
    for (const auto& [lists, position] : first_choices) {
        for (ui::list_box* list : *lists) list->set_ListIndex(position);
    }
    for (int link = 0; link < link_count; ++link) {
        Oversample_UpDown[link]->set_Max(state.max_over_sample);
        // Marker 2 gets its limits here too, so that the link not shown first has them before it is shown.
        const int32_t samples = std::max<int32_t>(data_num_of(state.settings_rec, link), 0);
        for (ui::spin_button* spin : {Marker1_Start_UpDown[link], Marker1_High_UpDown[link], Marker2_Start_UpDown[link],
                                      Marker2_High_UpDown[link]}) {
            spin->set_Max(samples);
        }
    }
}

void Form1::Display_General_Settings(int link)
{
    const link_general_rec& g = general_of(state.settings_rec, link);
    // A code outside its list (only a settings file holds one) selects no entry; the stored code is kept.
    Filter_Type_Combo[link]->set_ListIndex(list_position_of(g.filter_type, Filter_Type_Combo[link]->ListCount()));
    Filter_Length_Text[link]->set_Text(format_whole(g.filter_len));
    IQ_Inverse_Combo[link]->set_ListIndex(list_position_of(g.iq_inverse, IQ_Inverse_Combo[link]->ListCount()));

    ui::option_group& options = link == 0 ? DL_Freq_Ofs_Option : UL_Freq_Ofs_Option;
    const int option = list_position_of(g.freq_offset_type, options.size());
    if (option >= 0) {
        options[option]->set_Value(true);
    } else {
        // No option stands for the stored type: none is shown selected and no frequency box can be edited.
        for (int i = 0; i < options.size(); ++i) options[i]->set_Value(false);
        for (QWidget* w : std::initializer_list<QWidget*>{Frequency_Error_Text[link], Frequency_Error_UpDown[link],
                                                          IF_Conversion_Text[link], IF_Conversion_UpDown[link]}) {
            w->setEnabled(false);
        }
    }
    Frequency_Error_Text[link]->set_Text(format_level(g.freq_error));
    IF_Conversion_Text[link]->set_Text(format_level(g.if_conversion));

    Marker1_Combo[link]->set_ListIndex(list_position_of(g.marker1_sw, marker_mode_count));
    set_marker_controls_enabled(link, 1);
    Marker1_Start_Text[link]->set_Text(format_whole(g.marker1_st));
    Marker1_High_Text[link]->set_Text(format_whole(g.marker1_hi));
    Marker2_Combo[link]->set_ListIndex(list_position_of(g.marker2_sw, marker_mode_count));
    set_marker_controls_enabled(link, 2);
    Marker2_Start_Text[link]->set_Text(format_whole(g.marker2_st));
    Marker2_High_Text[link]->set_Text(format_whole(g.marker2_hi));

    // The signal-length handler derives the sample count and re-clamps the markers; it runs here even when the
    // list already showed the stored length, since the record has been replaced as a whole.
    const int shown = Signal_Length_Combo[link]->ListIndex();
    const int position = list_position_of(g.signal_length, Signal_Length_Combo[link]->ListCount());
    Signal_Length_Combo[link]->set_ListIndex(position);
    if (position < 0) {
        refresh_sample_info(link);
    } else if (position == shown) {
        Signal_Length_Combo_Click(link);
    }
    Over_Sample_Text[link]->set_Text(format_whole(g.over_sample));
}

void Form1::Display_Sample_Info()
{
    refresh_sample_info(state.current_link == settings::link_uplink ? 1 : 0);
}

void Form1::refresh_sample_info(int link)
{
    const int32_t samples = data_num_of(state.settings_rec, link);
    const double rate = sample_rate_of_link(state.settings_rec, link);
    for (ui::spin_button* spin : {Marker1_Start_UpDown[link], Marker1_High_UpDown[link], Marker2_Start_UpDown[link],
                                  Marker2_High_UpDown[link]}) {
        spin->set_Max(std::max<int32_t>(samples, 0));
    }
    Marker1_Start_Text_LostFocus(link);
    Marker2_Start_Text_LostFocus(link);
    Marker1_High_Text_LostFocus(link);
    Marker2_High_Text_LostFocus(link);
    // The labels below the pages belong to the link being edited.
    if (link != (state.current_link == settings::link_uplink ? 1 : 0)) return;
    Sample_Freq_Label->set_Caption(sample_rate_text(rate));
    DataSize_Label->set_Caption(sample_count_text(samples));
}

void Form1::Set_Freq_Offset_Type(int mode, int link)
{
    if (mode < 0 || mode > 2) return;
    const bool error_on = mode == 1;
    const bool if_on = mode == 2;
    Frequency_Error_Text[link]->set_Enabled(error_on);
    Frequency_Error_UpDown[link]->set_Enabled(error_on);
    IF_Conversion_Text[link]->set_Enabled(if_on);
    IF_Conversion_UpDown[link]->set_Enabled(if_on);
    general_of(state.settings_rec, link).freq_offset_type = static_cast<int16_t>(mode + 1);
}

void Form1::DL_Freq_Ofs_Option_Click(int index)
{
    Set_Freq_Offset_Type(index, 0);
}

void Form1::UL_Freq_Ofs_Option_Click(int index)
{
    Set_Freq_Offset_Type(index, 1);
}

void Form1::Filter_Type_Combo_Click(int link)
{
    if (const auto code = code_of_list_position(Filter_Type_Combo[link]->ListIndex())) {
        general_of(state.settings_rec, link).filter_type = *code;
    }
}

void Form1::IQ_Inverse_Combo_Click(int link)
{
    if (const auto code = code_of_list_position(IQ_Inverse_Combo[link]->ListIndex())) {
        general_of(state.settings_rec, link).iq_inverse = *code;
    }
}

void Form1::Signal_Length_Combo_Click(int link)
{
    const auto code = code_of_list_position(Signal_Length_Combo[link]->ListIndex());
    if (!code) return;
    link_general_rec& g = general_of(state.settings_rec, link);
    g.signal_length = *code;
    if (const auto samples = sample_count_of(g.over_sample, g.signal_length, state.max_over_sample)) {
        data_num_of(state.settings_rec, link) = *samples;
    }
    refresh_sample_info(link);
}

void Form1::Filter_Length_Text_LostFocus(int link)
{
    link_general_rec& g = general_of(state.settings_rec, link);
    g.filter_len = static_cast<int16_t>(
        commit_whole(Filter_Length_Text[link]->Text(), g.filter_len, filter_len_min, filter_len_max));
    Filter_Length_Text[link]->set_Text(format_whole(g.filter_len));
}

void Form1::Filter_Length_Text_KeyPress(int link, int key)
{
    if (key == enter_key) Filter_Length_Text_LostFocus(link);
}

void Form1::Filter_Length_UpDown_Change(int link)
{
    Filter_Length_Text_LostFocus(link);
}

void Form1::Over_Sample_Text_LostFocus(int link)
{
    link_general_rec& g = general_of(state.settings_rec, link);
    g.over_sample = static_cast<int16_t>(
        commit_whole(Over_Sample_Text[link]->Text(), g.over_sample, over_sample_min, state.max_over_sample));
    Over_Sample_Text[link]->set_Text(format_whole(g.over_sample));
    sample_rate_of_link(state.settings_rec, link) = sample_rate_of(g.over_sample);
    if (const auto samples = sample_count_of(g.over_sample, g.signal_length, state.max_over_sample)) {
        data_num_of(state.settings_rec, link) = *samples;
    }
    refresh_sample_info(link);
}

void Form1::Over_Sample_Text_KeyPress(int link, int key)
{
    if (key == enter_key) Over_Sample_Text_LostFocus(link);
}

void Form1::Oversample_UpDown_Change(int link)
{
    Over_Sample_Text_LostFocus(link);
}

void Form1::commit_frequency_box(ui::text_box* box, double& field)
{
    field = commit_decimal(box->Text(), field, frequency_min_mhz, frequency_max_mhz);
    box->set_Text(format_level(field));
}

// Enter commits the box and moves the spin to the whole megahertz of the stored value; the spin's change
// handler then writes back the same value.
void Form1::enter_frequency_box(ui::text_box* box, ui::spin_button* spin, double& field)
{
    commit_frequency_box(box, field);
    spin->set_Value(whole_part(field));
}

// A spin step keeps the stored fraction: 10.25 with the spin going to 11 gives 11.25.
void Form1::step_frequency_box(ui::text_box* box, ui::spin_button* spin, double& field)
{
    box->set_Text(spin_level_text(spin->Value(), field));
    commit_frequency_box(box, field);
}

void Form1::Frequency_Error_Text_LostFocus(int link)
{
    commit_frequency_box(Frequency_Error_Text[link], general_of(state.settings_rec, link).freq_error);
}

void Form1::Frequency_Error_Text_KeyPress(int link, int key)
{
    if (key != enter_key) return;
    enter_frequency_box(Frequency_Error_Text[link], Frequency_Error_UpDown[link],
                        general_of(state.settings_rec, link).freq_error);
}

void Form1::Frequency_Error_UpDown_Change(int link)
{
    step_frequency_box(Frequency_Error_Text[link], Frequency_Error_UpDown[link],
                       general_of(state.settings_rec, link).freq_error);
}

void Form1::IF_Conversion_Text_LostFocus(int link)
{
    commit_frequency_box(IF_Conversion_Text[link], general_of(state.settings_rec, link).if_conversion);
}

void Form1::IF_Conversion_Text_KeyPress(int link, int key)
{
    if (key != enter_key) return;
    enter_frequency_box(IF_Conversion_Text[link], IF_Conversion_UpDown[link],
                        general_of(state.settings_rec, link).if_conversion);
}

void Form1::IF_Conversion_UpDown_Change(int link)
{
    step_frequency_box(IF_Conversion_Text[link], IF_Conversion_UpDown[link],
                       general_of(state.settings_rec, link).if_conversion);
}

}  // namespace app
