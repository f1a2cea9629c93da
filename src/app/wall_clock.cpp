/*
 * Ties the console's clock and calendar to the local time and date of the machine.
 */
#include "app/wall_clock.h"

#include <chrono>
#include <ctime>

#include "console/console.h"

namespace tw {

void set_wall_clock(Console& console) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The part of the second that whole time_t seconds cannot hold.
  const double fraction =
      std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(seconds)).count();
  const double time_of_day = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
  // At 09:00:00 with 2,000,000 us already counted, the origin is 32400 - 2 = 32398.
  console.set_clock_origin(time_of_day - static_cast<double>(console.now_us()) / 1e6);
  console.set_calendar_origin(local_calendar_day());
}

std::int64_t local_calendar_day() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  const std::chrono::year_month_day date{
      std::chrono::year{local.tm_year + 1900},
      std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
      std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
  // The local date is counted as if it were UTC, so the number changes at local midnight.
  return std::chrono::sys_days{date}.time_since_epoch().count();
}

}  // namespace tw
