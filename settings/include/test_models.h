// The eleven downlink presets of the base-station test models 1 to 5 (3GPP TS 25.141, 6.1.1).
#pragma once

#include <array>
#include <cstdint>

#include "settings_rec.h"

namespace settings {

inline constexpr int test_model_count = 11;
inline constexpr int test_model_capacity = 70;  // the largest preset holds 69 records

// One preset record; the field names are those of the dl_channel_setting fields that it fills.
struct test_model_channel {
    int32_t row;     // downlink table row, 0 to 152
    int32_t rate;    // rate code
    int32_t no;      // channelisation code number
    double power;    // level in dB
    int32_t timing;  // timing offset in units of 256 chips
    int32_t data;    // 0 none, 1 PN9
    int32_t seed;    // PN register start value
    int32_t mod;     // 1 QPSK, 2 16QAM
};

struct test_model_entry {
    int16_t count;                                       // records in use, 0 to 70
    test_model_channel channel[test_model_capacity];     // places from count on are never read
    channel_type_setting channel_type[dl_group_count];   // state and multiples of each downlink group
};

// Index i is list position i of the test-model list.
using test_model_table = std::array<test_model_entry, test_model_count>;

// The entries of the test-model list, in table order.
inline constexpr std::array<const char*, test_model_count> test_model_names{
    "TestModel1 DPCH 16codes", "TestModel1 DPCH 32codes", "TestModel1 DPCH 64codes",
    "TestModel2",              "TestModel3 DPCH 16codes", "TestModel3 DPCH 32codes",
    "TestModel4 P-CPICH OFF",  "TestModel4 P-CPICH ON",   "TestModel5 DPCH 6codes",
    "TestModel5 DPCH 14codes", "TestModel5 DPCH 30codes",
};

// Write entries 0 to 2 (test model 1), resp. 3 to 10 (test models 2 to 5): count, records and group states.
// Places of channel beyond count are left unwritten, and no other entry is touched.
void Set_Test_Model_Table_TM1(test_model_table& table);
void Set_Test_Model_Table_TM2_TM5(test_model_table& table);

}  // namespace settings
