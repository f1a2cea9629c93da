/*
 * Answers what stands on a square of the board and what a number of throws earns, from constant
 * tables and without any state. Both event look-ups go through one shared search, and the
 * classification of a square asks those same look-ups, so a square's kind and its event cannot
 * disagree. The rating number is worked out first, and its word is chosen from that number.
 */
#include "games/board/board_rules.h"

#include <algorithm>
#include <array>

namespace tw::board {

namespace {

// The count carries no sign: the direction comes from the table that holds the row.
struct SquareEvent {
  int square;
  BoardEvent event;
};

// Every count here keeps the token on the board when played from its own square; the last row just
// reaches the finish, 46 + 1 = 47.
constexpr std::array<SquareEvent, 8> good_events = {{
    {1, {"You find a nice place to camp by the river", 3}},
    {6, {"The boss hires you although you arrive late", 2}},
    {11, {"Vesk, the jerkline skinner, seems to be nice", 2}},
    {17, {"Vesk gives you a puppy. What joy!", 3}},
    {22, {"Grell agrees to help buy your dream farm", 3}},
    {36, {"Ferrit doesn't take any action over his injured hand ", 2}},
    {41, {"Quarle offers to help on your dream farm", 2}},
    {46, {"Dorran promises you there will be no more trouble", 1}},
}};

// No row takes the token below 0 from its own square. A move can end on another special square: 24
// - 3 = 21, itself a bad event.
constexpr std::array<SquareEvent, 9> bad_events = {{
    {5, {"You are forced to leave Dunmere after trouble with a girl", 3}},
    {9, {"The bus driver gives you 'a bum steer'; you're late", 2}},
    {15, {"You meet Ferrit. He is hostile to you", 3}},
    {19, {"You tell Dorran you don't like this new place", 3}},
    {21, {"Ferrit attacks you and you mangle his hand", 3}},
    {24, {"Quarle decides not to help you on your new farm", 3}},
    {26, {"You accidentally kill your new puppy", 3}},
    {33, {"You panic when talking to Ferrit's wife", 4}},
    {44, {"Ferrit's wife is dead. Dorran will be mad!", 15}},
}};

// The three tables share no square. A square added to two of them would take the kind that
// square_kind tests first.
constexpr std::array<int, 10> question_squares = {4, 10, 16, 20, 25, 29, 32, 37, 40, 45};

template <std::size_t n>
std::optional<BoardEvent> event_on(const std::array<SquareEvent, n>& events, int square) {
  for (const SquareEvent& entry : events)
    if (entry.square == square) return entry.event;
  // Reached for plain, question and finish squares, and for numbers off the board.
  return std::nullopt;
}

}  // namespace

SquareKind square_kind(int square) {
  if (square == finish_square) return SquareKind::finish;
  if (good_event(square)) return SquareKind::good_event;
  if (bad_event(square)) return SquareKind::bad_event;
  if (std::find(question_squares.begin(), question_squares.end(), square) != question_squares.end())
    return SquareKind::question;
  return SquareKind::plain;
}

std::optional<BoardEvent> good_event(int square) { return event_on(good_events, square); }
std::optional<BoardEvent> bad_event(int square) { return event_on(bad_events, square); }

int rating_for(int throws) {
  if (throws <= 15) return 4;
  if (throws >= 65) return 1;
  // Whole-number division: 16 throws give 64 / 16 = 4, 17 give 63 / 16 = 3, 33 give 2 and 49 to 64
  // give 1. Without the two tests above, 65 throws would give 0.
  return (80 - throws) / 16;
}

std::string_view rating_word(int rating) {
  switch (rating) {
    case 4: return "EXCELLENT";
    case 3: return "GOOD";
    case 2: return "PROMISING";
    default: return "NOVICE";
  }
}

}  // namespace tw::board
