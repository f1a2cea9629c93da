// Bytes the terminal frontend sends for a change: one cell, one row, and the whole 80 x 25 page,
// on a pseudo-terminal of 80 x 25 with TERM=xterm-256color; and the bytes a second that the
// program sends while TOBRIK'S JOURNEY waits for its first throw with the token blinking.
//
//   terminal_bytes [seconds of the board]

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/files.h"
#include "host/terminal_host.h"
#include "idle_measure.h"

namespace {

// Everything written to the terminal since the last call.
std::size_t drain(int master_fd) {
  std::size_t total = 0;
  char buffer[65536];
  for (;;) {
    pollfd p{master_fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) return total;
    const ssize_t got = read(master_fd, buffer, sizeof buffer);
    if (got <= 0) return total;
    total += static_cast<std::size_t>(got);
  }
}

}  // namespace

// What the program sends over `seconds` at the board, its token blinking.
double board_bytes_per_second(double seconds) {
  using namespace std::chrono_literals;
  const auto home = std::filesystem::temp_directory_path() /
                    ("tarnwick-terminal-bytes-" + std::to_string(getpid()));
  std::filesystem::create_directories(home);
  double per_second = 0;
  {
    tw::bench::TerminalRun terminal(home);
    const std::string down = "\x1bOB";
    terminal.wait(1500ms);
    // Space passes the title; then QUIZZES AND GAMES, TOBRIK'S JOURNEY, PLAY THE GAME.
    terminal.type({" ", down, "\r", down, down, down, down, "\r", "\r"}, 400ms);
    terminal.wait(12000ms);  // the set-up's tones and the erasing of the die strip
    const std::string seen =
        terminal.wait(std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
    per_second = static_cast<double>(seen.size()) / seconds;
  }
  std::filesystem::remove_all(home);
  return per_second;
}

int main(int argc, char** argv) {
  const double board_seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  setenv("TERM", "xterm-256color", 1);
  setenv("LANG", "C.UTF-8", 1);
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  int master_fd = -1, slave_fd = -1;
  if (openpty(&master_fd, &slave_fd, nullptr, nullptr, &size) != 0) {
    std::perror("openpty");
    return 1;
  }
  FILE* terminal = fdopen(slave_fd, "r+");
  std::size_t first = 0, cell = 0, row = 0, page = 0, same = 0;
  {
    tw::TerminalHost host(terminal, terminal);
    tw::Console console(host, tw::FileSystem(std::filesystem::temp_directory_path()));
    console.set_colour(14, 1);
    console.clear_screen();
    for (int r = 1; r <= 24; ++r) {
      console.locate(r, 1);
      console.put_text("Row " + std::to_string(r) + " of the first page, with some words on it.");
    }
    host.present(console);
    first = drain(master_fd);

    console.mark_changed();
    host.present(console);
    same = drain(master_fd);

    console.locate(5, 40);
    console.put_text("#");
    host.present(console);
    cell = drain(master_fd);

    console.set_colour(15, 4);
    console.locate(10, 1);
    console.put_text(std::string(80, '='));
    host.present(console);
    row = drain(master_fd);

    console.set_colour(0, 7);
    for (int r = 1; r <= 25; ++r) {
      console.locate(r, 1);
      std::string text(r == 25 ? 79 : 80, static_cast<char>('a' + r % 26));
      console.put_text(text);
    }
    host.present(console);
    page = drain(master_fd);
  }
  std::printf(
      "terminal bytes: first picture %zu, unchanged repaint %zu, one cell %zu, one row %zu, "
      "whole page (new text and colours) %zu\n",
      first, same, cell, row, page);
  std::printf("terminal bytes: one row is %.2f %% of a whole page\n",
              100.0 * static_cast<double>(row) / static_cast<double>(page));
  std::printf(
      "terminal bytes: the board waiting, token blinking, over %.0f s: %.0f bytes a second\n",
      board_seconds, board_bytes_per_second(board_seconds));
  return 0;
}
