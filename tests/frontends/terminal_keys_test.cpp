// Key decoding of the terminal frontend: the bytes an xterm sends for each key, written into a
// pseudo-terminal, come out as the PC's key codes.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <sys/ioctl.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "console/keyboard.h"
#include "host/terminal_host.h"
#include "support/process_helpers.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

class TerminalKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TERM", "xterm-256color", 1);
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    terminal_ = fdopen(slave_, "r+");
    host_ = std::make_unique<TerminalHost>(terminal_, terminal_);
    console_ = std::make_unique<Console>(*host_, FileSystem("."));
  }
  void TearDown() override {
    console_.reset();
    host_.reset();
    if (terminal_ != nullptr) std::fclose(terminal_);
    close(master_);
  }
  // What the program reads after the terminal sent `bytes`.
  std::vector<std::string> keys_for(const std::string& bytes) {
    drain();
    EXPECT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    wait_until_arrived(bytes.size());
    host_->collect_input(*console_);
    std::vector<std::string> keys;
    while (!console_->keyboard().empty()) keys.push_back(console_->keyboard().pop());
    return keys;
  }
  // Waits until the program's side of the terminal holds `count` bytes to read: the terminal
  // passes them on in its own time, later on a loaded machine.
  void wait_until_arrived(std::size_t count) {
    EXPECT_TRUE(tw::testing::eventually(
        [&] {
          int waiting = 0;
          return ioctl(slave_, FIONREAD, &waiting) == 0 &&
                 static_cast<std::size_t>(waiting) >= count;
        },
        10s, 1ms))
        << "the terminal did not pass the bytes on";
  }
  // The screen output is not looked at; keep the pseudo-terminal from filling up.
  void drain() {
    char buffer[65536];
    pollfd p{master_, POLLIN, 0};
    while (poll(&p, 1, 0) > 0 && read(master_, buffer, sizeof buffer) > 0) {
    }
  }

  int master_ = -1, slave_ = -1;
  FILE* terminal_ = nullptr;
  std::unique_ptr<TerminalHost> host_;
  std::unique_ptr<Console> console_;
};

TEST_F(TerminalKeys, XtermSequencesBecomePcKeys) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string key;
  };
  const std::vector<Case> cases = {
      {"letter", "a", "a"},
      {"Enter", "\r", "\r"},
      {"Backspace", "\x7f", "\b"},
      {"Tab", "\t", "\t"},
      {"Esc alone", "\x1b", "\x1b"},
      {"Ctrl+S", "\x13", "\x13"},
      {"Ctrl+Y", "\x19", "\x19"},
      {"Up", "\x1bOA", extended_key(scan_code::up)},
      {"Down", "\x1bOB", extended_key(scan_code::down)},
      {"Left", "\x1bOD", extended_key(scan_code::left)},
      {"Right", "\x1bOC", extended_key(scan_code::right)},
      {"PgUp", "\x1b[5~", extended_key(scan_code::page_up)},
      {"PgDn", "\x1b[6~", extended_key(scan_code::page_down)},
      {"Home", "\x1bOH", extended_key(scan_code::home)},
      {"End", "\x1bOF", extended_key(scan_code::end)},
      {"Ins", "\x1b[2~", extended_key(scan_code::insert)},
      {"Del", "\x1b[3~", extended_key(scan_code::del)},
      {"F1", "\x1bOP", extended_key(scan_code::f1)},
      {"F10", "\x1b[21~", extended_key(scan_code::f10)},
      {"Ctrl+Left", "\x1b[1;5D", extended_key(scan_code::ctrl_left)},
      {"Ctrl+Right", "\x1b[1;5C", extended_key(scan_code::ctrl_right)},
      {"e acute, as code page 437", "\xC3\xA9", "\x82"},
      {"box corner, as code page 437", "\xE2\x95\x94", "\xC9"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keys_for(c.bytes), std::vector<std::string>{c.key}) << c.name;
  // A character code page 437 lacks is no key at all.
  EXPECT_TRUE(keys_for("\xE2\x82\xAC").empty());
}

TEST_F(TerminalKeys, MouseReportsBecomeMouseEventsAtTextCells) {
  MouseListening listening(console_->mouse());
  host_->collect_input(*console_);  // asks the terminal for mouse reports
  struct Case {
    const char* name;
    std::string bytes;  // xterm's SGR report: button; column; row (from 1), M for a press
    MouseEvent event;
  };
  const Case cases[] = {
      {"left press", "\x1b[<0;28;5M", {MouseAction::click, 5, 28}},
      {"wheel up", "\x1b[<64;1;1M", {MouseAction::wheel_up, 1, 1}},
      {"wheel down", "\x1b[<65;80;25M", {MouseAction::wheel_down, 25, 80}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(keys_for(c.bytes).empty()) << c.name;
    const auto event = console_->mouse().pop();
    ASSERT_TRUE(event) << c.name;
    EXPECT_EQ(*event, c.event) << c.name;
    EXPECT_TRUE(console_->mouse().empty()) << c.name;
  }
}

TEST_F(TerminalKeys, WithoutAnAudioDeviceABeepRingsTheBellUnlessMuted) {
  if (host_->sound() != nullptr) GTEST_SKIP() << "this machine has an audio device";
  const auto output_after = [&](auto action) {
    drain();
    action();
    std::string out;
    char buffer[4096];
    pollfd p{master_, POLLIN, 0};
    while (poll(&p, 1, 50) > 0) {
      const ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) break;
      out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
  };
  EXPECT_NE(output_after([&] { console_->beep(); }).find('\a'), std::string::npos);
  EXPECT_EQ(output_after([&] { console_->play_tune("L16 CDE"); }).find('\a'), std::string::npos);
  host_->set_muted(true);
  EXPECT_EQ(output_after([&] { console_->beep(); }).find('\a'), std::string::npos);
}

TEST_F(TerminalKeys, CtrlCEndsTheSessionAndF11IsNoKey) {
  EXPECT_TRUE(keys_for("\x1b[23~").empty());  // F11 mutes instead
  drain();
  ASSERT_EQ(write(master_, "\x03", 1), 1);
  wait_until_arrived(1);
  EXPECT_THROW(host_->collect_input(*console_), SessionEnded);
}

// A terminal of 80 x 24 is asked to grow by a row; one that does so goes straight to the program.
TEST(TerminalSize, An80By24TerminalIsAskedToGrow) {
  setenv("TERM", "xterm-256color", 1);
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 24;
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
  FILE* terminal = fdopen(slave, "r+");
  std::string output;
  {
    TerminalHost host(terminal, terminal);
    Console console(host, FileSystem("."));
    std::thread program([&] { host.collect_input(console); });
    // Play the terminal: read what the program sends and grow when it asks.
    const std::string request = "\x1b[8;25;80t";
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (output.find(request) == std::string::npos && std::chrono::steady_clock::now() < until) {
      pollfd p{master, POLLIN, 0};
      char buffer[4096];
      if (poll(&p, 1, 50) > 0) {
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got > 0) output.append(buffer, static_cast<std::size_t>(got));
      }
    }
    EXPECT_NE(output.find(request), std::string::npos);
    size.ws_row = 25;
    ioctl(master, TIOCSWINSZ, &size);
    kill(getpid(), SIGWINCH);
    // Keep the pseudo-terminal drained while the program draws its first screen.
    std::atomic<bool> done = false;
    std::thread drain([&] {
      char buffer[4096];
      while (!done) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 20) > 0) {
          const ssize_t got = read(master, buffer, sizeof buffer);
          if (got > 0) output.append(buffer, static_cast<std::size_t>(got));
        }
      }
    });
    program.join();
    done = true;
    drain.join();
  }
  std::fclose(terminal);
  close(master);
  EXPECT_EQ(output.find("at least 80 x 25"), std::string::npos) << "the message showed";
}

}  // namespace
}  // namespace tw
