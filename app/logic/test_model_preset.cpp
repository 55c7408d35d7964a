// The test-model copy.
#include "logic/test_model_preset.h"

#include <algorithm>
#include <cstdint>

namespace app {

void copy_test_model(dl_section_rec& downlink, const settings::test_model_entry& preset)
{
    // Group states and multiples are copied as the preset's whole array.
    std::copy(std::begin(preset.channel_type), std::end(preset.channel_type), std::begin(downlink.channel_type));
    // Every row is switched off and every list place cleared first, so rows and places the preset
    // does not use cannot keep values from an earlier preset or from editing.
    for (int r = 0; r < settings::dl_row_count; ++r) {
        downlink.channel[r].stat = settings::state_off;
        downlink.channel_index[r] = -1;
    }
    // The count is limited to the preset's capacity here and to the table's rows in the loop, so
    // neither preset.channel nor channel_index is read or written past its end.
    const int count = std::clamp<int>(preset.count, 0, settings::test_model_capacity);
    for (int k = 0; k < count && k < settings::dl_row_count; ++k) {
        const settings::test_model_channel& record = preset.channel[k];
        // A skipped record leaves channel_index[k] at −1, so the list may hold a −1 inside the
        // first count places.
        if (record.row < 0 || record.row >= settings::dl_row_count) continue;
        downlink.channel_index[k] = static_cast<int16_t>(record.row);
        dl_channel_setting& row = downlink.channel[record.row];
        row.no = static_cast<int16_t>(record.no);
        row.data = static_cast<int16_t>(record.data);
        row.mod = static_cast<int16_t>(record.mod);
        row.power = record.power;
        row.rate = static_cast<int16_t>(record.rate);
        row.seed = record.seed;
        row.timing = static_cast<int16_t>(record.timing);
        row.stat = settings::state_on;
    }
}

}  // namespace app
