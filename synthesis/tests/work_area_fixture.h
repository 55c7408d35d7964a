// A work area of the smallest size the library accepts, partitioned as an entry point does, for tests that call
// stages directly. Filled with NaN so that any value a stage reads before writing shows up.
#pragma once

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "work_area.h"

namespace synthesis {

class work_area_test : public ::testing::Test {
 protected:
  void SetUp() override {
    work_.assign(work_area_doubles, std::numeric_limits<double>::quiet_NaN());
    partition_work_area(work_.data());
  }
  std::vector<double> work_;
};

}  // namespace synthesis
