/*
 * Runs the key loop of the arrow-step screens, turning each key into a step, an ending or a beep.
 */
#include "toolkit/setting_steps.h"

#include "console/console.h"
#include "toolkit/wait_key.h"

namespace tw {

StepsEnd step_with_arrows(Session& session, const std::function<void(int direction)>& step,
                          const std::function<bool(char key)>& other_key) {
  for (;;) {
    const char key = wait_key(session);
    // Arrows, Esc and Enter are tested first, so other_key never receives them.
    if (const int direction = arrow_direction(key); direction != 0) {
      step(direction);
    } else if (key == key_esc) {
      return StepsEnd::cancelled;
    } else if (key == key_enter) {
      return StepsEnd::confirmed;
    } else if (!other_key || !other_key(key)) {
      session.console.beep();
    }
  }
}

}  // namespace tw
