/*
 * Scales the console's random fraction to a whole number from 1 up, for single draws and for swap
 * partners.
 */
#include "toolkit/random_whole.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace tw {

int random_whole(Console& console, int n) {
  return static_cast<int>(std::floor(console.random_unit() * n)) + 1;
}

void shuffle_order(Session& session, std::vector<double>& values) {
  const int upper = static_cast<int>(values.size()) - 1;
  // With no element or just one, upper is -1 or 0 and nothing is drawn.
  for (int i = 1; i <= upper; ++i) {
    const int j = static_cast<int>(session.console.random_unit() * upper) + 1;
    std::swap(values[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(j)]);
  }
}

}  // namespace tw
