// The code-orthogonality check of the downlink: the conflict flags of every row, and the red "X" beside each
// listed row that carries one. The marks of rows not in use go with their lines.
#include <algorithm>

#include "forms/form1.h"
#include "logic/orthogonality.h"

namespace app {

void Form1::Check_Orthogonality()
{
    if (defer_check_) {
        check_pending_ = true;
        return;
    }
    dl_section_rec& downlink = state.settings_rec.downlink;
    mark_code_conflicts(downlink, state.max_code_number_table);
    const int total = std::clamp<int>(downlink.total_multiples, 0, settings::dl_row_count);
    for (int place = 0; place < total; ++place) {
        const int row = downlink.channel_index[place];
        if (row < 0 || row >= settings::dl_row_count) continue;
        CH_WARN_DL[row]->set_Visible(downlink.channel[row].orth == 2);
    }
}

}  // namespace app
