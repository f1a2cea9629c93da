#pragma once
// How the setup screens and the speed screen step a setting with the arrow keys.

#include <functional>

#include "toolkit/keys.h"
#include "toolkit/session.h"

namespace tw {

// The arrow keys as the colour and speed screens read them: the key character as it comes, so
// the capital letters act as well and the small ones do not.
constexpr int arrow_direction(char key) {
  if (key == scan_up || key == scan_right) return 1;
  if (key == scan_down || key == scan_left) return -1;
  return 0;
}

// `value` + `direction`, going round at the end it moves past: up from `last` gives `first`, down
// from `first` gives `last`. Only the end in the direction of the move is looked at, so a value
// that came out of range from the file steps one at a time the other way.
constexpr int wrapped(int value, int direction, int first, int last) {
  value += direction;
  if (direction > 0 && value > last) return first;
  if (direction < 0 && value < first) return last;
  return value;
}

// How an arrow-step screen was left: Esc (keep nothing) or Enter (keep the new value).
enum class StepsEnd { cancelled, confirmed };

// The key loop of the arrow-step screens: each arrow key calls `step` with its direction; another
// key goes to `other_key`, which returns whether it took it; Esc and Enter end the loop; every key
// left over beeps and changes nothing.
StepsEnd step_with_arrows(Session& session, const std::function<void(int direction)>& step,
                          const std::function<bool(char key)>& other_key = {});

}  // namespace tw
