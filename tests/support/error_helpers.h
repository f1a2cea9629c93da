#pragma once
// Telling which run-time error a call raises.

#include <functional>

#include "console/errors.h"

namespace tw::testing {

// What error_code_of gives for an action that raises no run-time error.
inline constexpr int no_error = -1;

// The code of the run-time error that `action` raises, or no_error when it raises none.
inline int error_code_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& e) {
    return e.code();
  }
  return no_error;
}

}  // namespace tw::testing
