#pragma once
// The text colours of the configuration record (the colours of notes and instructions) and their
// reverse, as every screen that shows notes text sets them; and the fixed colours that several
// screens give one meaning, named by that meaning.

#include "console/console.h"
#include "toolkit/session.h"

namespace tw {

// A foreground and a background, as a screen sets them.
struct ColourPair {
  int foreground, background;
};

inline constexpr ColourPair plain_colours{7, 0};        // light grey on black
inline constexpr ColourPair status_line_colours{0, 3};  // black on cyan: a game's score and keys
inline constexpr ColourPair notice_colours{14, 4};      // yellow on red: help, alerts, a question
inline constexpr ColourPair quotation_colours{0, 3};    // black on cyan: the quotation's box
inline constexpr ColourPair quotation_frame_colours{3, 0};  // cyan on black: the box around it
inline constexpr int chosen_foreground = 20;  // blinking red: a chosen card, the right answer

inline void set_colours(Console& console, ColourPair colours) {
  console.set_colour(colours.foreground, colours.background);
}

inline void set_text_colours(Session& session) {
  session.console.set_colour(session.config.text_foreground_colour(),
                             session.config.text_background_colour());
}

// Text background as foreground on text foreground as background.
inline void set_reversed_text_colours(Session& session) {
  session.console.set_colour(session.config.text_background_colour(),
                             session.config.text_foreground_colour());
}

}  // namespace tw
