#pragma once
// A tmux server of a test's own for the terminal tests (its socket named after the test process):
// detached sessions of a given size, and their panes' terminals to draw on from the test itself.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "support/process_helpers.h"

namespace tw::testing {

// The terminal type for a pane: tmux's own where its description is installed.
inline std::string pane_terminal_type() {
  return shell_output("infocmp tmux-256color 2>/dev/null").empty() ? "screen-256color"
                                                                   : "tmux-256color";
}

using PaneSize = std::pair<int, int>;  // columns, lines

// Names each size's test "80x25".
inline std::string pane_size_name(const ::testing::TestParamInfo<PaneSize>& info) {
  return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
}

class TmuxServer {
 public:
  using Terminal = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

  explicit TmuxServer(const std::string& name) : socket_(name + "-" + std::to_string(getpid())) {}
  ~TmuxServer() { run("kill-server"); }
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;

  std::string run(const std::string& arguments) const {
    return shell_output("tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>/dev/null");
  }
  // A detached session `name` of `size` whose pane runs `command` (a shell command line).
  void start(const std::string& name, PaneSize size, const std::string& command) const {
    std::string quoted = "'";
    for (const char c : command) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    run("new-session -d -s " + name + " -x " + std::to_string(size.first) + " -y " +
        std::to_string(size.second) + " " + quoted + "'");
  }
  // The terminal of session `name`'s pane, to draw on from this process; null when there is none.
  Terminal open_terminal(const std::string& name) const {
    std::string tty = run("display-message -p -t " + name + " '#{pane_tty}'");
    while (!tty.empty() && (tty.back() == '\n' || tty.back() == ' ')) tty.pop_back();
    const int fd = tty.empty() ? -1 : open(tty.c_str(), O_RDWR | O_NOCTTY);
    return Terminal(fd < 0 ? nullptr : fdopen(fd, "r+"), &std::fclose);
  }

 private:
  std::string socket_;
};

}  // namespace tw::testing
