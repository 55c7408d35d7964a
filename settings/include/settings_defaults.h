// Default values of one link's general settings and channel section.
#pragma once

#include "settings_rec.h"

namespace settings {

// Writes every field of general[0] and of the downlink section with its default: only P-CPICH (row 0) is
// active, every other group is OFF with multiples 1. The uplink and general[1] are left untouched.
void Set_DL_Default_Settings(settings_rec& rec);

// Writes every field of general[1] and of the uplink section with its default: only DPCCH (row 0) is active.
// The downlink and general[0] are left untouched.
void Set_UL_Default_Settings(settings_rec& rec);

}  // namespace settings
