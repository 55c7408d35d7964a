// Buffers shared by the benchmarks, sized for the largest request and allocated once per process.
#pragma once

#include <vector>

#include "omsilo.h"

namespace synthesis::bench {

constexpr int largest_samples = 50 * 38'400 * 4;  // os 50, 4 frames
constexpr int program_work_area_doubles = 0xA00000;  // what the window program lends

struct buffers {
  std::vector<iq_pair> iq = std::vector<iq_pair>(largest_samples);
  std::vector<iq_pair> ref = std::vector<iq_pair>(38'400 * 4);
  std::vector<iq_pair> chips = std::vector<iq_pair>(38'400 * 4);
  std::vector<double> work = std::vector<double>(program_work_area_doubles);
};

// The process's buffers, first touched here so that page faults stay out of the timings.
inline buffers& shared_buffers() {
  static buffers b;
  return b;
}

}  // namespace synthesis::bench
