#include "shell/program.h"

#include "console/console.h"

namespace tw {

// Until the menus exist: a test screen that shows the console works.
void run_program(Console& console, const ProgramSettings&) {
  console.set_mode(ScreenMode::text80);
  console.set_colour(14, 1);
  console.clear_screen();
  console.locate(12, 30);
  console.put_text("Tarnwick console test", true);
  console.read_key();
}

}  // namespace tw
