#include "toolkit/random_whole.h"

#include <cmath>

namespace tw {

int random_whole(Console& console, int n) {
  return static_cast<int>(std::floor(console.random_unit() * n)) + 1;
}

}  // namespace tw
