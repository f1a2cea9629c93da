#pragma once
// A random whole number from 1 to n, as the games and the printed quiz draw them:
// floor(random_unit x n) + 1.

#include "console/console.h"
#include "toolkit/session.h"

namespace tw {

int random_whole(Console& console, int n);
inline int random_whole(Session& session, int n) { return random_whole(session.console, n); }

}  // namespace tw
