/*
 * Prepares and judges a round of the matching game. The pairs are read from the file, then
 * deal_cards draws some of them and spreads their halves over the numbered cards; match_cards_of
 * later compares two cards of that deal by their texts. The rest turns a card number into a screen
 * place, a typed field into a card number, and a count of turns into a bonus.
 */
#include "games/match_maker/match_maker_deal.h"

#include <cmath>

#include "console/console.h"
#include "console/errors.h"
#include "games/game_services.h"
#include "toolkit/items.h"
#include "toolkit/random_whole.h"

namespace tw::match_maker {

CardPlace card_place(int card) {
  // Six cards to a row: card 7 is at row 8, column 5. A multiple of six has remainder 0 and would
  // fall to column 0 of the next row, so card 6 is placed here at row 4, column 30.
  if (card % 6 == 0) return {4 * (card / 6), 30};
  return {4 * (card / 6) + 4, 5 * (card % 6)};
}

std::vector<MatchPair> read_match_pairs(Session& session) {
  ItemReader reader =
      open_items(session.console.files(), session.config.data_directory.file(match_data_file));
  const int count = as_whole(reader.read_real());
  if (count < match_pairs_dealt)
    raise_error(error_code::subscript_out_of_range, std::string(match_data_file) + " holds " +
                                                        std::to_string(count) +
                                                        " pairs, fewer than the board's 15");
  // The list grows as the pairs are read: a count far beyond the file ends in error 62.
  std::vector<MatchPair> pairs;
  for (int n = 0; n < count; ++n) {
    MatchPair pair;
    pair.first = reader.read_string();
    pair.second = reader.read_string();
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

MatchDeal deal_cards(Session& session, const std::vector<MatchPair>& pairs) {
  const int count = static_cast<int>(pairs.size());
  std::vector<bool> drawn(pairs.size() + 1, false);
  MatchDeal deal;
  std::array<std::string, match_cards + 1> by_number;
  for (int k = 1; k <= match_pairs_dealt; ++k) {
    int r;
    // Draws again until the pair is new, which ends only because read_match_pairs refuses a list
    // shorter than the deal.
    do {
      r = random_whole(session, count);
    } while (drawn[r]);
    drawn[r] = true;
    deal.pairs[k - 1] = pairs[r - 1];
    by_number[k] = pairs[r - 1].first;
    // Pair 3 has its halves under numbers 3 and 18, so an order[j] of 18 below puts its second
    // half on card j.
    by_number[k + match_pairs_dealt] = pairs[r - 1].second;
  }
  std::vector<double> order(match_cards + 1);
  for (int j = 0; j <= match_cards; ++j) order[j] = j;
  shuffle_order(session, order);
  for (int j = 1; j <= match_cards; ++j) {
    deal.cards[j] = by_number[static_cast<int>(order[j])];
    deal.in_play[j] = true;
  }
  return deal;
}

MatchResult match_cards_of(const MatchDeal& deal, int first_card, int second_card) {
  const std::string& first = deal.cards[first_card];
  const std::string& second = deal.cards[second_card];
  // Texts are compared, not pair numbers, so equal texts in two pairs stand in for each other.
  for (const MatchPair& pair : deal.pairs) {
    if (first == pair.first && second == pair.second) return MatchResult::in_order;
    if (first == pair.second && second == pair.first) return MatchResult::reversed;
  }
  return MatchResult::no_match;
}

int typed_card_number(const std::string& field) {
  ItemReader reader(field);
  if (reader.at_end()) return 0;  // blanks only: no digits
  try {
    // Rounded to a whole number, 12.6 to 13; the bound keeps the cast within int.
    const double value = std::nearbyint(reader.read_real());
    return std::isfinite(value) && std::fabs(value) < 1e6 ? static_cast<int>(value) : 0;
  } catch (const RuntimeError&) {
    return 0;  // a type mark that does not fit ("1.%"): no card number
  }
}

int turn_bonus(int turns) {
  struct Band {
    int fewer_than, bonus;
  };
  constexpr Band bands[] = {{20, 100}, {30, 50}, {35, 40}, {40, 30}, {45, 20}, {50, 10}, {60, 5}};
  // The limits rise, so the first one above the turns decides: 29 turns earn 50, 30 earn 40, and
  // 60 or more earn nothing.
  for (const Band& band : bands)
    if (turns < band.fewer_than) return band.bonus;
  return 0;
}

}  // namespace tw::match_maker
