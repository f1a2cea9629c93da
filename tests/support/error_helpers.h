#pragma once
// Telling which run-time error a call raises.

#include <functional>

#include "console/errors.h"

namespace tw::testing {

// The code of the run-time error that `action` raises, or -1 when it raises none.
inline int error_code_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& e) {
    return e.code();
  }
  return -1;
}

}  // namespace tw::testing
