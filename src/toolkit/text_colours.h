#pragma once
// The text colours of the configuration record (the colours of notes and instructions) and their
// reverse, as every screen that shows notes text sets them.

#include "console/console.h"
#include "toolkit/session.h"

namespace tw {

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
