#pragma once
// Reading the screen aloud, the console's side: F9 says what the student is reading, F9 during the
// saying (or a key or click that changes the screen) stops it. Screens tell what is to be read of
// them (a notes page, a menu's title and bar, a game's question); on a screen that tells nothing,
// or once it has changed since it told, its text rows are read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

class Console;
class SpeechSink;

// Whether the screen has changed in answer to a key or click taken since the stamp was set: the
// change count at the first input taken after it differs from the count now.
class InputChangeStamp {
 public:
  void reset() { change_at_first_input_.reset(); }
  void input_taken(std::uint64_t change_count) {
    if (!change_at_first_input_) change_at_first_input_ = change_count;
  }
  bool changed(std::uint64_t change_count) const {
    return change_at_first_input_ && *change_at_first_input_ != change_count;
  }

 private:
  std::optional<std::uint64_t> change_at_first_input_;
};

class ReadingAloud {
 public:
  void publish(std::string text);
  void move_focus(Console& console, std::string text, std::string_view focus);
  // Publishes again as the same publication (its serial kept), saying nothing.
  void renew(std::string text);
  void toggle(Console& console);
  void input_taken(std::uint64_t change_count);
  // Before the program waits: a key or click that changed the screen ends the reading.
  void check(Console& console);
  bool on() const { return on_; }

 private:
  void say(Console& console, SpeechSink& sink, std::string_view text);

  std::string published_;
  std::uint64_t published_serial_ = 0;  // 0: nothing published
  InputChangeStamp published_stamp_;
  bool on_ = false;
  std::uint64_t started_on_serial_ = 0;  // the publication reading was started on, or 0
  InputChangeStamp reading_stamp_;
};

}  // namespace tw
