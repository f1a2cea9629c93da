#pragma once
// The console's clock_seconds reads the time of day. The window and terminal hosts count real time
// from their start, so the console is told what time of day that start was; headless runs keep
// their clock at midnight, so that they repeat. The calendar day (Console::calendar_day) starts at
// the local date in every frontend; a headless run may name another (--today).

#include <cstdint>

namespace tw {

class Console;

// Sets the console's clock so that clock_seconds() is the local time of day, in seconds, and
// calendar_day() the local date.
void set_wall_clock(Console& console);

// Today's local date, in days since 1970-01-01.
std::int64_t local_calendar_day();

}  // namespace tw
