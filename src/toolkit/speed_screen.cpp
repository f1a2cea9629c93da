#include "toolkit/speed_screen.h"

#include <string>

#include "console/console.h"
#include "toolkit/configuration.h"
#include "toolkit/number_text.h"
#include "toolkit/setting_steps.h"
#include "toolkit/text_colours.h"
#include "toolkit/wait_key.h"

namespace tw {

void speed_screen(Session& session) {
  Console& console = session.console;
  set_text_colours(session);
  console.clear_screen();
  // The screen shows 25 - speed setting, so a larger value means shorter pauses.
  int shown = 25 - session.config.speed_setting();
  const char* const texts[] = {
      "Different computers today run at different speeds.",
      "You may want to change the value below,",
      "to a more suitable speed for your system.",
      "This change will be written to disk and will affect",
      "all the programmes in this package. Some of the other",
      "programmes allow you to change the speed for that",
      "selection only.",
      "Use the arrow keys to raise or lower the speed.",
      "Press <Enter> to confirm the new speed or <ESC> to",
      "return to the Menu without making any change.",
  };
  const int rows[] = {8, 9, 10, 12, 13, 14, 15, 18, 19, 20};
  for (int i = 0; i < 10; ++i) console.put_text_at(rows[i], 10, texts[i]);
  for (;;) {
    console.put_text_at(24, 20, "Current Speed: " + number_text(shown));
    char key;
    int direction;
    // Keys other than the arrows, Esc and Enter beep and leave the screen as it is.
    for (;;) {
      key = wait_key(session);
      direction = arrow_direction(key);
      if (direction != 0 || key == key_esc || key == key_enter) break;
      console.beep();
    }
    if (key == key_esc) return;
    if (key == key_enter) {
      session.config.speed = static_cast<float>(25 - shown);
      save_configuration(session, writing_changes);
      console.clear_screen();
      return;
    }
    shown = wrapped(shown, direction, 1, 25);
  }
}

}  // namespace tw
