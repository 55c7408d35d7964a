// Code-orthogonality of the active downlink channels: two channels conflict when one's OVSF code is the other's
// or lies below it in the code tree (3GPP TS 25.213, 4.3.1).
#pragma once

#include "logic/channel_limits.h"
#include "settings_rec.h"

namespace app {

// Whether code c_a at spreading factor sf_a and code c_b at sf_b share a branch of the code tree: the code at
// the larger factor descends from the code at the smaller one. Factors are powers of two.
bool codes_conflict(int sf_a, int code_a, int sf_b, int code_b);

// Sets orth of every downlink row to 1, then to 2 on both rows of every conflicting pair among the listed
// rows. The SCH (row 1) has no code and never takes part; neither does a row whose rate code has no spreading
// factor, nor a listed row outside the table. total_multiples is taken within 0 to 153.
void mark_code_conflicts(dl_section_rec& downlink, const code_number_table& max_code_number_table);

}  // namespace app
