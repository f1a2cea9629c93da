#include "host/browser/browser_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/keyboard.h"
#include "console/spoken_text.h"
#include "console/video_memory.h"
#include "host/browser/browser_frame.h"
#include "host/browser/browser_keys.h"
#include "host/raster.h"

// The page's side of the host lives in web/tarnwick_page.js as Module.twPage; these are the calls
// into it.

// clang-format off
// Sleeps `ms` milliseconds of real time, or until the page's key handler wakes the program.
EM_ASYNC_JS(void, tw_sleep_ms, (double ms), {
  await new Promise((resolve) => {
    const timer = setTimeout(() => {
      Module.twWake = null;
      resolve();
    }, ms);
    Module.twWake = () => {
      clearTimeout(timer);
      Module.twWake = null;
      resolve();
    };
  });
});

// The whole frame in `rgba`; only the `rect_count` rectangles at `rects` (x, y, width, height each)
// differ from the last one. Both go as views of the program's memory, copied by nothing on the way.
EM_JS(void, tw_page_present, (const std::uint8_t* rgba, int width, int height, int like_still,
                              const int* rects, int rect_count),
      { Module.twPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                              like_still !== 0,
                              HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * rect_count)); });

// Whether the program sleeps waiting for a key, and how many keys it has taken so far.
// The screen as text for the page's copy that screen readers read (UTF-8, a row a line).
// and the rows with each character in its column, for what a tap lands on.
EM_JS(void, tw_page_screen_text, (const char* text, const char* in_place),
      { Module.twPage.screenText(UTF8ToString(text), UTF8ToString(in_place)); });

EM_JS(void, tw_page_waiting_for_key, (int waiting, double keys_taken),
      { Module.twPage.waitingForKey(waiting !== 0, keys_taken); });

EM_JS(void, tw_page_tone, (double start_us, double now_us, double frequency_hz, double duration_us),
      { Module.twPage.tone(start_us, now_us, frequency_hz, duration_us); });

EM_JS(void, tw_page_stop_sound, (double at_us, double now_us),
      { Module.twPage.stopSound(at_us, now_us); });

EM_JS(void, tw_page_save_files, (), { Module.twPage.saveFiles(); });
EM_JS(void, tw_page_notice, (const char* text), { Module.twPage.notice(UTF8ToString(text)); });
// clang-format on

namespace tw {

namespace {

// Presenting from collect_input (a program polling keys between its pauses) is limited to this
// rate.
constexpr TimeUs poll_present_interval_us = 8'000;
// More rectangles than this in one frame are drawn as the one that holds them all.
constexpr std::size_t most_rects_a_frame = 16;
// The longest single sleep; the loop sleeps again when the deadline lies further off.
constexpr TimeUs longest_sleep_us = 60'000'000;

TimeUs page_now_us(double start_ms) {
  return static_cast<TimeUs>((emscripten_get_now() - start_ms) * 1000.0);
}

BrowserHost* the_host = nullptr;

}  // namespace

void BrowserSpeaker::tone(TimeUs start_us, double frequency_hz, TimeUs duration_us) {
  tw_page_tone(static_cast<double>(start_us), static_cast<double>(the_host->now_us()), frequency_hz,
               static_cast<double>(duration_us));
}

void BrowserSpeaker::stop(TimeUs at_us) {
  tw_page_stop_sound(static_cast<double>(at_us), static_cast<double>(the_host->now_us()));
}

BrowserHost::BrowserHost() : start_ms_(emscripten_get_now()) { the_host = this; }

TimeUs BrowserHost::now_us() { return page_now_us(start_ms_); }

int BrowserHost::take_key_event(const std::string& key, bool ctrl, bool alt, bool shift) {
  DecodedBrowserKey decoded = decode_browser_key({key, ctrl, alt, shift});
  for (std::string& code : decoded.codes) pending_keys_.push_back(std::move(code));
  return static_cast<int>(decoded.action);
}

void BrowserHost::take_mouse_event(MouseAction action, double x, double y) {
  pending_mouse_.push_back({action, {x, y}});
}

bool BrowserHost::toggle_sound() {
  sound_switch_.set_muted(!sound_switch_.muted(), now_us());
  return sound_switch_.muted();
}

void BrowserHost::move_pending_input(Console& console) {
  // Mouse events at the text cell under the pointer, as the window reports them; a screen that
  // does not listen drops them.
  const bool text = console.mode() == ScreenMode::text80;
  for (const auto& [action, at] : pending_mouse_) {
    const int row = std::clamp(static_cast<int>(at.second / 16) + 1, 1, text_rows);
    const int column = std::clamp(static_cast<int>(at.first / (text ? 8 : 16)) + 1, 1,
                                  text ? text_columns : graphics_text_columns);
    console.mouse().push({action, row, column});
    input_since_save_ = true;
    ++keys_taken_;
  }
  pending_mouse_.clear();
  while (!pending_keys_.empty()) {
    console.keyboard().push(std::move(pending_keys_.front()));
    pending_keys_.pop_front();
    input_since_save_ = true;
    ++keys_taken_;
  }
}

void BrowserHost::save_files_if_used() {
  if (!input_since_save_) return;
  input_since_save_ = false;
  tw_page_save_files();
}

void BrowserHost::collect_input(Console& console) {
  move_pending_input(console);
  // A program polling keys between its own pauses (the board's blinking token) presents what it
  // drew at this rate. The page's turn comes with the wait that follows a look finding no key
  // (every look does wait then), which then has nothing left to draw: drawing there instead could
  // use up a short wait's time before it slept, and such a screen was never seen waiting for a key.
  const TimeUs now = now_us();
  if (now - last_poll_present_us_ >= poll_present_interval_us) {
    last_poll_present_us_ = now;
    present_if_needed(console);
  }
  // A look that comes without a sleep since the last one (a wait that ended before it could
  // sleep, on a busy machine, or a loop that never waits) takes the page's turn here, so that the
  // page is never kept from drawing and handing over keys.
  if (!slept_since_look_) {
    sleep_ms(0);
    move_pending_input(console);
  }
  slept_since_look_ = false;
}

void BrowserHost::sleep_ms(double ms) {
  tw_sleep_ms(ms);
  slept_since_look_ = true;
}

void BrowserHost::tell_waiting(bool waiting) {
  if (waiting == told_waiting_ && keys_taken_ == told_keys_taken_) return;
  told_waiting_ = waiting;
  told_keys_taken_ = keys_taken_;
  tw_page_waiting_for_key(waiting ? 1 : 0, static_cast<double>(keys_taken_));
}

void BrowserHost::wait_until(Console& console, TimeUs deadline_us, bool wake_on_key) {
  // A program that waits for input has finished with the last: what it wrote is kept now.
  if (wake_on_key && !console.input_ready() && pending_keys_.empty() && pending_mouse_.empty())
    save_files_if_used();
  for (;;) {
    move_pending_input(console);
    present_if_needed(console);
    if (wake_on_key && console.input_ready()) break;
    const TimeUs now = now_us();
    if (now >= deadline_us) break;
    const TimeUs wake =
        std::min({deadline_us, schedule_.next_phase_change(console, now), now + longest_sleep_us});
    tell_waiting(wake_on_key);
    // In whole milliseconds, rounded up: the page's timers drop a fraction, and a sleep that ended
    // before a blink's phase turned would take a second sleep, and the page a second turn, for it.
    sleep_ms(std::ceil(static_cast<double>(wake - now) / 1000.0));
  }
  tell_waiting(false);
}

void BrowserHost::present_if_needed(Console& console) {
  if (!schedule_.take_present(console, now_us())) return;
  const bool text = console.mode() == ScreenMode::text80;
  const bool cursor_visible = console.display().cursor.visible;
  const bool blink_phase = schedule_.presented_blink();
  const bool cursor_phase = schedule_.presented_cursor();

  // The picture redraws only the cells or blocks that changed, and the page draws only those
  // rectangles again (a blinking word and the cursor far from it are two small ones); a frame of
  // many scattered changes goes as the one rectangle that holds them.
  const std::vector<PictureRect>& redrawn = picture_.update(console, blink_phase, cursor_phase);
  const Image& image = picture_.image();
  std::vector<PictureRect> all_in_one;
  if (redrawn.size() > most_rects_a_frame) all_in_one.push_back(bounding_rect(redrawn));
  const std::vector<PictureRect>& sent = all_in_one.empty() ? redrawn : all_in_one;
  rgba_.resize(image.pixels.size() * 4);
  sent_rects_.clear();
  for (const PictureRect& rect : sent) {
    const PictureRect changed = convert_changed(image, rect, rgba_);
    if (changed.width > 0)
      sent_rects_.insert(sent_rects_.end(), {changed.x, changed.y, changed.width, changed.height});
  }
  // Whether the frame shows what a still screenshot shows (blinking characters and the cursor in
  // their visible phase, or none on the screen): the tests compare only such frames.
  const bool like_still =
      !text || ((!schedule_.screen_blinks() || blink_phase) && (!cursor_visible || cursor_phase));
  // The text copy follows the screen's words; a blink or a cursor phase sends nothing, nor does a
  // screen that blinks by writing its own words (ScreenTextCopy).
  if (console.change_count() != text_change_count_) {
    text_change_count_ = console.change_count();
    std::string reading;
    for (const std::string& row : std::as_const(console).reading_rows())
      reading += cp437_to_utf8(row) + "\n";
    std::string in_place;
    for (const std::string& row : text_rows_in_place(console))
      in_place += cp437_to_utf8(row) + "\n";
    if (text_copy_.take(reading + in_place, keys_taken_, now_us()))
      tw_page_screen_text(reading.c_str(), in_place.c_str());
  }
  // A change that changed no pixel (a phase turn of blinking spaces, a character written over
  // with itself) is no frame for the page, unless it changes what the frame is like.
  if (sent_rects_.empty() && like_still == told_like_still_) return;
  told_like_still_ = like_still;
  tw_page_present(rgba_.data(), image.width, image.height, like_still ? 1 : 0, sent_rects_.data(),
                  static_cast<int>(sent_rects_.size() / 4));
}

}  // namespace tw

// The page's key handler: 0 leaves the event to the browser, 1 means the program took it, 2 asks
// for fullscreen.
extern "C" EMSCRIPTEN_KEEPALIVE int tw_key_event(const char* key, int ctrl, int alt, int shift) {
  if (tw::the_host == nullptr) return 0;
  return tw::the_host->take_key_event(key, ctrl != 0, alt != 0, shift != 0);
}

// 0 a click, 1 the wheel turned up, 2 down; at (`x`, `y`) in the screen's 640 x 400 pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void tw_mouse_event(int action, double x, double y) {
  if (tw::the_host == nullptr || action < 0 || action > 2) return;
  tw::the_host->take_mouse_event(static_cast<tw::MouseAction>(action), x, y);
}

// Returns whether the sound is now off.
extern "C" EMSCRIPTEN_KEEPALIVE int tw_toggle_sound() {
  return tw::the_host != nullptr && tw::the_host->toggle_sound() ? 1 : 0;
}

void tw::BrowserHost::notify(const std::string& text) { tw_page_notice(text.c_str()); }
