#pragma once
// The one wait for a key of the screens.

#include "toolkit/session.h"

namespace tw {

// Waits for one key; sets session.key and returns its last character (not case-converted).
char wait_key(Session& session);

}  // namespace tw
