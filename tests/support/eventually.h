#pragma once
// Waiting in a test for something another thread or process does in its own time: the condition is
// polled until it holds or a generous limit passes, never a fixed sleep.

#include <chrono>
#include <thread>

namespace tw::testing {

// Polls `condition` every `step` until it holds or `limit` passes; whether it held.
template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit,
                std::chrono::milliseconds step = std::chrono::milliseconds(200)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(step);
  }
}

}  // namespace tw::testing
