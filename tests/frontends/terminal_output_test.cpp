// What the terminal frontend sends while the program waits: a screen the program replaces at once
// is not sent, and the screen it settles on always is. On a pseudo-terminal, read back from its
// other side.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/files.h"
#include "host/terminal_host.h"
#include "support/files.h"

namespace tw {
namespace {

class TerminalOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    int slave_fd = -1;
    ASSERT_EQ(openpty(&master_fd_, &slave_fd, nullptr, nullptr, &size), 0);
    terminal_ = fdopen(slave_fd, "r+");
    host_ = std::make_unique<TerminalHost>(terminal_, terminal_);
    console_ = std::make_unique<Console>(*host_, FileSystem(directory_));
  }
  void TearDown() override {
    console_.reset();
    host_.reset();
    if (terminal_ != nullptr) std::fclose(terminal_);
    if (master_fd_ >= 0) close(master_fd_);
    std::filesystem::remove_all(directory_);
  }

  // What the frontend sent since the last call: everything up to a marker written after it.
  std::string sent() {
    static const std::string marker = "#end-of-frame#";
    if (write(fileno(terminal_), marker.data(), marker.size()) !=
        static_cast<ssize_t>(marker.size()))
      return "(no marker)";
    std::string seen;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (seen.find(marker) == std::string::npos && std::chrono::steady_clock::now() < until) {
      pollfd p{master_fd_, POLLIN, 0};
      if (poll(&p, 1, 1000) <= 0) continue;
      char buffer[65536];
      const ssize_t got = read(master_fd_, buffer, sizeof buffer);
      if (got <= 0) break;
      seen.append(buffer, static_cast<std::size_t>(got));
    }
    const std::size_t at = seen.find(marker);
    return at == std::string::npos ? "(marker lost) " + seen : seen.substr(0, at);
  }
  void wait_ms(int milliseconds) {
    host_->wait_until(*console_, host_->now_us() + milliseconds * 1000, false);
  }

  std::filesystem::path directory_ = testing::fresh_test_directory();
  int master_fd_ = -1;
  std::FILE* terminal_ = nullptr;
  std::unique_ptr<TerminalHost> host_;
  std::unique_ptr<Console> console_;
};

TEST_F(TerminalOutput, AScreenReplacedAtOnceIsNotSentAndTheOneItSettlesOnIs) {
  console_->locate(3, 5);
  console_->put_text("steady");
  host_->present(*console_);
  ASSERT_NE(sent().find("steady"), std::string::npos);

  struct Step {
    const char* text;  // written at row 10, column 10
    int wait_ms;
    const char* expected;  // what the terminal is sent, or "" for nothing
  };
  // A wink: a word shown for 10 ms, then taken away for 100 ms; then a word that stays.
  for (const Step& step : std::vector<Step>{
           {"WINK", 10, ""},
           {"    ", 100, ""},
           {"WINK", 10, ""},
           {"STAY", 100, "STAY"},
           {"LAST", 10, ""},
       }) {
    console_->locate(10, 10);
    console_->put_text(step.text);
    wait_ms(step.wait_ms);
    const std::string bytes = sent();
    if (*step.expected == '\0')
      EXPECT_EQ(bytes, "") << step.text;
    else
      EXPECT_NE(bytes.find(step.expected), std::string::npos) << step.text << ": " << bytes;
  }
  // A screen left after a short wait is sent at the next look for a key.
  host_->collect_input(*console_);
  EXPECT_NE(sent().find("LAST"), std::string::npos);
}

}  // namespace
}  // namespace tw
