#pragma once
// The board's data file "BORDATA.DTA": the centres of the 48 squares, then the 24 true-or-false
// statements, dealt into the deck's slots in a shuffled order.

#include <array>
#include <string>
#include <string_view>

#include "games/board/board_record.h"
#include "games/board/board_rules.h"
#include "games/game_services.h"
#include "toolkit/session.h"

namespace tw::board {

// Shown on the first PLAY THE GAME of a visit, while the data is read.
inline constexpr LoadingMessage board_loading{5, 15, 9, 45, "Just a moment... ", ""};

struct SquareCentre {
  int x = 0;
  int y = 0;
};

struct Statement {
  std::string text;
  std::string answer;  // "T" or "F"; anything else is never matched by a key
  int number = 0;      // its place among the file's statements, 1-24
};

struct BoardData {
  std::array<SquareCentre, square_count> centres{};
  std::array<Statement, statement_count + 1> deck{};  // slots 1-24; slot 0 unused
};

// Reads data directory + "BORDATA.DTA": for squares 0-47 x then y (real items, rounded to whole
// pixels), then for statements 1-24 the text and the answer, statement i into slot order(i) of an
// order 1-24 shuffled with shuffle_order. Items after the 144th are ignored; fewer raise 62.
BoardData read_board_data(Session& session);

}  // namespace tw::board
