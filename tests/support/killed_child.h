#pragma once
// Killing work at a random moment: `work` runs over and over in a child process, which is killed
// after a random pause (spacing the kill, not waiting for anything); what it left on disk is then
// the test's to check.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>

namespace tw::testing {

// Whether the child was killed (false: `work` failed and the child ended by itself). The pause
// before the kill is under `longest_pause_us`.
template <typename Work>
bool run_and_kill_at_random(std::mt19937& random, Work work,
                            std::uint32_t longest_pause_us = 30000) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    try {
      for (;;) work();
    } catch (...) {
    }
    ::_exit(1);
  }
  ::usleep(static_cast<useconds_t>(random() % longest_pause_us));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status);
}

}  // namespace tw::testing
