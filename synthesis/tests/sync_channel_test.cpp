/*
 * Checks the synchronisation channel pieces. It tests the 256-chip primary code and the secondary
 * codes 1 to 16, the 64 x 15 ssc_allocation table (against a data file and for comma-freeness),
 * the map from scrambling number to code group, and build_sch's output. Code tests go through
 * real_sequence, which first asserts I = Q and ±1 chips, so that sums and comparisons are exact
 * integer arithmetic. The build_sch tests run on the NaN-filled work area fixture. They fill
 * channel_buffer with a sentinel so that both skipped zeros and writes past the signal show up.
 */
#include "sync_channel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "vector_ops.h"
#include "work_area.h"
#include "work_area_fixture.h"

namespace synthesis {
namespace {

using code_chips = std::vector<iq_pair>;

code_chips psc() {
  code_chips c(256);
  make_psc(c.data());
  return c;
}

code_chips ssc(int k) {
  code_chips c(256);
  make_ssc(c.data(), k);
  return c;
}

// Real sequence of a code whose chips carry I = Q, checking that they do and that each is +1 or -1.
std::vector<int> real_sequence(const code_chips& c) {
  std::vector<int> v;
  for (const iq_pair& chip : c) {
    EXPECT_EQ(chip.i, chip.q);
    EXPECT_TRUE(chip.i == 1.0 || chip.i == -1.0) << chip.i;
    // The cast is exact because each chip was just checked to be +1 or -1.
    v.push_back(static_cast<int>(chip.i));
  }
  return v;
}

TEST(ssc_allocation, BuiltInTableMatchesTheDataFile) {
  std::ifstream in(SSC_TABLE_CSV);
  ASSERT_TRUE(in) << SSC_TABLE_CSV;
  std::string line;
  int group = 0;
  while (std::getline(in, line)) {
    // Blank lines and lines that start with '#' are skipped. Each remaining line is one group, in
    // order, holding 15 comma-separated code numbers.
    if (line.empty() || line[0] == '#') continue;
    ASSERT_LT(group, 64);
    std::istringstream fields(line);
    std::string field;
    int slot = 0;
    while (std::getline(fields, field, ',')) {
      // The test asserts before indexing, so an overlong row stops the test instead of reading
      // past slot 14.
      ASSERT_LT(slot, 15) << "group " << group;
      EXPECT_EQ(ssc_allocation[group][slot], std::stoi(field)) << "group " << group << " slot " << slot;
      ++slot;
    }
    EXPECT_EQ(slot, 15) << "group " << group;
    ++group;
  }
  EXPECT_EQ(group, 64);
}

// A receiver finds both the group and the frame timing from any 15 consecutive slots only because no cyclic shift
// of a group's code word equals another shift of any code word (TS 25.213, 5.2.3.2).
TEST(ssc_allocation, CodeWordsAreCommaFree) {
  // 64 groups times 15 shifts gives 960 words, and insert fails on any repeat. A repeat can be a
  // shift of one group equal to a shift of another, or a word that equals one of its own shifts.
  std::set<std::vector<int>> seen;
  for (int g = 0; g < 64; ++g) {
    for (int shift = 0; shift < 15; ++shift) {
      std::vector<int> word;
      for (int s = 0; s < 15; ++s) {
        const int k = ssc_allocation[g][(s + shift) % 15];
        // Code numbers must be 1 to 16, the range ssc accepts.
        ASSERT_TRUE(k >= 1 && k <= 16) << g;
        word.push_back(k);
      }
      EXPECT_TRUE(seen.insert(word).second) << "group " << g << " shift " << shift;
    }
  }
}

TEST(sync_codes, CodeGroupOfScramblingNumber) {
  // The expected group is (n / 128) mod 64. For example, 2,053 gives 16, 8,192 gives 64 mod 64 =
  // 0, and 262,142 gives 2,047 mod 64 = 63.
  const int rows[][2] = {{0, 0},  {127, 0},  {128, 1},       {255, 1},     {16 * 128 + 5, 16},
                         {8'191, 63}, {8'192, 0}, {8'192 + 128, 1}, {262'142, 63}};
  for (const auto& r : rows) EXPECT_EQ(sch_code_group(r[0]), r[1]) << r[0];
  // Negative numbers need only yield some group in [0, 64), not a particular one.
  for (int n : {-1, -128, -1'000'000}) {
    const int g = sch_code_group(n);
    EXPECT_TRUE(g >= 0 && g < 64) << n;
  }
}

TEST(sync_codes, PrimaryCodeIsTheHierarchicalSequence) {
  const int a[16] = {1, 1, 1, 1, 1, 1, -1, -1, 1, -1, 1, -1, 1, -1, -1, 1};
  const std::vector<int> p = real_sequence(psc());
  // Blocks 0, 3 and 15 of <a, a, a, -a, -a, a, -a, -a, a, a, a, -a, a, -a, a, a>.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(p[i], a[i]);
    EXPECT_EQ(p[48 + i], -a[i]);
    EXPECT_EQ(p[240 + i], a[i]);
  }
}

TEST(sync_codes, SecondaryCodesAreHadamardRowsTimesZ) {
  // Code 1 uses Hadamard row 0 (all ones), so it is z itself; z begins with b = <a1..a8, -a9..-a16>.
  const std::vector<int> z = real_sequence(ssc(1));
  // b is a with its last eight chips negated.
  const int b[16] = {1, 1, 1, 1, 1, 1, -1, -1, -1, 1, -1, 1, -1, 1, 1, -1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(z[i], b[i]);
  for (int k = 2; k <= 16; ++k) {
    const std::vector<int> s = real_sequence(ssc(k));
    for (int i = 0; i < 256; ++i) {
      // Entry i of Sylvester row r is (-1)^popcount(r & i). For code 2, r = 16, so chips with bit
      // 4 set (16 to 31, 48 to 63, and so on) are negated.
      const int h = __builtin_popcount((16 * (k - 1)) & i) % 2 == 0 ? 1 : -1;  // Sylvester Hadamard row
      ASSERT_EQ(s[i], h * z[i]) << "code " << k << " chip " << i;
    }
  }
}

TEST(sync_codes, PrimaryAndSecondaryCodesAreOrthogonal) {
  // Index 0 is the primary code and 1 to 16 are the secondary codes. Dot products must be 256 on
  // the diagonal and 0 elsewhere.
  std::vector<std::vector<int>> codes{real_sequence(psc())};
  for (int k = 1; k <= 16; ++k) codes.push_back(real_sequence(ssc(k)));
  for (size_t x = 0; x < codes.size(); ++x) {
    for (size_t y = 0; y < codes.size(); ++y) {
      int dot = 0;
      for (int i = 0; i < 256; ++i) dot += codes[x][i] * codes[y][i];
      EXPECT_EQ(dot, x == y ? 256 : 0) << x << "," << y;
    }
  }
}

class sch_test : public work_area_test {};

TEST_F(sch_test, SlotsCarryPrimaryPlusAllocatedSecondaryCode) {
  struct row {
    int scrambling_no, frames;
    double power_db;
  };
  const row rows[] = {{0, 1, 0.0}, {0, 4, 0.0}, {16 * 128 + 5, 2, -3.5}, {8'191, 3, 6.02}, {262'142, 4, -20.0}};
  const code_chips primary = psc();
  for (const row& r : rows) {
    SCOPED_TRACE(r.scrambling_no);
    // The sentinel 5 - 5j must survive past the signal, and chips 256 to 2,559 of every slot must
    // be overwritten with zeros.
    fill_complex(channel_buffer, 5.0, -5.0, max_chips);
    // A nonzero top checks that build_sch returns scratch_top to whatever value it found.
    scratch_top = 32;
    synth_params request{};
    request.scrambling_no = r.scrambling_no;
    request.signal_length = r.frames;
    dl_channel_rec rec{2, 0, 0, r.power_db, 0, 0, 0, 0};
    build_sch(request, rec);
    EXPECT_EQ(scratch_top, 32);

    // The amplitude is 0.5 * 10^(dB / 20). At -20 dB this gives 0.05, and at 0 dB the two ±1 codes
    // sum to -2, 0 or 2, which scale to -1, 0 or 1.
    const double scale = 0.5 * std::pow(10.0, 0.05 * r.power_db);
    const int group = (r.scrambling_no / 128) % 64;
    const int n = 38'400 * r.frames;
    // There are 15 slots of 2,560 chips per frame. Slot s uses allocation column s mod 15, so
    // every frame repeats the group's code word.
    for (int slot = 0; slot < 15 * r.frames; ++slot) {
      const code_chips secondary = ssc(ssc_allocation[group][slot % 15]);
      const iq_pair* chips = channel_buffer + 2'560 * slot;
      for (int i = 0; i < 256; ++i) {
        const double want = (primary[i].i + secondary[i].i) * scale;
        ASSERT_EQ(chips[i].i, want) << "slot " << slot << " chip " << i;
        ASSERT_EQ(chips[i].q, want) << "slot " << slot << " chip " << i;
      }
      for (int i = 256; i < 2'560; ++i) ASSERT_TRUE(chips[i].i == 0.0 && chips[i].q == 0.0) << slot << "/" << i;
    }
    for (int k = n; k < max_chips; ++k) {
      ASSERT_TRUE(channel_buffer[k].i == 5.0 && channel_buffer[k].q == -5.0) << "chip " << k << " past the signal";
    }
  }
}

TEST_F(sch_test, FirstChipOfEveryFrameAtZeroDb) {
  synth_params request{};
  request.signal_length = 4;
  build_sch(request, dl_channel_rec{2, 0, 0, 0.0, 0, 0, 0, 0});
  for (int f = 0; f < 4; ++f) {
    EXPECT_EQ(channel_buffer[38'400 * f].i, 1.0) << f;
    EXPECT_EQ(channel_buffer[38'400 * f].q, 1.0) << f;
  }
}

}  // namespace
}  // namespace synthesis
