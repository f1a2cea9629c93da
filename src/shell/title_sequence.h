#pragma once
// The title picture with its tune, shown once at start-up.

#include "toolkit/session.h"

namespace tw {

// Shows "KTB.pic" from the program's own directory on the graphics screen and plays the title tune
// in the background; a key between phrases, or during the closing 5-second wait, ends it. Leaves
// the graphics screen showing.
void play_title_sequence(Session& session);

}  // namespace tw
