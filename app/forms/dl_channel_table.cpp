// The downlink channel table on page 1: 153 lines of cells inside the panel Picture1(1) that VScroll1 moves,
// row r designed at 360 x r twips, with the column headings above the panel.
#include "forms/form1.h"
#include "forms/named.h"
#include "forms/table_columns.h"

namespace app {

namespace {

using table::cell_kind;
using table::column;

// The design height of one table line: row r's cells stand at 360 × r twips in the panel, so row
// 152 is at 54,720.
constexpr int line_twips = 360;

// The starting text is the row number itself.
std::string index_text(int row)
{
    return std::to_string(row);
}

// The names follow group order, because the result of dl_group_of_row indexes the list directly.
std::string type_text(int row)
{
    static const char* const names[] = {"P-CPICH", "SCH", "PCCPCH", "SCCPCH", "PICH", "HS-SCCH", "HS-PDSCH", "DPCH"};
    return names[settings::dl_group_of_row(row)];
}

// Called only for the rows of rate_text_column: row 1 gives 15, row 7 gives 30, row 12 gives 240.
std::string fixed_rate_text(int row)
{
    if (row >= 5 && row <= 8) return "30";
    if (row >= 9 && row <= 24) return "240";
    return "15";
}

// Called only for rows 0 and 2: row 0 shows 0 and row 2 shows 1.
std::string fixed_code_text(int row)
{
    return row == 0 ? "0" : "1";
}

std::string zero_text(int)
{
    return "0";
}

std::string level_text(int)
{
    return "0.00";
}

std::string seed_text(int)
{
    return "1";
}

std::string qpsk_text(int)
{
    return "QPSK";
}

std::string mark_text(int)
{
    return "X";
}

// Each column gives its array name, cell kind, inclusive row ranges, left edge and width in twips,
// then its list items or a starting-text function. Rows outside the ranges keep a null pointer.
const column warn_column{"CH_WARN_DL", cell_kind::label, {{0, 152}}, 0, 135, 0, {}, mark_text};
const column index_column{"CH_INDEX_DL", cell_kind::display, {{0, 152}}, 240, 495, 0, {}, index_text};
const column type_column{"CH_TYPE_DL", cell_kind::label, {{0, 152}}, 840, 975, 0, {}, type_text};
const column rate_text_column{"CH_RATE_DL_TEXT", cell_kind::display, {{0, 2}, {4, 24}}, 1920, 615, 0, {},
                              fixed_rate_text};
// CH_RATE_DL is built from two columns with disjoint ranges (row 3 and rows 25-152), so each slot
// is filled once. Their lists differ, so list position 0 means 15 on row 3 but 7.5 on a DPCH row.
const column sccpch_rate_column{
    "CH_RATE_DL", cell_kind::list, {{3, 3}}, 1920, 855, 0, {"15", "30", "60", "120", "240", "480", "960"}};
const column dpch_rate_column{
    "CH_RATE_DL", cell_kind::list, {{25, 152}}, 1920, 855, 0, {"7.5", "15", "30", "60", "120", "240", "480", "960"}};
// Row 1 has neither the fixed code text nor the code entry.
const column code_text_column{"CH_NO_DL_TEXT", cell_kind::display, {{0, 0}, {2, 2}}, 2880, 615, 0, {}, fixed_code_text};
const column code_column{"CH_NO_DL", cell_kind::entry, {{3, 152}}, 2880, 600, 0, {}, zero_text};
// The code spin sits at 3480, just right of the 600-twip code entry that starts at 2880.
const column code_spin_column{"CH_NO_UD_DL", cell_kind::spin, {{3, 152}}, 3480, table::spin_width_twips};
const column power_column{"CH_POWER_DL", cell_kind::entry, {{0, 152}}, 3840, 720, 0, {}, level_text};
const column power_spin_column{"CH_POWER_UD_DL", cell_kind::spin, {{0, 152}}, 4560, table::spin_width_twips};
const column timing_column{"CH_TIMING_DL", cell_kind::entry, {{0, 152}}, 4920, 480, 0, {}, zero_text};
// The timing entry covers every row, but only rows 3, 4 and 25-152 get a spin.
const column timing_spin_column{"CH_TIMING_UD_DL", cell_kind::spin, {{3, 4}, {25, 152}}, 5400, table::spin_width_twips};
const column data_column{"CH_DATA_DL",
                         cell_kind::list,
                         {{2, 3}, {5, 152}},
                         5760,
                         975,
                         0,
                         {"PN9", "PN15", "PN19", "PN20", "PN23", "ALL0", "ALL1"}};
const column seed_column{"CH_SEED_DL", cell_kind::entry, {{2, 3}, {5, 152}}, 6840, 720, 0, {}, seed_text};
const column seed_spin_column{"CH_SEED_UD_DL", cell_kind::spin, {{2, 3}, {5, 152}}, 7560, table::spin_width_twips};
// The modulation text and the HS-PDSCH list share the left edge 7920 on disjoint rows, so each row
// has exactly one of them.
const column modu_text_column{"CH_MODU_DL", cell_kind::display, {{0, 8}, {25, 152}}, 7920, 855, 0, {}, qpsk_text};
const column modu_list_column{"CH_MODU_HS_PDSCH", cell_kind::list, {{9, 24}}, 7920, 1095, 0, {"QPSK", "16QAM"}};

struct heading {
    const char* caption;
    int left;
    int width;
};
// Each heading's left edge matches its column's left edge; the captions are placed in the frame
// 120 twips further right.
const heading headings[] = {
    {"Type", 840, 975},    {"Rate\n[ksps]", 1920, 855}, {"CH. No.", 2880, 855}, {"Power\n[dB]", 3840, 960},
    {"Timing", 4920, 735}, {"Data", 5760, 975},         {"Seed", 6840, 960},    {"Modu", 7920, 1095},
};

}  // namespace

void Form1::build_dl_channel_table()
{
    QWidget* panel = Picture1[1];
    // Every column places row r at top_of(r), its design slot.
    const auto top_of = [](int row) { return line_twips * row; };
    table::build_column(CH_WARN_DL, warn_column, panel, top_of);
    table::build_column(CH_INDEX_DL, index_column, panel, top_of);
    table::build_column(CH_TYPE_DL, type_column, panel, top_of);
    table::build_column(CH_RATE_DL_TEXT, rate_text_column, panel, top_of);
    // The second CH_RATE_DL column fills only the DPCH slots, so it leaves the row-3 list in
    // place.
    table::build_column(CH_RATE_DL, sccpch_rate_column, panel, top_of);
    table::build_column(CH_RATE_DL, dpch_rate_column, panel, top_of);
    table::build_column(CH_NO_DL_TEXT, code_text_column, panel, top_of);
    table::build_column(CH_NO_DL, code_column, panel, top_of);
    table::build_column(CH_NO_UD_DL, code_spin_column, panel, top_of);
    table::build_column(CH_POWER_DL, power_column, panel, top_of);
    table::build_column(CH_POWER_UD_DL, power_spin_column, panel, top_of);
    table::build_column(CH_TIMING_DL, timing_column, panel, top_of);
    table::build_column(CH_TIMING_UD_DL, timing_spin_column, panel, top_of);
    table::build_column(CH_DATA_DL, data_column, panel, top_of);
    table::build_column(CH_SEED_DL, seed_column, panel, top_of);
    table::build_column(CH_SEED_UD_DL, seed_spin_column, panel, top_of);
    table::build_column(CH_MODU_DL, modu_text_column, panel, top_of);
    table::build_column(CH_MODU_HS_PDSCH, modu_list_column, panel, top_of);

    // The warning marks start hidden; the check shows them.
    for (ui::label* mark : CH_WARN_DL) {
        // The colour is set once at build time, and the marks stay hidden until the code check
        // shows one beside a conflicting row.
        mark->set_ForeColor(0x0000FF);
        mark->hide();
    }
    // The code-number and timing spins are bound to their cells.
    for (int row = 0; row < settings::dl_row_count; ++row) {
        // The null checks are needed because the spin columns cover fewer rows than the table.
        // Each spin is bound to the entry in its own row.
        if (CH_NO_UD_DL[row] != nullptr) CH_NO_UD_DL[row]->set_buddy(CH_NO_DL[row]);
        if (CH_TIMING_UD_DL[row] != nullptr) CH_TIMING_UD_DL[row]->set_buddy(CH_TIMING_DL[row]);
    }

    // The headings go into the parameters frame, not into the panel, so scrolling the panel with
    // VScroll1 leaves them in place.
    QWidget* frame = Channel_Parameters_Frame[settings::link_downlink];
    for (const heading& h : headings) {
        auto* caption = new ui::label(h.caption, frame);
        // All headings share one object name.
        caption->setObjectName(QStringLiteral("CH_HEADING_DL"));
        ui::place(caption, 120 + h.left, 300, h.width, 500);
    }
}

}  // namespace app
