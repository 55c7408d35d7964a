// The smallest signal a window test can make, so that making a waveform costs it little.
#pragma once

#include "settings_rec.h"

namespace app::test {

// The smallest uplink signal: 4 samples per chip over one frame.
inline void use_smallest_uplink_signal(settings_rec& rec)
{
    rec.general[1].over_sample = 4;
    rec.uplink.data_num = 4 * settings::chips_per_frame;
    rec.uplink.sample_rate = 4 * settings::chip_rate_hz;
}

}  // namespace app::test
