#pragma once
// The console's clock_seconds reads the time of day. The window and terminal hosts count real time
// from their start, so the console is told what time of day that start was; headless runs keep
// their clock at midnight, so that they repeat.

namespace tw {

class Console;

// Sets the console's clock so that clock_seconds() is the local time of day, in seconds.
void set_wall_clock(Console& console);

}  // namespace tw
