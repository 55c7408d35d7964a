// Code-orthogonality of the active downlink channels.
#include "logic/orthogonality.h"

#include <algorithm>

namespace app {

namespace {
constexpr int sch_row = 1;
}

bool codes_conflict(int sf_a, int code_a, int sf_b, int code_b)
{
    if (sf_a > sf_b) {
        std::swap(sf_a, sf_b);
        std::swap(code_a, code_b);
    }
    if (sf_a <= 0) return false;
    const long long k = sf_b / sf_a;
    const long long first = static_cast<long long>(code_a) * k;
    return code_b >= first && code_b <= first + k - 1;
}

void mark_code_conflicts(dl_section_rec& downlink, const code_number_table& max_code_number_table)
{
    for (dl_channel_setting& row : downlink.channel) row.orth = 1;
    const int total = std::clamp<int>(downlink.total_multiples, 0, settings::dl_row_count);
    const auto takes_part = [&](int row) {
        return row >= 0 && row < settings::dl_row_count && row != sch_row &&
               spreading_factor(max_code_number_table, downlink.channel[row].rate).has_value();
    };
    for (int i = 0; i + 1 < total; ++i) {
        const int a = downlink.channel_index[i];
        if (!takes_part(a)) continue;
        dl_channel_setting& ra = downlink.channel[a];
        const int sf_a = *spreading_factor(max_code_number_table, ra.rate);
        for (int j = i + 1; j < total; ++j) {
            const int b = downlink.channel_index[j];
            if (!takes_part(b)) continue;
            dl_channel_setting& rb = downlink.channel[b];
            if (codes_conflict(sf_a, ra.no, *spreading_factor(max_code_number_table, rb.rate), rb.no)) {
                ra.orth = 2;
                rb.orth = 2;
            }
        }
    }
}

}  // namespace app
