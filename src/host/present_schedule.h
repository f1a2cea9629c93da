#pragma once
// When a frontend that draws the whole picture (the window, the browser) must draw it again: after
// the console's screen changed, and when a phase of blinking characters or of the cursor turns.
// Character blink runs at about 1.9 Hz, as on the PC's adapter; the cursor twice as fast.

#include <cstdint>
#include <optional>

#include "console/console.h"

namespace tw {

class PresentSchedule {
 public:
  static constexpr TimeUs blink_half_period_us = 266'667;
  static constexpr TimeUs cursor_half_period_us = 133'333;

  static bool blink_on(TimeUs now) { return (now / blink_half_period_us) % 2 == 0; }
  static bool cursor_on(TimeUs now) { return (now / cursor_half_period_us) % 2 == 0; }

  // When the picture next changes by itself (a blink or cursor phase ends), or forever.
  TimeUs next_phase_change(const Console& console, TimeUs now);

  // Whether the picture at `now` differs from the one presented last (or `force`); when it does,
  // it is taken as presented from here on.
  bool take_present(const Console& console, TimeUs now, bool force = false);

  // The phases of the picture take_present last took.
  bool presented_blink() const { return presented_blink_; }
  bool presented_cursor() const { return presented_cursor_; }
  // Whether the visible text page has blinking characters, as take_present last looked.
  bool screen_blinks() const { return screen_blinks_; }

 private:
  bool presented_ = false;
  std::uint64_t presented_change_ = 0;
  bool presented_blink_ = true;
  bool presented_cursor_ = true;
  int presented_cursor_row_ = 0, presented_cursor_column_ = 0;
  bool presented_cursor_visible_ = false;
  // Whether the visible page has blinking characters, for the change count it was checked at.
  std::optional<std::uint64_t> blink_checked_change_;
  bool screen_blinks_ = false;
};

}  // namespace tw
