#pragma once
// The random choices of the games and the printed quiz: a whole number from 1 to n,
// floor(random_unit x n) + 1, and a shuffle of an order.

#include <vector>

#include "console/console.h"
#include "toolkit/session.h"

namespace tw {

int random_whole(Console& console, int n);
inline int random_whole(Session& session, int n) { return random_whole(session.console, n); }

// Shuffles elements 1..size-1 in place (element 0 untouched): each swaps with a random one.
void shuffle_order(Session& session, std::vector<double>& values);

}  // namespace tw
