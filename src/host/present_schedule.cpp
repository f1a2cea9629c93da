/*
 * Decides when the picture must be drawn again by comparing the console with a record of what was
 * last presented. take_present first has next_phase_change refresh the cached blink scan, then
 * tests the record and updates it only when it answers true. Both count phases from time 0.
 */
#include "host/present_schedule.h"

#include <algorithm>

namespace tw {

TimeUs PresentSchedule::next_phase_change(const Console& console, TimeUs now) {
  TimeUs next = forever_us;
  if (console.mode() != ScreenMode::text80) return next;
  if (blink_checked_change_ != console.change_count()) {
    blink_checked_change_ = console.change_count();
    const auto& video = console.video_memory();
    const std::size_t page = static_cast<std::size_t>(console.visual_page()) * text_page_bytes;
    screen_blinks_ = false;
    // Attributes are the odd bytes of the page; bit 7 marks a blinking character, and the first
    // one found ends the scan.
    for (std::size_t at = page + 1; at < page + text_cells_bytes && !screen_blinks_; at += 2)
      screen_blinks_ = (video[at] & 0x80) != 0;
  }
  // The next multiple of the half period strictly after now: 300000 / 266667 is 1, so the phase
  // ends at 533334.
  if (screen_blinks_)
    next = std::min(next, (now / blink_half_period_us + 1) * blink_half_period_us);
  if (console.display().cursor.visible)
    next = std::min(next, (now / cursor_half_period_us + 1) * cursor_half_period_us);
  return next;
}

bool PresentSchedule::take_present(const Console& console, TimeUs now, bool force) {
  const CursorState& cursor = console.display().cursor;
  next_phase_change(console, now);  // refreshes screen_blinks_
  const bool text = console.mode() == ScreenMode::text80;
  // Outside text mode screen_blinks_ keeps its last value, hence the test of text before it.
  const bool changed = force || !presented_ || presented_change_ != console.change_count() ||
                       (text && screen_blinks_ && presented_blink_ != blink_on(now)) ||
                       (text && cursor.visible && presented_cursor_ != cursor_on(now)) ||
                       presented_cursor_visible_ != cursor.visible ||
                       presented_cursor_row_ != cursor.row ||
                       presented_cursor_column_ != cursor.column;
  if (!changed) return false;
  presented_ = true;
  presented_change_ = console.change_count();
  presented_blink_ = blink_on(now);
  presented_cursor_ = cursor_on(now);
  presented_cursor_visible_ = cursor.visible;
  presented_cursor_row_ = cursor.row;
  presented_cursor_column_ = cursor.column;
  return true;
}

}  // namespace tw
