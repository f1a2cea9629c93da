#pragma once
// The fixed rules of TOBRIK'S JOURNEY: the 48 squares and what stands on them, the events of the
// story with their moves, and the rating that the number of throws earns.

#include <optional>
#include <string_view>

namespace tw::board {

inline constexpr int square_count = 48;
inline constexpr int start_square = 0;
inline constexpr int finish_square = 47;
inline constexpr int statement_count = 24;

enum class SquareKind { plain, finish, good_event, bad_event, question };

SquareKind square_kind(int square);

// A square's event: its text and how many squares it moves the token (forward for a good event,
// back for a bad one).
struct BoardEvent {
  std::string_view text;
  int count;
};

// The event on a good-event or bad-event square; empty for any other square.
std::optional<BoardEvent> good_event(int square);
std::optional<BoardEvent> bad_event(int square);

// A square number kept on the board: below 0 is 0, beyond 47 is 47.
constexpr int on_board(int square) {
  return square < start_square ? start_square : square > finish_square ? finish_square : square;
}

// The rating for a finished game: 4 for 15 throws or fewer, 1 for 65 or more, and between them
// (80 - throws) / 16 cut to a whole number.
int rating_for(int throws);
// "EXCELLENT", "GOOD", "PROMISING" or "NOVICE" for ratings 4 to 1.
std::string_view rating_word(int rating);

}  // namespace tw::board
