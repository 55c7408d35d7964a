// The uplink channel table on page 1: 8 lines of cells in the "Channel Parameters" frame, row r designed at
// 840 + 360 x r twips, with the column headings above.
#include "forms/form1.h"
#include "forms/table_columns.h"

namespace app {

namespace {

using table::cell_kind;
using table::column;

// Row r's top is 840 + 360 r twips, so row 7 sits at 3360.
constexpr int first_line_twips = 840;
constexpr int line_twips = 360;

std::string index_text(int row)
{
    return std::to_string(row);
}

std::string type_text(int row)
{
    // Row 0 is DPCCH, row 1 is HS-DPCCH, and rows 2 to 7 are DPDCH.
    return row == 0 ? "DPCCH" : row == 1 ? "HS-DPCCH" : "DPDCH";
}

std::string rate_text(int row)
{
    // Rows 0 and 1 show 15. The later rows show 960, but row 2's rate is a list instead (see
    // rate_list_column).
    return row <= 1 ? "15" : "960";
}

std::string code_text(int row)
{
    // One entry per row, 0 to 7, which are the eight rows the columns span.
    static const char* const codes[] = {"0", "33", "64", "1", "3", "3", "2", "2"};
    return codes[row];
}

std::string branch_text(int row)
{
    return row == 2 || row == 4 || row == 6 ? "I" : "Q";
}

std::string level_text(int)
{
    return "0.00";
}

std::string seed_text(int)
{
    return "1";
}

const column index_column{"CH_INDEX_UL", cell_kind::display, {{0, 7}}, 360, 495, 0, {}, index_text};
const column type_column{"CH_TYPE_UL", cell_kind::label, {{0, 7}}, 960, 975, 0, {}, type_text};
// The rate is a fixed display on rows 0, 1 and 3 to 7. Row 2 gets a list at the same left, 2040,
// so DPDCH1's rate can be chosen.
const column rate_text_column{"CH_RATE_UL", cell_kind::display, {{0, 1}, {3, 7}}, 2040, 615, 0, {}, rate_text};
const column rate_list_column{
    "CH_RATE_DPDCH", cell_kind::list, {{2, 2}}, 2040, 855, 0, {"15", "30", "60", "120", "240", "480", "960"}};
const column code_column{"CH_NO_UL", cell_kind::display, {{0, 7}}, 3000, 615, 0, {}, code_text};
const column power_column{"CH_POWER_UL", cell_kind::entry, {{0, 7}}, 3960, 720, 0, {}, level_text};
// Power spins exist only on rows 0 to 2. The other rows' power boxes are disabled after building.
const column power_spin_column{"CH_POWER_UL_UD", cell_kind::spin, {{0, 2}}, 4680, table::spin_width_twips};
const column branch_column{"CH_IQ_UL", cell_kind::display, {{0, 7}}, 5160, 495, 0, {}, branch_text};
const column data_column{
    "CH_DATA_UL", cell_kind::list, {{2, 7}}, 6000, 975, 0, {"PN9", "PN15", "PN19", "PN20", "PN23", "ALL0", "ALL1"}};
const column seed_column{"CH_SEED_UL", cell_kind::entry, {{2, 7}}, 7080, 720, 0, {}, seed_text};
const column seed_spin_column{"CH_SEED_UL_UD", cell_kind::spin, {{2, 7}}, 7800, table::spin_width_twips};

struct heading {
    const char* caption;
    int left;
    int width;
};
// The Power and Seed headings are 960 wide, covering a 720 box plus a 240 spin.
const heading headings[] = {
    {"Type", 960, 975},   {"Rate\n[ksps]", 2040, 855}, {"CH. No.", 3000, 615}, {"Power\n[dB]", 3960, 960},
    {"I / Q", 5160, 495}, {"Data", 6000, 975},         {"Seed", 7080, 960},
};

}  // namespace

void Form1::build_ul_channel_table()
{
    QWidget* frame = Channel_Parameters_Frame[settings::link_uplink];
    // Passed to build_column as top_of, so every column of one row shares the same top.
    const auto top_of = [](int row) { return first_line_twips + line_twips * row; };
    table::build_column(CH_INDEX_UL, index_column, frame, top_of);
    table::build_column(CH_TYPE_UL, type_column, frame, top_of);
    table::build_column(CH_RATE_UL, rate_text_column, frame, top_of);
    table::build_column(CH_RATE_DPDCH, rate_list_column, frame, top_of);
    table::build_column(CH_NO_UL, code_column, frame, top_of);
    table::build_column(CH_POWER_UL, power_column, frame, top_of);
    table::build_column(CH_POWER_UL_UD, power_spin_column, frame, top_of);
    table::build_column(CH_IQ_UL, branch_column, frame, top_of);
    table::build_column(CH_DATA_UL, data_column, frame, top_of);
    table::build_column(CH_SEED_UL, seed_column, frame, top_of);
    table::build_column(CH_SEED_UL_UD, seed_spin_column, frame, top_of);
    // DPDCH2 to DPDCH6 always show DPDCH1's power.
    for (int row = 3; row < settings::ul_row_count; ++row) CH_POWER_UL[row]->set_Enabled(false);

    for (const heading& h : headings) {
        auto* caption = new ui::label(h.caption, frame);
        caption->setObjectName(QStringLiteral("CH_HEADING_UL"));
        // Headings sit at 300 with height 500, room for two-line captions, and end at 800, just
        // above row 0 at 840.
        ui::place(caption, h.left, 300, h.width, 500);
    }
}

}  // namespace app
