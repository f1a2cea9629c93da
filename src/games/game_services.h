#pragma once
// What the games share: the sound and back-to-main flags (session.games), pauses scaled by the
// speed setting, random choices, the loading message box, a game's own menu and the sound
// indicator. A game's own menu and the random choices live in the toolkit, since the printed quiz
// of the games menu uses them too; this header brings them along. A game module reads as its rules
// do: its menu, a loading step, a play loop and an end screen, each written with these.

#include <string>
#include <string_view>
#include <vector>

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

// ---- the loading message

// The box and the waiting text a game shows while it reads its data file.
struct LoadingMessage {
  int top, left, bottom, right;  // the draw_box
  std::string_view first_line;   // row 7, column 17
  std::string_view second_line;  // row 8, column 17; empty for none
};
// (Each game's own message is in its folder, beside the reading of its data.)

// Clears the text screen, selects the text colours, draws the box and writes the text in it.
void show_loading_message(Session& session, const LoadingMessage& message);

}  // namespace tw
