#include "console/console.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <utility>

#include "console/errors.h"
#include "console/files.h"

namespace tw {

struct RandomGenerator {
  std::mt19937 engine{12345};
};

namespace {
constexpr std::uint8_t blank = ' ';

int columns_of(ScreenMode mode) {
  return mode == ScreenMode::text80 ? text_columns : graphics_text_columns;
}
}  // namespace

Console::Console(Host& host, FileSystem files)
    : host_(host),
      files_(std::make_unique<FileSystem>(std::move(files))),
      random_(std::make_unique<RandomGenerator>()) {
  set_mode(ScreenMode::text80);
  keyboard_.set_intake([this](const std::string& key) {
    if (key != extended_key(scan_code::f9)) return false;
    reading_.toggle(*this);
    return true;
  });
  mouse_.set_taken_observer([this] { input_taken(); });
}

Console::~Console() = default;

// ---------------------------------------------------------------- modes and pages

void Console::set_mode(ScreenMode mode) {
  display_.mode = mode;
  active_page_ = 0;
  display_.visual_page = 0;
  display_.cursor = CursorState{};
  wrap_pending_ = false;
  xor_blocks_.clear();
  if (mode == ScreenMode::text80) {
    for (std::size_t i = 0; i < video_.size(); i += 2) {
      video_[i] = blank;
      video_[i + 1] = text_attribute(foreground_ & 15, background_ & 7);
    }
  } else {
    video_.fill(0);
    display_.graphics_background = 0;
    display_.graphics_palette = 1;
  }
  reading_.screen_cleared();
  focus_.reset();
  mark_changed();
}

void Console::set_pages(int active, int visual) {
  const int pages = display_.mode == ScreenMode::text80 ? text_pages : 1;
  if (active < 0 || active >= pages || visual < 0 || visual >= pages)
    raise_error(error_code::illegal_function_call, "screen page");
  active_page_ = active;
  display_.visual_page = visual;
  mark_changed();
}

void Console::copy_page(int from, int to) {
  if (display_.mode != ScreenMode::text80 || from < 0 || from >= text_pages || to < 0 ||
      to >= text_pages)
    raise_error(error_code::illegal_function_call, "copy_page");
  std::memmove(video_.data() + to * text_page_bytes, video_.data() + from * text_page_bytes,
               text_page_bytes);
  mark_changed();
}

void Console::clear_screen() {
  if (display_.mode == ScreenMode::text80) {
    const std::uint8_t attribute = text_attribute(foreground_ & 15, background_);
    std::uint8_t* page = video_.data() + active_page_ * text_page_bytes;
    for (std::size_t i = 0; i < text_cells_bytes; i += 2) {
      page[i] = blank;
      page[i + 1] = attribute;
    }
  } else {
    video_.fill(0);
    xor_blocks_.clear();
  }
  display_.cursor.row = 1;
  display_.cursor.column = 1;
  wrap_pending_ = false;
  reading_.screen_cleared();
  focus_.reset();
  mark_changed();
}

// ---------------------------------------------------------------- text output

void Console::check_text_position(int row, int column) const {
  if (row < 1 || row > text_rows || column < 1 || column > columns_of(display_.mode))
    raise_error(error_code::illegal_function_call,
                "position " + std::to_string(row) + "," + std::to_string(column));
}

void Console::locate(int row, int column) {
  check_text_position(row, column);
  display_.cursor.row = row;
  display_.cursor.column = column;
  wrap_pending_ = false;
  mark_changed();
}

void Console::locate(int row, int column, bool cursor_visible) {
  locate(row, column);
  display_.cursor.visible = cursor_visible;
}

void Console::locate(int row, int column, bool cursor_visible, int first_scan_line,
                     int last_scan_line) {
  if (first_scan_line < 0 || first_scan_line > 31 || last_scan_line < 0 || last_scan_line > 31)
    raise_error(error_code::illegal_function_call, "cursor shape");
  locate(row, column, cursor_visible);
  display_.cursor.first_scan_line = first_scan_line;
  display_.cursor.last_scan_line = last_scan_line;
}

void Console::set_colour(int foreground, int background) {
  if (display_.mode == ScreenMode::graphics320) {
    // In graphics mode the colour statement sets the background and the palette.
    set_graphics_colour(foreground, background);
    return;
  }
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15)
    raise_error(error_code::illegal_function_call, "colour");
  foreground_ = foreground;
  background_ = background & 7;
}

void Console::set_graphics_colour(int background, int palette) {
  if (background < 0 || background > 15 || palette < 0 || palette > 1)
    raise_error(error_code::illegal_function_call, "graphics colour");
  display_.graphics_background = background;
  display_.graphics_palette = palette;
  mark_changed();
}

void Console::scroll_text_window() {
  // Rows 1-24 move up one row; row 24 is blanked in the current colours. Row 25 stays.
  if (display_.mode == ScreenMode::text80) {
    std::uint8_t* page = video_.data() + active_page_ * text_page_bytes;
    std::memmove(page, page + text_columns * 2, static_cast<std::size_t>(23 * text_columns * 2));
    const std::uint8_t attribute = text_attribute(foreground_ & 15, background_);
    for (int c = 0; c < text_columns; ++c) {
      page[(23 * text_columns + c) * 2] = blank;
      page[(23 * text_columns + c) * 2 + 1] = attribute;
    }
  } else {
    scroll_graphics_text_window();
  }
}

void Console::advance_line() {
  wrap_pending_ = false;
  display_.cursor.column = 1;
  if (display_.cursor.row < text_rows - 1) {
    ++display_.cursor.row;
  } else {
    // A line end on row 24 (or on row 25, reached only by locate) scrolls the text window.
    scroll_text_window();
    display_.cursor.row = text_rows - 1;
  }
}

void Console::put_text_char(std::uint8_t ch) {
  const std::size_t offset =
      text_cell_offset(active_page_, display_.cursor.row, display_.cursor.column);
  video_[offset] = ch;
  video_[offset + 1] = text_attribute(foreground_, background_);
}

void Console::put_text(std::string_view text, bool line_end) {
  const int columns = columns_of(display_.mode);
  for (char c : text) {
    // The wrap past the last column happens when the next character comes, so that a full row
    // followed by a line end does not leave an empty row behind it.
    if (wrap_pending_) advance_line();
    const auto ch = static_cast<std::uint8_t>(c);
    if (display_.mode == ScreenMode::text80)
      put_text_char(ch);
    else
      put_graphics_char(ch);
    if (display_.cursor.column < columns)
      ++display_.cursor.column;
    else
      wrap_pending_ = true;
  }
  if (line_end) advance_line();
  mark_changed();
}

std::string Console::read_line() {
  std::string line;
  const bool was_visible = display_.cursor.visible;
  display_.cursor.visible = true;
  for (;;) {
    const std::string key = read_key();
    if (key.size() != 1) continue;
    const char ch = key[0];
    if (ch == '\r') break;
    if (ch == '\b') {
      if (!line.empty() && display_.cursor.column > 1) {
        line.pop_back();
        --display_.cursor.column;
        put_text(" ");
        --display_.cursor.column;
        wrap_pending_ = false;
      }
      continue;
    }
    // The line stays on its row: typing stops one short of the last column, so the echo can
    // neither wrap nor scroll the screen.
    if (static_cast<unsigned char>(ch) < 32 || display_.cursor.column >= columns_of(display_.mode))
      continue;
    line.push_back(ch);
    put_text(std::string_view(&ch, 1));
  }
  put_text("", true);
  display_.cursor.visible = was_visible;
  return line;
}

// ---------------------------------------------------------------- keyboard and waiting

std::string Console::poll_key() {
  if (keyboard_.empty()) host_collect_input();
  // A look that finds nothing takes one delay step, ended early by a key: a loop that polls
  // between its pauses then keeps the same pace on every machine and sleeps instead of spinning.
  if (keyboard_.empty()) {
    pause_until_key(host_.now_us() + delay_step_us);
    if (keyboard_.empty()) return {};
  }
  input_taken();
  return keyboard_.pop();
}

std::string Console::read_key() {
  if (keyboard_.empty()) host_collect_input();
  while (keyboard_.empty()) host_wait_until(forever_us, true);
  input_taken();
  return keyboard_.pop();
}

void Console::flush_keys() { keyboard_.clear(); }

void Console::wait_for_input() {
  // Until this returns (or a frontend ends the session), a mouse event ends the wait too.
  waiting_for_mouse_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{waiting_for_mouse_};
  if (!input_ready()) host_collect_input();
  while (!input_ready()) host_wait_until(forever_us, true);
}

void Console::wait_seconds(double seconds) {
  if (!(seconds > 0)) return;
  const TimeUs deadline = host_.now_us() + static_cast<TimeUs>(std::llround(seconds * 1e6));
  if (keyboard_.empty()) host_collect_input();
  while (keyboard_.empty() && host_.now_us() < deadline) host_wait_until(deadline, true);
}

void Console::host_wait_until(TimeUs deadline_us, bool wake_on_key) {
  reading_.check(*this, wake_on_key);
  host_.wait_until(*this, deadline_us, wake_on_key);
}

void Console::host_collect_input() {
  reading_.check(*this, true);
  host_.collect_input(*this);
}

void Console::pause_until(TimeUs deadline_us) {
  while (host_.now_us() < deadline_us) host_wait_until(deadline_us, false);
}

void Console::pause_until_key(TimeUs deadline_us) {
  while (keyboard_.empty() && host_.now_us() < deadline_us) host_wait_until(deadline_us, true);
}

std::string Console::blink_until_key(long shown_steps, long hidden_steps,
                                     const std::function<void(bool shown)>& draw) {
  const TimeUs look_after_us =
      (std::max(0L, shown_steps) + std::max(0L, hidden_steps)) * delay_step_us;
  if (hidden_steps > 0 && !host_.shows_screen_for(hidden_steps * delay_step_us)) {
    const TimeUs start_us = host_.now_us();
    if (keyboard_.empty()) host_collect_input();
    while (keyboard_.empty()) host_wait_until(forever_us, true);
    // Each blink looks for a key once its two phases are over and then for one delay step.
    const TimeUs into_blink_us = (host_.now_us() - start_us) % (look_after_us + delay_step_us);
    if (into_blink_us < look_after_us) pause_until(host_.now_us() + look_after_us - into_blink_us);
    return poll_key();
  }
  for (;;) {
    delay_steps(shown_steps);
    draw(false);
    delay_steps(hidden_steps);
    draw(true);
    std::string key = poll_key();
    if (!key.empty()) return key;
  }
}

void Console::delay_steps(long steps) {
  if (steps <= 0) return;
  pause_until(host_.now_us() + steps * delay_step_us);
}

void Console::animation_pause() {
  if (!host_.paces_animations()) return;
  pause_until(host_.now_us() + 4000);
}

// ---------------------------------------------------------------- speaker

void Console::play_tune(std::string_view macro) {
  pause_until(speaker_.play_tune(macro, host_.now_us(), host_.sound()));
}

void Console::sound_tone(double frequency_hz, double duration_ticks) {
  // A tone after another waits for it to finish; a duration of 0 stops the sound at once.
  if (duration_ticks > 0) pause_until(speaker_.busy_until());
  speaker_.sound_tone(frequency_hz, duration_ticks, host_.now_us(), host_.sound());
}

void Console::beep() {
  sound_tone(800, 18.2 / 4);
  host_.ring_bell();
  pause_until(speaker_.busy_until());
}

void Console::alert_tone() {
  // Over a tone still sounding the bell alone: the speaker's schedule stays the program's own.
  if (speaker_.busy_until() <= host_.now_us())
    speaker_.sound_tone(800, 18.2 / 4, host_.now_us(), host_.sound());
  host_.ring_bell();
}

// ---------------------------------------------------------------- clock and random

double Console::clock_seconds() {
  return std::fmod(clock_origin_s_ + static_cast<double>(host_.now_us()) / 1e6, 86400.0);
}

std::int64_t Console::calendar_day() {
  const double seconds = clock_origin_s_ + static_cast<double>(host_.now_us()) / 1e6;
  return calendar_origin_day_ + static_cast<std::int64_t>(std::floor(seconds / 86400.0));
}

double Console::random_unit() {
  // The generator's 32 bits over 2^32: below 1 by construction, and exact, so that the whole
  // number floor(r x n) + 1 is never pushed down from a boundary.
  return static_cast<double>(random_->engine()) / 4294967296.0;
}

void Console::randomize() {
  const auto seed =
      fixed_seed_ ? *fixed_seed_ : static_cast<std::uint32_t>(clock_seconds() * 1000.0);
  random_->engine.seed(seed);
}

}  // namespace tw
