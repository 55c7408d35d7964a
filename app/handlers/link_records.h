// One link's parts of the settings record, by link (0 downlink, any other value the uplink).
#pragma once

#include "settings_rec.h"

namespace app {

inline link_general_rec& general_of(settings_rec& s, int link)
{
    return s.general[link == settings::link_downlink ? 0 : 1];
}

inline int32_t& data_num_of(settings_rec& s, int link)
{
    return link == settings::link_downlink ? s.downlink.data_num : s.uplink.data_num;
}

inline double& sample_rate_of_link(settings_rec& s, int link)
{
    return link == settings::link_downlink ? s.downlink.sample_rate : s.uplink.sample_rate;
}

inline int16_t& total_multiples_of(settings_rec& s, int link)
{
    return link == settings::link_downlink ? s.downlink.total_multiples : s.uplink.total_multiples;
}

}  // namespace app
