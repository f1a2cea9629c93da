/*
 * Lets the user step the speed setting and see each new value at once. The stepping works on a
 * local copy in the shown scale, and the shared configuration is changed and saved only after
 * Enter.
 */
#include "toolkit/speed_screen.h"

#include <string>

#include "console/console.h"
#include "toolkit/configuration.h"
#include "toolkit/number_text.h"
#include "toolkit/setting_steps.h"
#include "toolkit/text_colours.h"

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
  auto show = [&] { console.put_text_at(24, 20, "Current Speed: " + number_text(shown)); };
  show();
  const StepsEnd end = step_with_arrows(session, [&](int direction) {
    // The range 1 to 25 matches settings 24 down to 0. A setting of 30 from the file starts at -5:
    // up gives -4, down goes straight to 25.
    shown = wrapped(shown, direction, 1, 25);
    show();
  });
  // Only the local value has moved so far, so there is nothing to undo.
  if (end == StepsEnd::cancelled) return;
  session.config.speed = static_cast<float>(25 - shown);
  save_configuration(session, writing_changes);
  console.clear_screen();
}

}  // namespace tw
