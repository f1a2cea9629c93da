#pragma once
// The cards of MATCH MAKER: fifteen pairs drawn from "MatchUp.DTA", dealt as 30 numbered cards in a
// shuffled order, and the places the board image gives them.

#include <array>
#include <string>
#include <vector>

#include "games/match_maker/match_maker_record.h"
#include "toolkit/session.h"
#include "toolkit/text_box.h"

namespace tw::match_maker {

inline constexpr int match_pairs_dealt = 15;
inline constexpr int match_cards = 2 * match_pairs_dealt;
inline constexpr const char* match_board_image = "MatchScr.BAS";

// A card text shorter than this is centred on one panel row; a longer one is wrapped to 26 columns,
// three lines to a panel. A fourth line still lies on the panel's last row; more would leave the
// panel, so such a text is refused with error 9.
inline constexpr int match_panel_width = 26;
inline constexpr int match_panel_lines = 3;
inline constexpr int match_panel_max_lines = 4;
inline constexpr TextArea match_panel_area{match_panel_width, match_panel_lines};

struct MatchPair {
  std::string first, second;
};

// Where card n (1-30) shows its number: a 2-character field at (row, column). The card covers rows
// row-1 to row+2 and columns column-1 to column+2.
struct CardPlace {
  int row, column;
};
CardPlace card_place(int card);

struct MatchDeal {
  std::array<MatchPair, match_pairs_dealt> pairs;  // pair 1-15 at index 0-14
  std::array<std::string, match_cards + 1> cards;  // the text at board position 1-30 (0 unused)
  std::array<bool, match_cards + 1> in_play{};     // still on the board
};

// The pairs of the data file: N (a real item), then N pairs of strings. Raises 53 for a missing
// file, 62 for a short one and 9 when N is under 15, which could not fill the board.
std::vector<MatchPair> read_match_pairs(Session& session);

// Draws fifteen distinct pairs (again until an undrawn one comes up): card number k shows the first
// text of pair k and number k + 15 its second; the board positions take the card numbers in the
// order of a shuffled list 1-30. Every card starts in play.
MatchDeal deal_cards(Session& session, const std::vector<MatchPair>& pairs);

// The result of the match test for two board positions.
enum class MatchResult { no_match, in_order, reversed };  // in order: first card, first text
MatchResult match_cards_of(const MatchDeal& deal, int first_card, int second_card);

// The card number typed into a field, read by the item number syntax (no digits give 0) and rounded
// to the nearest whole number; 0 for text the syntax refuses.
int typed_card_number(const std::string& field);

// The bonus for finishing all fifteen pairs in `turns` turns.
int turn_bonus(int turns);

}  // namespace tw::match_maker
