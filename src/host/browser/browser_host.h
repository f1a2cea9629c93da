#pragma once
// The browser frontend: the console's screen in the page's canvas through the shared rasterizer,
// keys from the page's keyboard events, the speaker through WebAudio, real time. Every wait is a
// real sleep of the page (through ASYNCIFY), so a tab that waits for a key uses no processor.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/mouse.h"
#include "host/browser/screen_text_copy.h"
#include "host/present_schedule.h"
#include "host/raster.h"
#include "host/sound_switch.h"

namespace tw {

// Tones go to the page's WebAudio player, which schedules them as square waves on its own clock.
class BrowserSpeaker : public SoundSink {
 public:
  void tone(TimeUs start_us, double frequency_hz, TimeUs duration_us) override;
  void stop(TimeUs at_us) override;
};

class BrowserHost : public Host {
 public:
  BrowserHost();

  TimeUs now_us() override;
  void wait_until(Console& console, TimeUs deadline_us, bool wake_on_key) override;
  void collect_input(Console& console) override;
  bool paces_animations() const override { return true; }
  SoundSink* sound() override { return &sound_switch_; }
  // Shown on the line below the screen.
  void notify(const std::string& text) override;
  // F11 and the page's sound button: the speaker off and on, the program's pace unchanged.
  bool toggle_sound();

  // Called by the page's key handler while the program sleeps: the decoded keys wait here until
  // the program next looks. Returns what the page should do with the event.
  int take_key_event(const std::string& key, bool ctrl, bool alt, bool shift);
  // A click or wheel turn at (`x`, `y`) in the 640 x 400 screen's pixels, from the page.
  void take_mouse_event(MouseAction action, double x, double y);

 private:
  void move_pending_input(Console& console);
  void present_if_needed(Console& console);
  // Gives the page its turn for `ms` milliseconds (its keys end it early).
  void sleep_ms(double ms);
  // Tells the page whether the program waits for a key, when that or the keys taken changed.
  void tell_waiting(bool waiting);
  // Keeps the user's files when the program has taken input since the last time.
  void save_files_if_used();

  double start_ms_ = 0;
  std::deque<std::string> pending_keys_;
  std::deque<std::pair<MouseAction, std::pair<double, double>>> pending_mouse_;
  BrowserSpeaker speaker_;
  SoundSwitch sound_switch_{&speaker_};
  bool input_since_save_ = false;
  std::uint64_t keys_taken_ = 0;  // and mouse events, handed to the console

  // What was presented last, to draw again only when something visible changed; the same
  // phases as the window.
  PresentSchedule schedule_;
  TimeUs last_poll_present_us_ = 0;  // when collect_input last presented
  bool slept_since_look_ = true;     // whether the page has had a turn since collect_input
  // What the page was last told.
  bool told_waiting_ = false;
  std::uint64_t told_keys_taken_ = 0;
  bool told_like_still_ = true;
  // The frame the page shows, and the same as RGBA bytes, of which each present converts and draws
  // again only the rectangles that changed.
  ScreenPicture picture_;
  std::vector<std::uint8_t> rgba_;
  std::uint64_t text_change_count_ = ~std::uint64_t{0};  // of the text copy last made
  ScreenTextCopy text_copy_;
  std::vector<int> sent_rects_;  // x, y, width, height of each rectangle sent
};

}  // namespace tw
