/*
 * Checks that set_wall_clock makes the console tell the local time of day even when the host's
 * clock has moved ahead.
 */
#include "app/wall_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "console/console.h"
#include "console/files.h"
#include "host/headless_host.h"

namespace tw {
namespace {

double local_time_of_day() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

TEST(WallClock, ClockSecondsReadTheLocalTimeOfDayWhateverTheHostClockSays) {
  HeadlessHost host;
  Console console(host, FileSystem("."));
  console.delay_steps(3600L * 1'000'000 / Console::delay_step_us);  // the host clock is an hour on
  set_wall_clock(console);
  const double difference = std::fabs(console.clock_seconds() - local_time_of_day());
  // Readings either side of midnight, say 86399.5 and 0, count as 0.5 seconds apart. The tolerance
  // covers the whole-second local time.
  EXPECT_LT(std::min(difference, 86400 - difference), 2.0);
}

}  // namespace
}  // namespace tw
