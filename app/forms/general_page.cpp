// Page 0 of each link's tab control, "General Settings for ...": setup, filter, frequency offset and markers.
#include "forms/form1.h"
#include "forms/named.h"
#include "ui/twips.h"

namespace app {

namespace {

// Height in twips of each box, list and spin line on this page.
constexpr int row_height = 330;

// Captions are neither named nor stored. Adding 60 to top and using a height of 240 lines the
// caption up with a 330-high box on the same row.
ui::label* caption_at(QWidget* parent, const char* caption, int left, int top, int width)
{
    auto* l = new ui::label(caption, parent);
    ui::place(l, left, top + 60, width, 240);
    return l;
}

// Entries are added in the given order, so list index 0 is the first entry.
ui::list_box* list_of(QWidget* parent, int link, const char* name, std::initializer_list<const char*> entries)
{
    auto* list = named(new ui::list_box(parent, link), name);
    for (const char* entry : entries) list->AddItem(entry);
    return list;
}

// A text box with its spin button on the right; a bound spin keeps the box's text in step.
ui::text_box* box_with_spin(QWidget* parent, int link, const char* box_name, const char* spin_name,
                            ui::spin_button*& spin, int left, int top, int width, bool bound)
{
    // The spin sits at left + width and is 255 twips wide, so box and spin together span width +
    // 255.
    auto* box = named(new ui::text_box(parent, link), box_name);
    ui::place(box, left, top, width, row_height);
    spin = named(new ui::spin_button(parent, link), spin_name);
    ui::place(spin, left + width, top, 255, row_height);
    // Only bound spins get the box as buddy. The frequency-offset spins are passed false, so
    // nothing here links them to their boxes.
    if (bound) spin->set_buddy(box);
    return box;
}

}  // namespace

void Form1::build_general_page(int link)
{
    // Reads the page widget from page[link][0], so the tab pages must exist before this runs.
    QWidget* p = page[link][0];
    Setup_Frame[link] = named(new ui::frame("Setup", p, link), "Setup_Frame");
    TX_Filter_Frame[link] = named(new ui::frame("TX Filter", p, link), "TX_Filter_Frame");
    Frequency_Offset_Frame[link] = named(new ui::frame("Frequency Offset", p, link), "Frequency_Offset_Frame");
    Marker_Setup_Frame[link] = named(new ui::frame("Marker Setup (AWG file)", p, link), "Marker_Setup_Frame");
    // The Setup, TX Filter and Frequency Offset frames are stacked on the left at tops 240, 1440
    // and 4320. The marker frame stands to their right at 6120.
    ui::place(Setup_Frame[link], 240, 240, 5640, 1080);
    ui::place(TX_Filter_Frame[link], 240, 1440, 5640, 2760);
    ui::place(Frequency_Offset_Frame[link], 240, 4320, 5640, 2520);
    ui::place(Marker_Setup_Frame[link], 6120, 240, 6720, 4200);

    // Setup.
    QWidget* setup = Setup_Frame[link];
    caption_at(setup, "Signal Length", 240, 420, 1800);
    Signal_Length_Combo[link] =
        list_of(setup, link, "Signal_Length_Combo", {"1 Frame", "2 Frame", "3 Frame", "4 Frame"});
    ui::place(Signal_Length_Combo[link], 2160, 420, 2400, row_height);

    // TX Filter.
    QWidget* filter = TX_Filter_Frame[link];
    caption_at(filter, "Filtere Type", 240, 420, 1800);
    Filter_Type_Combo[link] =
        list_of(filter, link, "Filter_Type_Combo", {"Nyquist (Roll Off 0.22)", "Root Nyquist (Roll Off 0.22)"});
    ui::place(Filter_Type_Combo[link], 2160, 420, 3240, row_height);
    caption_at(filter, "Filter Length", 240, 1020, 1800);
    Filter_Length_Text[link] = box_with_spin(filter, link, "Filter_Length_Text", "Filter_Length_UpDown",
                                             Filter_Length_UpDown[link], 2160, 1020, 720, true);
    // Three characters hold the largest value, 100.
    Filter_Length_Text[link]->set_MaxLength(3);
    Filter_Length_Text[link]->set_Text("51");
    Filter_Length_UpDown[link]->set_Max(100);
    Filter_Length_UpDown[link]->set_Min(5);
    // The text and the spin both start at 51, inside the range 5 to 100.
    Filter_Length_UpDown[link]->set_Value(51);
    caption_at(filter, "chips", 3240, 1020, 720);
    caption_at(filter, "Over Sample", 240, 1620, 1800);
    Over_Sample_Text[link] = box_with_spin(filter, link, "Over_Sample_Text", "Oversample_UpDown",
                                           Oversample_UpDown[link], 2160, 1620, 720, true);
    // Two characters hold the range 4 to 50, and the box and spin start at 25.
    Over_Sample_Text[link]->set_MaxLength(2);
    Over_Sample_Text[link]->set_Text("25");
    Oversample_UpDown[link]->set_Max(50);
    Oversample_UpDown[link]->set_Min(4);
    Oversample_UpDown[link]->set_Value(25);
    caption_at(filter, "I/Q Inverse", 240, 2220, 1800);
    IQ_Inverse_Combo[link] = list_of(filter, link, "IQ_Inverse_Combo", {"OFF", "ON"});
    ui::place(IQ_Inverse_Combo[link], 2160, 2220, 1200, row_height);

    // Frequency Offset: the options, then a box with an unbound spin beside "Freq Error" and "IF Conversion".
    QWidget* offset = Frequency_Offset_Frame[link];
    // Link 0 uses the downlink group and any other link the uplink group. All three options of a
    // page get the same object name.
    ui::option_group& options = link == 0 ? DL_Freq_Ofs_Option : UL_Freq_Ofs_Option;
    const char* option_name = link == 0 ? "DL_Freq_Ofs_Option" : "UL_Freq_Ofs_Option";
    const char* option_captions[3] = {"None", "Freq Error", "IF Conversion"};
    for (int i = 0; i < 3; ++i) {
        // Options sit at tops 420, 1020 and 1620. The Freq Error and IF Conversion options share
        // lines with their boxes at 1020 and 1620.
        ui::place(named(options.add(option_captions[i], offset), option_name), 240, 420 + 600 * i, 2160, 300);
    }
    // "None" starts selected, which matches the disabled boxes and spins set up below.
    options[0]->setChecked(true);
    Frequency_Error_Text[link] = box_with_spin(offset, link, "Frequency_Error_Text", "Frequency_Error_UpDown",
                                               Frequency_Error_UpDown[link], 2520, 1020, 1560, false);
    IF_Conversion_Text[link] = box_with_spin(offset, link, "IF_Conversion_Text", "IF_Conversion_UpDown",
                                             IF_Conversion_UpDown[link], 2520, 1620, 1560, false);
    for (int row = 0; row < 2; ++row) {
        ui::text_box* box = row == 0 ? Frequency_Error_Text[link] : IF_Conversion_Text[link];
        ui::spin_button* spin = row == 0 ? Frequency_Error_UpDown[link] : IF_Conversion_UpDown[link];
        box->set_Text("0.00");
        box->set_Enabled(false);
        // The range is -96 to 96. The spins are unbound, so their value does not go into the
        // "0.00" text by itself.
        spin->set_Max(96);
        spin->set_Min(-96);
        spin->set_Enabled(false);
        // The unit caption goes at 1020 for row 0 and 1620 for row 1.
        caption_at(offset, "MHz", 4440, 1020 + 600 * row, 720);
    }

    // Marker Setup: per marker a mode list, then start and width ("High") in samples with bound spins; the
    // boxes stay disabled while the mode is "OFF".
    QWidget* markers = Marker_Setup_Frame[link];
    // Holds references to Form1's arrays, so one loop fills marker 1 or marker 2. names holds, in
    // order, the mode list, start box, start spin, high box and high spin.
    struct marker_controls {
        const char* caption;
        std::array<ui::list_box*, link_count>& mode;
        std::array<ui::text_box*, link_count>& start;
        std::array<ui::spin_button*, link_count>& start_spin;
        std::array<ui::text_box*, link_count>& high;
        std::array<ui::spin_button*, link_count>& high_spin;
        const char* names[5];
    };
    marker_controls both[2] = {
        {"Marker1",
         Marker1_Combo,
         Marker1_Start_Text,
         Marker1_Start_UpDown,
         Marker1_High_Text,
         Marker1_High_UpDown,
         {"Marker1_Combo", "Marker1_Start_Text", "Marker1_Start_UpDown", "Marker1_High_Text", "Marker1_High_UpDown"}},
        {"Marker2",
         Marker2_Combo,
         Marker2_Start_Text,
         Marker2_Start_UpDown,
         Marker2_High_Text,
         Marker2_High_UpDown,
         {"Marker2_Combo", "Marker2_Start_Text", "Marker2_Start_UpDown", "Marker2_High_Text", "Marker2_High_UpDown"}},
    };
    for (int k = 0; k < 2; ++k) {
        marker_controls& m = both[k];
        // Marker tops are 360 and 1920, so the Start/High lines sit at 960 and 2520.
        const int top = 360 + 1560 * k;
        caption_at(markers, m.caption, 240, top, 1000);
        m.mode[link] = list_of(markers, link, m.names[0], {"OFF", "Positive", "Negative"});
        ui::place(m.mode[link], 1320, top, 1800, row_height);
        caption_at(markers, "Start", 240, top + 600, 1000);
        m.start[link] =
            box_with_spin(markers, link, m.names[1], m.names[2], m.start_spin[link], 1320, top + 600, 1440, true);
        caption_at(markers, "pts", 3060, top + 600, 360);
        caption_at(markers, "High", 3480, top + 600, 600);
        m.high[link] =
            box_with_spin(markers, link, m.names[3], m.names[4], m.high_spin[link], 4080, top + 600, 1440, true);
        caption_at(markers, "pts", 5820, top + 600, 360);
        for (ui::text_box* box : {m.start[link], m.high[link]}) {
            box->set_Text("0");
            box->set_Enabled(false);
        }
        for (ui::spin_button* spin : {m.start_spin[link], m.high_spin[link]}) {
            // Each spin gets a Max of 0 and is disabled, together with its box showing "0".
            spin->set_Max(0);
            spin->set_Enabled(false);
        }
    }
    // Auto Setup sits below both markers, at 3600 in the marker frame.
    SetSeqMakerAuto[link] = named(new ui::command_button("Auto Setup", markers, link), "SetSeqMakerAuto");
    ui::place(SetSeqMakerAuto[link], 240, 3600, 1800, 405);
}

}  // namespace app
