// The console's clock and random numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "console/console.h"
#include "console/files.h"
#include "host/headless_host.h"

namespace tw {
namespace {

TEST(RandomUnit, LiesInZeroToOneOnAGridThatKeepsWholeNumbersExact) {
  HeadlessHost host;
  Console console{host, FileSystem(".")};
  console.set_fixed_seed(99);
  console.randomize();
  // Each value is a whole number over 2^32, so r x n of a small n lands on a whole number exactly
  // when it should, and the random whole number 1..n is never pushed below its boundary.
  constexpr double grid = 4294967296.0;
  for (int i = 0; i < 20000; ++i) {
    const double r = console.random_unit();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    ASSERT_EQ(r * grid, std::floor(r * grid)) << r;
  }
}

TEST(RandomUnit, AFixedSeedRepeatsTheSequence) {
  std::vector<double> runs[2];
  for (auto& run : runs) {
    HeadlessHost host;
    Console console{host, FileSystem(".")};
    console.set_fixed_seed(7);
    console.randomize();
    for (int i = 0; i < 5; ++i) run.push_back(console.random_unit());
  }
  EXPECT_EQ(runs[0], runs[1]);
}

TEST(ClockSeconds, CountsFromTheOriginAndWrapsAtMidnight) {
  HeadlessHost host;
  Console console{host, FileSystem(".")};
  console.set_clock_origin(86399.5);
  EXPECT_DOUBLE_EQ(console.clock_seconds(), 86399.5);
  console.delay_steps(5000);  // one second
  EXPECT_NEAR(console.clock_seconds(), 0.5, 1e-9);
}

}  // namespace
}  // namespace tw
