#pragma once
// Reading the screen aloud, the console's side. F9 turns the reading on and it follows the
// student: each time the program looks for a key it says what is new since it last spoke (a box
// drawn on top, alone; a screen's own reading; the rows that changed, or the whole of a new
// screen). F9 again reads the screen under a box on top, else turns the reading off. Screens tell
// what is to be read of them (a notes page, a menu's title and bar, a game's question); on a
// screen that tells nothing, or once it has changed since it told, its text rows are read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/spoken_text.h"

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
  void publish(const Console& console, std::string text);
  void move_focus(Console& console, std::string text, std::string_view focus);
  // Publishes again as the same publication (its serial kept), saying nothing.
  void renew(const Console& console, std::string text);
  // A box drawn on top of the screen (a help box, a message, a game's end box): read alone and
  // first while its frame stays on the screen.
  void note_box(const ScreenBox& box);
  // The screen cleared: what was published no longer stands under a box drawn later.
  void screen_cleared();
  void toggle(Console& console);
  // Reading on from the start (the program's setting): `notice` is said before the first screen.
  void start(std::string notice);
  // What happened just before a new screen or box, which the student must hear (a game's last
  // result before its end box): said before the next reading, while the reading is on.
  void announce(std::string text);
  void input_taken(std::uint64_t change_count);
  // Before the program waits: a key or click that changed the screen stops what is being said;
  // when the program is looking for input, what the change brought is read.
  void check(Console& console, bool looking_for_input);
  bool on() const { return on_; }
  // The screen's rows as a reader takes them: those of the box on top first, then the screen's
  // around it; each without its box-drawing characters.
  std::vector<std::string> rows_box_first(const Console& console) const;

 private:
  void say(Console& console, SpeechSink& sink, std::string_view text);
  // What is new on the screen since the last saying, or nothing.
  std::optional<std::string> news(Console& console);
  // The box on top, when its frame is still shown.
  std::optional<ScreenBox> box_on_top(const Console& console) const;
  bool published_current(const Console& console, const std::vector<std::string>& rows) const;

  std::string published_;
  std::uint64_t published_serial_ = 0;  // 0: nothing published
  InputChangeStamp published_stamp_;
  bool published_void_ = false;
  std::vector<std::string> published_rows_;  // the screen's rows when it told
  ScreenBox box_;
  std::uint64_t box_serial_ = 0;  // 0: no box noted
  bool on_ = false;
  std::string notice_;                  // said before the next reading
  std::uint64_t said_publication_ = 0;  // the publication last read, whose focus is followed
  std::uint64_t said_box_ = 0;          // the box last read
  bool under_box_said_ = true;          // F9 has read the screen under that box
  bool box_read_shown_ = false;         // the box on top was shown at the last look
  std::vector<std::string> said_rows_;  // the screen's rows when last read
  InputChangeStamp reading_stamp_;
  bool input_since_look_ = false;  // a key or click taken since the rows were last compared
};

}  // namespace tw
