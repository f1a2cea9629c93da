#pragma once
// The program itself: start-up, the title sequence and the main menu loop, until QUIT.

#include <optional>
#include <string>

namespace tw {

class Console;

struct ProgramSettings {
  // The number shown in the unexpected-error box; unset keeps the built-in default.
  std::optional<std::string> support_telephone;
};

// Runs the program on `console` until the user chooses QUIT. Frontends end a session early by
// throwing SessionEnded, which passes through.
void run_program(Console& console, const ProgramSettings& settings = {});

}  // namespace tw
