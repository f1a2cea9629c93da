#pragma once
// What the games share: the sound and back-to-main flags (session.games), pauses scaled by the
// speed setting, random choices, message boxes, a game's own menu and the sound
// indicator. A game's own menu and the random choices live in the toolkit, since the printed quiz
// of the games menu uses them too; this header brings them along. A game module reads as its rules
// do: its menu, a loading step, a play loop and an end screen, each written with these.

#include <string>
#include <string_view>
#include <vector>

#include "games/record/answer_record.h"
#include "games/record/item_index.h"
#include "toolkit/game_menu.h"
#include "toolkit/keys.h"
#include "toolkit/random_whole.h"
#include "toolkit/session.h"

namespace tw {

// ---- pacing and chance

// An animation pause of k x speed delay steps; at speed setting 0 it returns at once.
void pause_speed(Session& session, int k);

// random_whole: toolkit/random_whole.h.

// ---- sound

// The optional effects: played only while the sound flag is on.
void play_tune_if_sound(Session& session, std::string_view macro);
void tone_if_sound(Session& session, double frequency_hz, double duration_ticks);

// "ON " (with its trailing blank) or "OFF", as the indicators show the sound flag.
std::string_view sound_word(const Session& session);

// Ctrl+S during play: flips the sound flag and writes `prefix` + sound_word at (row, column) in the
// current colours, text or graphics screen alike.
void toggle_sound(Session& session, int row, int column, std::string_view prefix = "");

// ---- message boxes

// A line of a message box, at its own place on the screen.
struct MessageLine {
  int row, column;
  std::string_view text;  // empty for none
};

// A box in the text colours with one or two lines in it: the waiting text while a game reads its
// data file, or a last word at the end of a round.
struct MessageBox {
  int top, left, bottom, right;  // the draw_box
  MessageLine first;
  MessageLine second;
};
// (Each game's own boxes are in its folder, beside what they tell.)

// Selects the text colours, draws the box and writes its lines over what the screen shows.
void draw_message_box(Session& session, const MessageBox& message);

// The same on a cleared text screen.
void show_message_box(Session& session, const MessageBox& message);

// The box and the waiting text a game shows while it reads its data file: lines at row 7 and 8,
// column 17.
struct LoadingMessage {
  int top, left, bottom, right;  // the draw_box
  std::string_view first_line;   // row 7, column 17
  std::string_view second_line;  // row 8, column 17; empty for none
};

void show_loading_message(Session& session, const LoadingMessage& message);

// ---- the record of answers

// Hands one answer to the record (session.services.record_answer, which start-up fills); does
// nothing without one. Never raises and takes no time on the console's clock: a write that fails
// is told by the record itself, and the game goes on as it was.
void report_answer(Session& session, const record::Answer& answer);

// The stable ids of a game's items (games/record/item_index.h), read from the data directory; an
// empty index where the file is missing or damaged, so that a game reports nothing rather than
// stop.
record::ItemIndex read_item_index(Session& session, std::string_view game);

}  // namespace tw
