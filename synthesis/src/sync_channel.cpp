// Downlink synchronisation channel: the primary and secondary synchronisation codes in the first 256 chips of
// every slot, chosen by the scrambling code group (3GPP TS 25.213, 5.2.3).
#include "sync_channel.h"

#include <cmath>

#include "bit_sources.h"
#include "ovsf_spreading.h"
#include "vector_ops.h"
#include "work_area.h"

namespace synthesis {
namespace {

// The generalised hierarchical sequence a of TS 25.213, 5.2.3.1.
constexpr int seq_a[16] = {1, 1, 1, 1, 1, 1, -1, -1, 1, -1, 1, -1, 1, -1, -1, 1};
// Signs of the 16 blocks of a in the primary code.
constexpr int psc_blocks[16] = {1, 1, 1, -1, -1, 1, -1, -1, 1, 1, 1, -1, 1, -1, 1, 1};
// Signs of the 16 blocks of b (a with its second half negated) in z.
constexpr int z_blocks[16] = {1, 1, 1, -1, 1, 1, -1, -1, 1, -1, 1, -1, -1, -1, -1, -1};

constexpr int code_groups_period = 128;  // scrambling codes per code group
constexpr int code_arrays = 1 + ssc_count;
constexpr int code_doubles = code_arrays * 2 * sync_code_chips;  // 8,704

}  // namespace

int make_psc(iq_pair* codes) {
  for (int i = 0; i < sync_code_chips; ++i) {
    const double v = psc_blocks[i / 16] * seq_a[i % 16];
    codes[i] = {v, v};
  }
  return 0;
}

int make_ssc(iq_pair* codes, int k) {
  // h: row 16 (k - 1) of the 256 x 256 Hadamard matrix, which is the channelisation code
  // C(256, reverse of 16 (k - 1) in 8 bits).
  double h[sync_code_chips];
  make_ovsf_code(h, sync_code_chips, reverse_bits(16 * (k - 1), 8));
  for (int i = 0; i < sync_code_chips; ++i) {
    const int b = i % 16 < 8 ? seq_a[i % 16] : -seq_a[i % 16];
    const double v = h[i] * (z_blocks[i / 16] * b);
    codes[i] = {v, v};
  }
  return 0;
}

int sch_code_group(int scrambling_no) {
  // Unsigned, so that a negative number still names a group inside the table.
  return static_cast<int>(static_cast<unsigned>(scrambling_no) / code_groups_period % ssc_groups);
}

int build_sch(const synth_params& request, const dl_channel_rec& rec) {
  const int n = chips_per_frame * request.signal_length;
  auto* const codes = reinterpret_cast<iq_pair*>(reserve_scratch(code_doubles));
  make_psc(codes);
  for (int k = 1; k <= ssc_count; ++k) make_ssc(codes + k * sync_code_chips, k);

  fill_complex(channel_buffer, 0.0, 0.0, n);
  const std::uint8_t* const allocation = ssc_allocation[sch_code_group(request.scrambling_no)];
  const int slots = slots_per_frame * request.signal_length;
  for (int s = 0; s < slots; ++s) {
    iq_pair* const slot = channel_buffer + s * chips_per_slot;
    add_complex(slot, codes, slot, sync_code_chips);
    add_complex(slot, codes + allocation[s % slots_per_frame] * sync_code_chips, slot, sync_code_chips);
  }
  scale_complex(channel_buffer, channel_buffer, 0.5 * std::pow(10.0, 0.05 * rec.power), n);
  release_scratch(code_doubles);
  return 0;
}

}  // namespace synthesis
