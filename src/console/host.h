#pragma once
// The frontend side of the console: what shows the screen, delivers keys, keeps time and makes
// sound. The console calls it whenever the program waits; nothing above the console knows which
// frontend is running.

#include <cstdint>
#include <limits>
#include <string>

namespace tw {

class Console;

// Time on the console's clock, in microseconds. Real time in the window and terminal, virtual time
// in headless runs.
using TimeUs = std::int64_t;
inline constexpr TimeUs forever_us = std::numeric_limits<TimeUs>::max();

// Receives the speaker's output. Tones are handed over as soon as they are scheduled, with their
// start on the console clock; a sink plays them at that time (or logs them).
class SoundSink {
 public:
  virtual ~SoundSink() = default;
  // A square wave of `frequency_hz` from `start_us` for `duration_us`.
  virtual void tone(TimeUs start_us, double frequency_hz, TimeUs duration_us) = 0;
  // Silence everything scheduled from `at_us` on (a tone of duration 0 stops the speaker).
  virtual void stop(TimeUs at_us) = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  virtual TimeUs now_us() = 0;

  // The program has nothing to do until `deadline_us`, or until a key is queued when
  // `wake_on_key` is set. Show the screen, collect input into console.keyboard(), and sleep without
  // spinning. Returns when the deadline has passed or (with `wake_on_key`) a key is queued. May
  // throw SessionEnded.
  virtual void wait_until(Console& console, TimeUs deadline_us, bool wake_on_key) = 0;

  // The program found the key queue empty and will not wait: take in whatever input is pending now,
  // without blocking (the headless host types the next key of its script here).
  virtual void collect_input(Console& console) = 0;

  // Animations that the program leaves unpaced get a short pause per step where a person watches;
  // headless runs return at once and let no time pass.
  virtual bool paces_animations() const { return false; }

  // Whether a screen that stays `duration_us` before the next reaches the one watching: a terminal
  // does not send one that is replaced sooner than it shows a frame.
  virtual bool shows_screen_for(TimeUs /*duration_us*/) const { return true; }

  virtual SoundSink* sound() { return nullptr; }

  // A beep (not a tune) has begun: a frontend without a speaker may ring its own bell.
  virtual void ring_bell() {}
  // A one-line notice for the user outside the program's screen (the window's title, the
  // terminal's corner), such as a record of answers that could not be written.
  virtual void notify(const std::string& text) { (void)text; }
};

}  // namespace tw
