#pragma once
// The program itself: start-up, the title sequence and the main menu loop, until QUIT.

namespace tw {

class Console;

struct ProgramSettings {
  // Shown in the unexpected-error box.
  const char* support_telephone = "0800 555 0142";
};

// Runs the program on `console` until the user chooses QUIT. Frontends end a session early by
// throwing SessionEnded, which passes through.
void run_program(Console& console, const ProgramSettings& settings = {});

}  // namespace tw
