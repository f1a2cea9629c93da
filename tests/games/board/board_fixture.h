#pragma once
// A headless board game with the delivered picture and data: the messages the board showed while
// the game paused, every tone, the dice chosen through the random generator's seed, and the token
// placed on any square to start a case from there.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/files.h"
#include "console/graphics_text.h"
#include "games/board/board_layout.h"
#include "games/board/board_play.h"
#include "support/game_harness.h"
#include "support/screen_recorder.h"
#include "test_directory.h"

namespace tw::testing {

// The text of rows 14-16 of the graphics screen inside the message box (columns 4-37, where the
// box and the prompt write), each row's blanks trimmed, joined with " | ".
inline std::string board_message(const Console& console) {
  std::string out;
  for (int row = 14; row <= 16; ++row) {
    std::string text = graphics_text_row(console.video_memory(), row).substr(3, 34);
    const std::size_t first = text.find_first_not_of(' ');
    text = first == std::string::npos ? ""
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (row > 14) out += " | ";
    out += text;
  }
  return out;
}

// Keeps, besides the snapshots at each key, each new message the board shows while it waits.
class BoardRecorder : public testing_shell::ScreenRecorder {
 public:
  std::vector<std::string> messages;
  std::function<void(const Console&, TimeUs)> on_wait;

  void wait_until(Console& console, TimeUs deadline_us, bool wake_on_key) override {
    if (console.mode() == ScreenMode::graphics320) {
      std::string message = board_message(console);
      if (messages.empty() || messages.back() != message) messages.push_back(std::move(message));
    }
    if (on_wait) on_wait(console, now_us());
    ScreenRecorder::wait_until(console, deadline_us, wake_on_key);
  }

  bool showed(const std::string& message) const {
    for (const std::string& m : messages)
      if (m == message) return true;
    return false;
  }
};

// A seed whose random generator throws `dice` in turn once `draws_before` numbers have been drawn.
inline std::uint32_t seed_for_dice(const std::vector<int>& dice, int draws_before = 0) {
  HeadlessHost host;
  Console console(host, FileSystem(std::filesystem::temp_directory_path()));
  for (std::uint32_t seed = 1;; ++seed) {
    console.set_fixed_seed(seed);
    console.randomize();
    for (int i = 0; i < draws_before; ++i) console.random_unit();
    bool all = true;
    for (int die : dice)
      if (static_cast<int>(console.random_unit() * 6) + 1 != die) {
        all = false;
        break;
      }
    if (all) return seed;
  }
}

struct BoardHarness : BasicGameHarness<BoardRecorder> {
  board::BoardVisit visit;

  BoardHarness() { deliver({"Board.PIC", "BORDATA.DTA", "BOARD.INS"}, {"screen.pic"}); }
  ~BoardHarness() { host.set_sound_sink(nullptr); }

  // Reads the data as the game's loading does (the deck shuffled by the current seed).
  void load() {
    visit.data = board::read_board_data(session);
    visit.needs_loading = false;
  }

  // Sets a game up, puts the token on `square` (moved there square by square, nothing resolved),
  // then plays from there with `dice` thrown in turn and `keys` typed. The messages and tones of
  // the set-up and the placing are dropped.
  struct Played {
    bool returned;         // false when the game still waited for a key at the end of `keys`
    board::GameEnd end{};  // when it returned
    int position;
    int throws;
  };
  Played play_from(int square, const std::vector<int>& dice, const std::string& keys,
                   int throws = 0) {
    board::BoardPlay play(session, visit);
    play.set_up();
    play.position = square;
    play.move_token();
    play.previous = play.position;
    play.throws = throws;
    host.messages.clear();
    sound.tones.clear();
    console.set_fixed_seed(seed_for_dice(dice));
    console.randomize();
    host.append_script(parse_key_script(keys));
    Played result{false, {}, 0, 0};
    try {
      result.end = play.play_turns();
      result.returned = true;
    } catch (const SessionEnded&) {
    }
    result.position = play.position;
    result.throws = play.throws;
    return result;
  }

  // The centre of square `k` as the data gives it.
  board::SquareCentre centre(int k) const {
    return visit.data.centres[static_cast<std::size_t>(k)];
  }
};

}  // namespace tw::testing
