// Copying a test-model preset into the downlink's channel section.
#pragma once

#include "settings_rec.h"
#include "test_models.h"

namespace app {

// Copies the preset's group states and multiples, switches every row OFF with its active-row entry -1, then
// for each preset record k: channel_index[k] := its row, and that row takes the record's no, data, mod, power,
// rate, seed and timing and is switched ON. Leaves total_multiples, every row's type and orth, the fields of
// rows the preset does not list, and everything outside the section's channel data as they were; the caller
// sets total_multiples to preset.count. Records whose row lies outside the table are passed over.
void copy_test_model(dl_section_rec& downlink, const settings::test_model_entry& preset);

}  // namespace app
