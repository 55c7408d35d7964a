// Code-orthogonality of the active downlink channels.
#include "logic/orthogonality.h"

#include <algorithm>

namespace app {

namespace {
// Row of the SCH; mark_code_conflicts leaves it out, so it keeps orth 1 whatever the code stored
// in it.
constexpr int sch_row = 1;
}

// Orders the pair so that sf_a is the smaller factor. The code at the smaller factor then covers
// the k = sf_b / sf_a codes code_a × k to code_a × k + k − 1 at the larger one. Example: SF 128
// code 0 against SF 256 code 0 gives k = 2 and the range 0 to 1, so they conflict. SF 128 code 1
// gives the range 2 to 3, so they do not.
bool codes_conflict(int sf_a, int code_a, int sf_b, int code_b)
{
    if (sf_a > sf_b) {
        std::swap(sf_a, sf_b);
        std::swap(code_a, code_b);
    }
    // A factor of zero or less counts as no conflict, and this check also keeps the division below
    // from dividing by zero.
    if (sf_a <= 0) return false;
    const long long k = sf_b / sf_a;
    // Works in long long so that code × k cannot overflow int for large codes.
    const long long first = static_cast<long long>(code_a) * k;
    return code_b >= first && code_b <= first + k - 1;
}

void mark_code_conflicts(dl_section_rec& downlink, const code_number_table& max_code_number_table)
{
    // Every row, listed or not, goes back to 1 first, so a mark from an earlier call disappears
    // once its pair no longer conflicts.
    for (dl_channel_setting& row : downlink.channel) row.orth = 1;
    // Clamped so that both loops stay inside channel_index, sf and code even when total_multiples
    // is out of range.
    const int total = std::clamp<int>(downlink.total_multiples, 0, settings::dl_row_count);

    // The spreading factor and code of each listed row, looked up once; factor 0 for a row that takes no part.
    int sf[settings::dl_row_count];
    int code[settings::dl_row_count];
    // code[i] is only written for rows that take part; the pair loop never reads it while sf[i] is
    // 0.
    for (int i = 0; i < total; ++i) {
        const int row = downlink.channel_index[i];
        sf[i] = 0;
        if (row < 0 || row >= settings::dl_row_count || row == sch_row) continue;
        sf[i] = spreading_factor(max_code_number_table, downlink.channel[row].rate).value_or(0);
        code[i] = downlink.channel[row].no;
    }
    // Each unordered pair is tested once. A row that conflicts with several others is simply set
    // to 2 again.
    for (int i = 0; i + 1 < total; ++i) {
        if (sf[i] == 0) continue;
        for (int j = i + 1; j < total; ++j) {
            if (sf[j] == 0 || !codes_conflict(sf[i], code[i], sf[j], code[j])) continue;
            // These channel_index entries were already checked to lie in the table, because only
            // such rows get a nonzero factor.
            downlink.channel[downlink.channel_index[i]].orth = 2;
            downlink.channel[downlink.channel_index[j]].orth = 2;
        }
    }
}

}  // namespace app
