#pragma once
// The program itself: start-up, the title sequence and the main menu loop, until QUIT.

#include <cstdint>
#include <optional>
#include <string>

namespace tw {

class Console;

struct ProgramSettings {
  // The number shown in the unexpected-error box; unset keeps the built-in default.
  std::optional<std::string> support_telephone;
  // The student's exam day (days since 1970-01-01), which caps the record's intervals.
  std::optional<std::int64_t> exam_day;
};

// Runs the program on `console` until the user chooses QUIT. Frontends end a session early by
// throwing SessionEnded, which passes through.
void run_program(Console& console, const ProgramSettings& settings = {});

}  // namespace tw
