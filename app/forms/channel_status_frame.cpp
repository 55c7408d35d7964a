// The "Channel Status and Multiple No." frame of each link: per channel group its name, an ON/OFF button, a
// count box and, for the groups of several rows, a spin bound to the box; the total below.
#include <QFont>

#include "forms/form1.h"
#include "forms/named.h"
#include "ui/twips.h"

namespace app {

namespace {

constexpr int first_line_twips = 720;
constexpr int line_twips = 360;
constexpr int box_height_twips = 315;

const char* const dl_group_names[] = {"P-CPICH", "SCH", "PCCPCH", "SCCPCH", "PICH", "HS-SCCH", "HS-PDSCH", "DPCH"};
const char* const ul_group_names[] = {"DPCCH", "HS-DPCCH", "DPDCH"};

// The count spin of a group, or -1 for a group of one row.
int spin_of_group(int link, int group)
{
    if (link == settings::link_downlink) return group >= 5 ? group - 1 : -1;
    return group == 2 ? 119 : -1;
}

}  // namespace

void Form1::build_channel_status(int link)
{
    const bool downlink = link == settings::link_downlink;
    QWidget* frame = Channel_Status_Frame[link];
    const int groups = downlink ? settings::dl_group_count : settings::ul_group_count;
    const char* const* names = downlink ? dl_group_names : ul_group_names;
    const char* stat_name = downlink ? "CH_STAT_DL" : "CH_STAT_UL";
    const char* multi_name = downlink ? "CH_MULTI_DL" : "CH_MULTI_UL";

    ui::place(named(new ui::label("Stat", frame), "Stat_Heading"), 1320, 360, 735, 300);
    ui::place(named(new ui::label("Multi", frame), "Multi_Heading"), 2400, 360, 615, 300);
    for (int g = 0; g < groups; ++g) {
        const int top = first_line_twips + line_twips * g;
        ui::place(named(new ui::label(names[g], frame, g), "Group_Name"), 120, top, 1140, box_height_twips);

        auto* button = named(new ui::command_button(g == 0 ? "ON" : "OFF", frame, g), stat_name);
        ui::place(button, 1320, top, 735, box_height_twips);
        button->set_BackColor(g == 0 ? ui::color_green : ui::color_button_face);
        button->show();

        auto* box = named(new ui::text_box(frame, g), multi_name);
        ui::place(box, 2400, top, 615, box_height_twips);
        box->setText(QStringLiteral("1"));
        box->setVisible(g == 0);
        const int largest =
            downlink ? settings::dl_channel_groups[g].largest_count : settings::ul_channel_groups[g].largest_count;
        if (largest == 1) box->set_Enabled(false);

        if (downlink) {
            CH_STAT_DL[g] = button;
            CH_MULTI_DL[g] = box;
        } else {
            CH_STAT_UL[g] = button;
            CH_MULTI_UL[g] = box;
        }
        const int spin_index = spin_of_group(link, g);
        if (spin_index < 0) continue;
        auto* spin = named(new ui::spin_button(frame, spin_index), "UpDown1");
        ui::place(spin, 3000, top, 240, box_height_twips);
        spin->set_Min(1);
        spin->set_Max(largest);
        spin->set_Value(1);
        spin->set_buddy(box);
        spin->hide();
        UpDown1[spin_index] = spin;
    }
    // The DPCCH is always on.
    if (!downlink) CH_STAT_UL[0]->set_Enabled(false);

    const int total_top = first_line_twips + line_twips * groups + (downlink ? 0 : 240);
    ui::place(named(new ui::label("Total Multiple No.", frame), "Total_Label"), 120, total_top, 2160, box_height_twips);
    auto* total = named(new ui::text_box(frame, groups), multi_name);
    ui::place(total, 2400, total_top, 615, box_height_twips);
    total->setText(QStringLiteral("1"));
    total->set_Enabled(false);
    total->show();
    auto* note = named(new ui::label(downlink ? "( Up to 128 channels)" : "( Up to 8 channels)", frame), "Total_Note");
    // The note is the frame's widest line; a smaller type keeps it whole inside the frame.
    QFont small = note->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    note->setFont(small);
    ui::place(note, 3090, total_top, 1650, box_height_twips);
    if (downlink) {
        CH_MULTI_DL[groups] = total;
    } else {
        CH_MULTI_UL[groups] = total;
    }
}

}  // namespace app
