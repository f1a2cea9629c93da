#pragma once
// The screen's words as the page's copy for screen readers gets them. A screen that blinks by
// writing and wiping its own text (a placeholder in a gap) turns its words back and forth on every
// phase; sent each time, the page would rebuild the copy and read the row out as news on every
// blink. Once the words only alternate between the same two texts, with no input taken between,
// the copy keeps the fuller of them (the blink's visible phase, as the copy of a blinking
// character always holds the character) until the screen shows something else.

#include <cstdint>
#include <string>

#include "console/console.h"

namespace tw {

class ScreenTextCopy {
 public:
  // The two texts must turn within this to count as a blink's phases.
  static constexpr TimeUs longest_blink_phase_us = 1'000'000;

  // Whether the page is to be given `text`, the screen's words at `now_us` after `inputs_taken`
  // keys and clicks; when it is, it is taken as the page's copy from here on.
  bool take(const std::string& text, std::uint64_t inputs_taken, TimeUs now_us);

 private:
  struct Sent {
    std::string text;
    std::uint64_t inputs_taken = 0;
    TimeUs at_us = 0;
  };
  // The copy the page holds, and the two texts given before it, newest first.
  Sent sent_, previous_, earlier_;
  bool any_sent_ = false;
  // While the screen blinks, its other phase's words (the page holds the fuller phase); empty
  // otherwise (a screen's words are never empty: each row ends in a line end).
  std::string other_phase_;
};

}  // namespace tw
