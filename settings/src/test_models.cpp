// The eleven downlink presets of the base-station test models 1 to 5 (3GPP TS 25.141, 6.1.1), held as data
// and expanded into records by one set of rules.
#include "test_models.h"

#include <span>

namespace settings {
namespace {

// Test model 1's DPCH channelisation codes and timing offsets (TS 25.141, table 6.1), in table order. The
// 16- and 32-channel variants use the first 16 and 32 pairs; test models 3 and 5 take the timing offsets in
// this order with codes of their own.
constexpr std::array<int32_t, 64> tm1_dpch_codes{
    2,  11, 17, 23, 31, 38, 47, 55, 62, 69, 78,  85,  94, 102, 113, 119, 7,  13, 20, 27, 35, 41,
    51, 58, 64, 74, 82, 88, 97, 108, 117, 125, 4, 9, 12, 14, 19, 22, 26, 28, 34, 36, 40, 44,
    49, 53, 56, 61, 63, 66, 71, 76, 80, 84, 87, 91, 95, 99, 105, 110, 116, 118, 122, 126};
constexpr std::array<int32_t, 64> tm1_dpch_timings{
    86, 134, 52, 45,  143, 112, 59,  23,  1,  88, 30,  18, 30, 61,  128, 143, 83, 25, 103, 97, 56,  104,
    51, 26,  137, 65, 37,  125, 149, 123, 83, 5,  91,  7,  32, 21,  29,  59,  22, 138, 31, 17, 9,   69,
    49, 20,  57,  121, 127, 114, 100, 76, 141, 82, 64, 149, 87, 98, 46, 37, 87, 149, 85, 69};

constexpr std::array<double, 16> tm1_16_levels{-10, -12, -12, -14, -11, -13, -17, -16,
                                               -13, -15, -14, -18, -19, -17, -15, -9};
constexpr std::array<double, 32> tm1_32_levels{-13, -13, -14, -15, -17, -14, -16, -18, -16, -19, -17,
                                               -15, -17, -22, -20, -24, -20, -18, -14, -14, -16, -19,
                                               -18, -17, -22, -19, -19, -16, -18, -15, -17, -12};
constexpr std::array<double, 64> tm1_64_levels{
    -16, -16, -16, -17, -18, -20, -16, -17, -16, -19, -22, -20, -16, -17, -19, -21, -19, -21, -18, -20, -24, -24,
    -22, -21, -18, -20, -17, -18, -19, -23, -22, -21, -17, -18, -20, -17, -19, -21, -19, -23, -22, -19, -24, -23,
    -22, -19, -22, -21, -18, -19, -22, -21, -19, -21, -19, -21, -20, -25, -25, -25, -24, -22, -20, -15};

constexpr std::array<int32_t, 3> tm2_dpch_codes{24, 72, 120};
constexpr std::array<int32_t, 3> tm2_dpch_timings{1, 7, 2};
constexpr std::array<double, 3> tm2_levels{-10, -10, -3};

constexpr std::array<int32_t, 32> tm3_dpch_codes{64, 69, 74, 78, 83, 89, 93, 96, 100, 105, 109,
                                                 111, 115, 118, 122, 125, 67, 71, 76, 81, 86, 90,
                                                 95, 98, 103, 108, 110, 112, 117, 119, 123, 126};
constexpr std::array<double, 1> tm3_16_level{-14};
constexpr std::array<double, 1> tm3_32_level{-16};

constexpr std::array<int32_t, 30> tm5_dpch_codes{15, 23, 68, 76, 82, 90, 5,  11, 17, 27, 64, 72, 86, 94, 3,
                                                 7,  13, 19, 21, 25, 31, 66, 70, 74, 78, 80, 84, 88, 89, 92};
constexpr std::array<double, 6> tm5_6_levels{-17, -15, -15, -18, -16, -17};
constexpr std::array<double, 14> tm5_14_levels{-17, -19, -19, -20, -18, -20, -25,
                                               -23, -20, -22, -21, -22, -19, -20};
constexpr std::array<double, 30> tm5_30_levels{-20, -20, -21, -22, -24, -21, -23, -25, -23, -26,
                                               -24, -22, -24, -28, -27, -26, -27, -25, -21, -21,
                                               -23, -26, -25, -24, -27, -26, -23, -25, -22, -24};

// Test model 5's high-speed channels (TS 25.141, 6.1.1.4A).
constexpr std::array<int32_t, 2> tm5_hs_scch_codes{9, 29};
constexpr std::array<double, 2> tm5_hs_scch_levels{-15, -21};
constexpr std::array<int32_t, 2> tm5_hs_pdsch_2_codes{4, 12};
constexpr std::array<int32_t, 4> tm5_hs_pdsch_4_codes{4, 5, 12, 13};
constexpr std::array<int32_t, 8> tm5_hs_pdsch_8_codes{4, 5, 6, 7, 12, 13, 14, 15};
constexpr std::array<double, 1> tm5_hs_pdsch_2_level{-5};
constexpr std::array<double, 1> tm5_hs_pdsch_4_level{-8};
constexpr std::array<double, 1> tm5_hs_pdsch_8_level{-11};

// Codes of the channels with one fixed row each: P-CPICH, SCH, PCCPCH, SCCPCH, PICH.
constexpr std::array<int32_t, 5> fixed_channel_codes{0, 0, 1, 3, 16};
constexpr int32_t fixed_channel_rate = 2;
constexpr int32_t hs_scch_rate = 3;
constexpr int32_t hs_pdsch_rate = 6;
constexpr int32_t pich_timing = 120;

constexpr int off = 0;

// One preset as its standard table gives it. multiples 0 marks a group that is OFF. A level list of one
// element applies to every record of its group; codes and timings are taken from the front of their lists.
struct preset {
    std::array<int, dl_group_count> multiples;
    std::array<double, 5> fixed_levels;  // P-CPICH, SCH, PCCPCH, SCCPCH, PICH; the SCH at the PCCPCH's level
    int32_t dpch_rate;
    std::span<const int32_t> dpch_codes;
    std::span<const int32_t> dpch_timings;
    std::span<const double> dpch_levels;
    std::span<const int32_t> hs_pdsch_codes;
    std::span<const double> hs_pdsch_levels;
};

constexpr std::span<const int32_t> no_codes{};
constexpr std::span<const double> no_levels{};

const std::array<preset, test_model_count> presets{{
    // Test model 1: 16, 32 and 64 DPCH.
    {{1, 1, 1, 1, 1, off, off, 16}, {-10, -10, -10, -18, -18}, 3, tm1_dpch_codes, tm1_dpch_timings,
     tm1_16_levels, no_codes, no_levels},
    {{1, 1, 1, 1, 1, off, off, 32}, {-10, -10, -10, -18, -18}, 3, tm1_dpch_codes, tm1_dpch_timings,
     tm1_32_levels, no_codes, no_levels},
    {{1, 1, 1, 1, 1, off, off, 64}, {-10, -10, -10, -18, -18}, 3, tm1_dpch_codes, tm1_dpch_timings,
     tm1_64_levels, no_codes, no_levels},
    // Test model 2.
    {{1, 1, 1, 1, 1, off, off, 3}, {-10, -10, -10, -13, -13}, 3, tm2_dpch_codes, tm2_dpch_timings, tm2_levels,
     no_codes, no_levels},
    // Test model 3: 16 and 32 DPCH at rate code 2 (SF 256).
    {{1, 1, 1, 1, 1, off, off, 16}, {-9, -9, -9, -13, -13}, 2, tm3_dpch_codes, tm1_dpch_timings, tm3_16_level,
     no_codes, no_levels},
    {{1, 1, 1, 1, 1, off, off, 32}, {-11, -11, -11, -18, -18}, 2, tm3_dpch_codes, tm1_dpch_timings,
     tm3_32_level, no_codes, no_levels},
    // Test model 4 without and with the P-CPICH.
    {{off, 1, 1, off, off, off, off, off}, {0, 0, 0, 0, 0}, 0, no_codes, no_codes, no_levels, no_codes,
     no_levels},
    {{1, 1, 1, off, off, off, off, off}, {-3, -3, -3, 0, 0}, 0, no_codes, no_codes, no_levels, no_codes,
     no_levels},
    // Test model 5: 2 HS-SCCH with 2, 4 and 8 HS-PDSCH and 6, 14 and 30 DPCH.
    {{1, 1, 1, 1, 1, 2, 2, 6}, {-11, -11, -11, -19, -19}, 3, tm5_dpch_codes, tm1_dpch_timings, tm5_6_levels,
     tm5_hs_pdsch_2_codes, tm5_hs_pdsch_2_level},
    {{1, 1, 1, 1, 1, 2, 4, 14}, {-11, -11, -11, -19, -19}, 3, tm5_dpch_codes, tm1_dpch_timings, tm5_14_levels,
     tm5_hs_pdsch_4_codes, tm5_hs_pdsch_4_level},
    {{1, 1, 1, 1, 1, 2, 8, 30}, {-11, -11, -11, -19, -19}, 3, tm5_dpch_codes, tm1_dpch_timings, tm5_30_levels,
     tm5_hs_pdsch_8_codes, tm5_hs_pdsch_8_level},
}};

double level_at(std::span<const double> levels, int k) {
    return levels.size() == 1 ? levels[0] : levels[static_cast<std::size_t>(k)];
}

// The PN9 seed of a channel follows its rate code and code number, so that no two channels of a preset
// start their data from the same register state.
int32_t pn9_seed(int32_t rate, int32_t code) {
    switch (rate) {
        case 2: return 256 + code;
        case 3: return 384 + code;
        default: return 23 * code;  // rate code 6, the HS-PDSCH
    }
}

test_model_channel make_record(const preset& p, int group, int k) {
    const int row = dl_channel_groups[static_cast<std::size_t>(group)].first_row + k;
    test_model_channel c{};
    c.row = row;
    c.timing = 0;
    c.mod = 1;
    const auto uk = static_cast<std::size_t>(k);
    switch (group + 1) {
        case dl_type_hs_scch:
            c.rate = hs_scch_rate;
            c.no = tm5_hs_scch_codes[uk];
            c.power = tm5_hs_scch_levels[uk];
            break;
        case dl_type_hs_pdsch:
            c.rate = hs_pdsch_rate;
            c.no = p.hs_pdsch_codes[uk];
            c.power = level_at(p.hs_pdsch_levels, k);
            c.mod = 2;  // 16QAM
            break;
        case dl_type_dpch:
            c.rate = p.dpch_rate;
            c.no = p.dpch_codes[uk];
            c.power = level_at(p.dpch_levels, k);
            c.timing = p.dpch_timings[uk];
            break;
        default:  // the five channels with one fixed row each
            c.rate = fixed_channel_rate;
            c.no = fixed_channel_codes[static_cast<std::size_t>(group)];
            c.power = p.fixed_levels[static_cast<std::size_t>(group)];
            if (group + 1 == dl_type_pich) c.timing = pich_timing;
            break;
    }
    const bool carries_data = group + 1 != dl_type_p_cpich && group + 1 != dl_type_sch && group + 1 != dl_type_pich;
    c.data = carries_data ? 1 : 0;
    c.seed = carries_data ? pn9_seed(c.rate, c.no) : 0;
    return c;
}

void fill_entry(test_model_entry& e, const preset& p) {
    int count = 0;
    for (int g = 0; g < dl_group_count; ++g) {
        const int m = p.multiples[static_cast<std::size_t>(g)];
        e.channel_type[g] = {m > 0 ? state_on : state_off, static_cast<int16_t>(m > 0 ? m : 1)};
        for (int k = 0; k < m; ++k) e.channel[count++] = make_record(p, g, k);
    }
    e.count = static_cast<int16_t>(count);
}

void fill_entries(test_model_table& table, int first, int last) {
    for (int i = first; i <= last; ++i) {
        fill_entry(table[static_cast<std::size_t>(i)], presets[static_cast<std::size_t>(i)]);
    }
}

}  // namespace

void Set_Test_Model_Table_TM1(test_model_table& table) { fill_entries(table, 0, 2); }

void Set_Test_Model_Table_TM2_TM5(test_model_table& table) { fill_entries(table, 3, test_model_count - 1); }

}  // namespace settings
