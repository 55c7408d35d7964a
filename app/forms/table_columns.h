// A channel-table column as data: the control kind, the rows that have the cell, its place and size, its text
// length, its list entries and its design text. One loop builds each column's cells from its description.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <type_traits>

#include <QString>

#include "ui/list_box.h"
#include "ui/spin_button.h"
#include "ui/static_controls.h"
#include "ui/text_box.h"
#include "ui/twips.h"

namespace app::table {

inline constexpr int cell_height_twips = 315;
inline constexpr int spin_width_twips = 240;

// Rows first to last, both included.
struct row_span {
    int first;
    int last;
};

// Whether row lies in one of the spans.
inline bool has_row(std::initializer_list<row_span> rows, int row)
{
    for (const row_span& s : rows) {
        if (row >= s.first && row <= s.last) return true;
    }
    return false;
}

enum class cell_kind { entry, display, list, spin, label };

// One column: its control name, kind, rows, left edge and width (twips), text length (0 none), list entries
// and the design text of a row (none when null).
struct column {
    const char* name;
    cell_kind kind;
    std::initializer_list<row_span> rows;
    int left;
    int width;
    int max_length = 0;
    std::initializer_list<const char*> entries = {};
    std::string (*design_text)(int row) = nullptr;
};

// Builds the cells of one column into cells (indexed by row; rows without the cell stay null) on parent,
// row r at top_of(r) twips.
template <class W, std::size_t N, class Top>
void build_column(std::array<W*, N>& cells, const column& c, QWidget* parent, Top top_of)
{
    const QString name = QString::fromLatin1(c.name);
    const int width = ui::twips_to_pixels(c.width);
    const int height = ui::twips_to_pixels(cell_height_twips);
    const int left = ui::twips_to_pixels(c.left);
    for (int row = 0; row < static_cast<int>(N); ++row) {
        if (!has_row(c.rows, row)) continue;
        const std::string text = c.design_text != nullptr ? c.design_text(row) : std::string();
        W* w = nullptr;
        if constexpr (std::is_same_v<W, ui::label>) {
            w = new ui::label(text, parent, row);
        } else {
            w = new W(parent, row);
        }
        cells[static_cast<std::size_t>(row)] = w;
        w->setObjectName(name);
        w->setGeometry(left, ui::twips_to_pixels(top_of(row)), width, height);
        if constexpr (std::is_same_v<W, ui::text_box>) {
            if (c.max_length > 0) w->set_MaxLength(c.max_length);
            w->setText(QString::fromStdString(text));
            if (c.kind == cell_kind::display) w->set_Enabled(false);
        } else if constexpr (std::is_same_v<W, ui::list_box>) {
            for (const char* entry : c.entries) w->AddItem(entry);
        }
        // Only row 0's line starts visible; the refresh shows the rows in use. Set explicitly on every cell, so
        // that Visible tells the design state before the window is first shown.
        w->setVisible(row == 0);
    }
}

}  // namespace app::table
