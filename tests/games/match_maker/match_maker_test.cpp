/*
 * Plays the card-matching game headlessly from key scripts and checks the screen memory, tones,
 * snapshots and errors that result, besides testing the deal, card places, turn bonus and field
 * reading directly. The scripted turns rest on working out the game's deal beforehand from the
 * same seed and pairs, so that a script can name cards by number. A test therefore builds its
 * pairs, predicts the deal, writes the same pairs into a fresh harness, joins the keys after a
 * menu choice, runs them and reads page 0 or the snapshots. If the predicted and written pairs
 * differ, even in order, the scripts may name the wrong cards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "console/files.h"
#include "games/game_services.h"
#include "games/match_maker/match_maker_deal.h"
#include "games/match_maker/match_maker_record.h"
#include "support/game_harness.h"
#include "toolkit/frames.h"
#include "toolkit/items.h"
#include "toolkit/number_text.h"

namespace tw::match_maker {
namespace {

using testing::error_code_of;
using testing::GameHarness;
using testing_shell::menu_keys;

// Beeps are told from the game's other tones by this exact frequency. The highest other tone
// listed in these tests is 15 * 15 + 75 = 300, so a count of 800 counts beeps alone.
constexpr double beep_hz = 800;

// Pairs whose texts tell their pair: "First 01" goes with "Second 01".
std::vector<MatchPair> numbered_pairs(int count) {
  std::vector<MatchPair> pairs;
  for (int n = 1; n <= count; ++n) {
    // Tens and units are joined by hand to keep two digits: 7 gives "07" and 12 gives "12". This
    // holds up to 99, and no text is then the beginning of another.
    const std::string number = std::to_string(n / 10) + std::to_string(n % 10);
    pairs.push_back({"First " + number, "Second " + number});
  }
  return pairs;
}

// `count` replaces only the number at the head of the file, not the pairs after it, so a file can
// promise more pairs than it holds.
void write_pairs(GameHarness& h, const std::vector<MatchPair>& pairs,
                 std::optional<float> count = std::nullopt) {
  std::string bytes = write_items({Item{count.value_or(static_cast<float>(pairs.size()))}});
  for (const MatchPair& pair : pairs) bytes += write_items({Item{pair.first}, Item{pair.second}});
  // The temporary stream closes at the end of this statement, so the bytes are written before the
  // game opens the file. Opening it also empties an earlier file, which lets a test call this
  // again after prepare().
  std::ofstream(h.data / "MatchUp.DTA", std::ios::binary) << bytes;
}

// A harness with the delivered board image and `pairs` as the data file.
void prepare(GameHarness& h, const std::vector<MatchPair>& pairs) {
  h.deliver({}, {"MatchScr.BAS"});
  write_pairs(h, pairs);
}

// The deal the game makes: the harness's fixed seed is taken at every top of the game, and neither
// the menu nor the board takes random numbers.
MatchDeal predicted(const std::vector<MatchPair>& pairs) {
  HeadlessHost host;
  Console console{host, FileSystem(std::filesystem::path("."))};  // reads no file
  console.set_fixed_seed(1);
  // The seed has to be set before this call and the deal made after it, with nothing drawing a
  // random number in between, or the cards would fall differently from the game's.
  console.randomize();
  Session session{console};
  return deal_cards(session, pairs);
}

// The board positions of the two cards of pair k (1-15): first text, second text.
std::pair<int, int> cards_of_pair(const MatchDeal& deal, int k) {
  // The cards are found by their text, so the texts of a deal must differ. Pair k is counted in
  // the deal, not in the data file. A text that is not found leaves 0, which is no card, since
  // cards count from 1.
  int first = 0, second = 0;
  for (int card = 1; card <= match_cards; ++card) {
    if (deal.cards[card] == deal.pairs[k - 1].first) first = card;
    if (deal.cards[card] == deal.pairs[k - 1].second) second = card;
  }
  return {first, second};
}

// The number of keys of a key script: the index of the snapshot of the key after them.
std::size_t key_count(const std::string& keys) { return parse_key_script(keys).size(); }

// Enter is typed after two-digit numbers too: 12 becomes the three keys 1, 2 and Enter.
std::string card_keys(int card) { return std::to_string(card) + "{Enter}"; }

// One turn naming two cards and then confirming them (Enter) or returning them (Esc).
std::string turn_keys(int first, int second, const std::string& answer) {
  // When the two cards are no pair and the answer is Enter, the game waits for one more key at its
  // message. Callers add that key themselves, usually as "x".
  return card_keys(first) + card_keys(second) + answer;
}

// Pair k matched, first text first.
std::string match_keys(const MatchDeal& deal, int k) {
  const auto [first, second] = cards_of_pair(deal, k);
  return turn_keys(first, second, "{Enter}");
}

// Takes only the character byte of each cell of page 0. All 80 columns are kept, so column c is at
// index c - 1.
std::string screen_row(const GameHarness& h, int row) {
  std::string out;
  for (int c = 1; c <= 80; ++c)
    out.push_back(static_cast<char>(h.console.video_memory()[text_cell_offset(0, row, c)]));
  return out;
}

std::string text_at(const GameHarness& h, int row, int column, std::size_t length) {
  // A length that runs past column 80 gives a shorter text rather than an error, so a comparison
  // there fails by its length.
  return screen_row(h, row).substr(static_cast<std::size_t>(column - 1), length);
}

std::uint8_t attribute(const GameHarness& h, int row, int column) {
  // The attribute follows its character in memory. Its low four bits are the ink, the next three
  // the paper and the top bit blinking, so 0x1F is 15 on 1 and 0x94 is blinking 4 on 1.
  return h.console.video_memory()[text_cell_offset(0, row, column) + 1];
}

int beeps(const GameHarness& h) {
  // Counts over the whole run, so beeps in the opening turns of a script would be included.
  const std::vector<double> tones = h.sound.frequencies();
  return static_cast<int>(std::count(tones.begin(), tones.end(), beep_hz));
}

// The cell bytes of rows top-bottom, columns left-right of page 0.
std::string cells(const Console& console, int top, int bottom, int left, int right) {
  // Both bytes of each cell are kept, so comparing two results compares colours as well as
  // characters.
  std::string out;
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column) {
      const std::size_t at = text_cell_offset(0, row, column);
      out.push_back(static_cast<char>(console.video_memory()[at]));
      out.push_back(static_cast<char>(console.video_memory()[at + 1]));
    }
  return out;
}

// Rows top-bottom, columns left-right of a whole screen of cell bytes.
std::string cells_of_board(const std::string& board, int top, int bottom, int left, int right) {
  // `board` must be the full 25 by 80 screen that delivered_board() returns, 4000 bytes, because
  // the offsets of page 0 are used directly as indexes into it. The result has the same layout as
  // that of cells(), so the two can be compared.
  std::string out;
  for (int row = top; row <= bottom; ++row)
    out += board.substr(text_cell_offset(0, row, left),
                        static_cast<std::size_t>(right - left + 1) * 2);
  return out;
}

// The characters of row `row` of a whole screen of cell bytes.
std::string board_characters(const std::string& board, int row) {
  std::string out;
  for (int column = 1; column <= 80; ++column)
    out.push_back(board[text_cell_offset(0, row, column)]);
  return out;
}

// The board as the image shows it, before any turn.
std::string delivered_board() {
  // The picture is drawn on a console of its own, so no turn has touched it and the expected cells
  // come from the delivered image instead of being typed into the tests.
  HeadlessHost host;
  Console console{host, FileSystem(TARNWICK_DELIVERED_DIR)};
  Session session{console};
  reveal_screen_image(session, match_board_image, 9);
  return cells(console, 1, 25, 1, 80);
}

// The places form a grid of six cards to a row, 4 rows and 5 columns apart, starting at row 4,
// column 5. Card 12 has 11 / 6 = 1 and 11 % 6 = 5, so row 4 + 4 = 8 and column 5 + 25 = 30. The
// cases take in both ends of rows, where a wrong division would show.
TEST(MatchMakerDeal, CardsLieWhereTheBoardImagePutsThem) {
  struct Case {
    int card, row, column;
  };
  const Case cases[] = {{1, 4, 5},   {5, 4, 25},  {6, 4, 30},  {7, 8, 5},
                        {12, 8, 30}, {13, 12, 5}, {25, 20, 5}, {30, 20, 30}};
  for (const Case& c : cases) {
    EXPECT_EQ(card_place(c.card).row, c.row) << c.card;
    EXPECT_EQ(card_place(c.card).column, c.column) << c.card;
  }
}

// The cases stand on both sides of each step, such as 19 and 20 or 59 and 60, so a limit moved by
// one turn fails. Fifteen is the fewest turns in which all the pairs can be matched.
TEST(MatchMakerDeal, TheTurnBonusFollowsTheTurnsTaken) {
  struct Case {
    int turns, bonus;
  };
  const Case cases[] = {{15, 100}, {19, 100}, {20, 50}, {29, 50}, {30, 40}, {34, 40},
                        {35, 30},  {39, 30},  {40, 20}, {44, 20}, {45, 10}, {49, 10},
                        {50, 5},   {59, 5},   {60, 0},  {500, 0}};
  for (const Case& c : cases) EXPECT_EQ(turn_bonus(c.turns), c.bonus) << c.turns;
}

// Text without a leading number gives 0, which is no card, and reading stops at what does not fit,
// so "1a" gives 1. ".6" rounds up to 1 while the half in ".5" goes to 0. A minus sign is kept, so
// a caller must check the lower limit as well as the upper.
TEST(MatchMakerDeal, ATypedFieldReadsAsTheNearestWholeNumberOrNone) {
  struct Case {
    std::string field;
    int card;
  };
  const Case cases[] = {{"7 ", 7},  {" 7", 7}, {"30", 30}, {"3.", 3}, {".6", 1},
                        {"-1", -1}, {"ab", 0}, {"  ", 0},  {"1a", 1}, {"&7", 7},
                        {".5", 0},  {"1%", 1}, {".%", 0},  {"9E", 9}, {",5", 0}};
  for (const Case& c : cases) EXPECT_EQ(typed_card_number(c.field), c.card) << c.field;
}

TEST(MatchMakerDeal, DealsFifteenDistinctPairsOnThirtyShuffledCards) {
  // Forty pairs for fifteen places make the deal choose among them, so a pair taken twice could
  // show up.
  const std::vector<MatchPair> pairs = numbered_pairs(40);
  const MatchDeal deal = predicted(pairs);
  // Cards are numbered from 1, so element 0 of the deal's arrays belongs to no card and is left
  // out here and in the check of in_play.
  std::vector<std::string> texts(deal.cards.begin() + 1, deal.cards.end());
  std::vector<std::string> expected;
  for (const MatchPair& pair : deal.pairs) {
    expected.push_back(pair.first);
    expected.push_back(pair.second);
  }
  std::sort(texts.begin(), texts.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(texts, expected);
  // In the sorted list equal texts would be neighbours. Finding none shows that no pair was dealt
  // twice; the comparison above alone would accept a repeated pair.
  EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end());
  EXPECT_TRUE(std::all_of(deal.in_play.begin() + 1, deal.in_play.end(), [](bool b) { return b; }));
  // Shuffled: the first texts do not all lie on cards 1-15.
  int firsts_in_front = 0;
  // rfind() from position 0 can only match at the start of the text, so this adds 1 for each card
  // that begins with "First". An unshuffled deal with the first texts in front would count 15.
  for (int card = 1; card <= 15; ++card) firsts_in_front += deal.cards[card].rfind("First", 0) == 0;
  EXPECT_LT(firsts_in_front, 15);
}

TEST(MatchMakerDeal, TheMatchTestTakesEitherOrder) {
  const MatchDeal deal = predicted(numbered_pairs(15));
  const auto [first, second] = cards_of_pair(deal, 4);
  // A card of another pair supplies the mismatch. A structured binding has to name both parts, so
  // the cast to void below quiets the warning about the one not needed.
  const auto [other, unused] = cards_of_pair(deal, 5);
  (void)unused;
  EXPECT_EQ(match_cards_of(deal, first, second), MatchResult::in_order);
  EXPECT_EQ(match_cards_of(deal, second, first), MatchResult::reversed);
  EXPECT_EQ(match_cards_of(deal, first, other), MatchResult::no_match);
}

// The penalty is held as zero or a negative number and is added, not subtracted. The turns are the
// sum of the three kinds: 13 + 2 + 15 = 30, with 75 - 10 + 40 = 105 as the total.
struct ScoreCase {
  std::string what;
  int returned, wrong,
      matched;  // turns of each kind, in that order; fewer than 15 matched quits
  int turns, points, penalty, bonus, total;
};

TEST(MatchMakerGame, TheScoreAddsPointsPenaltyAndTheTurnBonus) {
  // Each match is worth 5 points and each wrong pair costs 5; returned pairs cost nothing but a
  // turn. The case that quits gets no bonus although it took only 5 turns, because the bonus needs
  // all pairs matched.
  const ScoreCase cases[] = {
      {"all in 15 turns", 0, 0, 15, 15, 75, 0, 100, 175},
      {"all in 19 turns", 4, 0, 15, 19, 75, 0, 100, 175},
      {"all in 20 turns", 5, 0, 15, 20, 75, 0, 50, 125},
      {"quit after 3 matches and 2 wrong", 0, 2, 3, 5, 15, -10, 0, 5},
      {"all with 2 wrong in 30 turns", 13, 2, 15, 30, 75, -10, 40, 105},
  };
  const std::vector<MatchPair> pairs = numbered_pairs(15);
  const MatchDeal deal = predicted(pairs);
  for (const ScoreCase& c : cases) {
    GameHarness h;
    prepare(h, pairs);
    const auto [a, b] = cards_of_pair(deal, 1);
    const auto [wrong_with, unused] = cards_of_pair(deal, 2);
    (void)unused;
    std::string keys = menu_keys(1);
    // Returned and wrong turns come before the matches because they use cards of pairs 1 and 2,
    // which leave the board once matched. The "x" after a wrong pair answers its message.
    for (int t = 0; t < c.returned; ++t) keys += turn_keys(a, b, "{Esc}");
    for (int t = 0; t < c.wrong; ++t) keys += turn_keys(a, wrong_with, "{Enter}") + "x";
    for (int k = 1; k <= c.matched; ++k) keys += match_keys(deal, k);
    keys += c.matched == match_pairs_dealt ? "x" : "{Esc}y";  // the congratulations, or quit
    // The keys run out on the score screen, so the game has not been left through its menu and
    // run() gives false. The score is then still on the screen to be read.
    EXPECT_FALSE(h.run(match_maker_game, keys)) << c.what;
    EXPECT_EQ(text_at(h, 7, 35, 9), "  SCORE  ") << c.what;
    EXPECT_EQ(text_at(h, 9, 50, 6), "Points") << c.what;
    // The label fills 19 columns and the number 4. number_text() puts a blank before and after a
    // positive number, so 15 fills all four as " 15 " while 3 needs one more blank.
    EXPECT_EQ(text_at(h, 10, 20, 19 + 4),
              "Matches Made:      " + number_text(c.matched) + (c.matched < 10 ? " " : ""))
        << c.what;
    EXPECT_EQ(text_at(h, 10, 50, 4), number_text(c.points) + (c.points < 10 ? " " : "")) << c.what;
    EXPECT_EQ(text_at(h, 12, 20, 22), "Incorrect Matches: " + number_text(c.wrong)) << c.what;
    // A minus sign takes the place of the leading blank, so -10 fills four columns as "-10 ",
    // while " 0 " is padded by one.
    EXPECT_EQ(text_at(h, 12, 50, 4), c.penalty == 0 ? " 0  " : number_text(c.penalty)) << c.what;
    EXPECT_EQ(text_at(h, 14, 20, 23),
              "Turns Taken:       " + number_text(c.turns) + (c.turns < 10 ? " " : ""))
        << c.what;
    const std::string bonus = number_text(c.bonus);
    // Only as many columns as the number's own text are compared, since the bonus runs from one
    // digit to three.
    EXPECT_EQ(text_at(h, 14, 50, bonus.size()), bonus) << c.what;
    EXPECT_EQ(text_at(h, 16, 40, 7), "TOTAL: ") << c.what;
    const std::string total = number_text(c.total);
    EXPECT_EQ(text_at(h, 16, 50, total.size()), total) << c.what;
    EXPECT_EQ(attribute(h, 10, 20), 0x71) << c.what;  // 1 on 7
    EXPECT_EQ(attribute(h, 7, 35), 0x1F) << c.what;   // 15 on 1
  }
}

TEST(MatchMakerGame, AllPairsMatchedBringTheCelebration) {
  const std::vector<MatchPair> pairs = numbered_pairs(15);
  const MatchDeal deal = predicted(pairs);
  GameHarness h;
  prepare(h, pairs);
  std::string keys = menu_keys(1);
  for (int k = 1; k <= 15; ++k) keys += match_keys(deal, k);
  EXPECT_FALSE(h.run(match_maker_game, keys));
  // The word steps down a diagonal, one row and one column at a time, in the ink of its index.
  // Index 1 is drawn in 9, because ink 1 on paper 1 could not be seen.
  for (int i = 0; i <= 15; ++i) {
    if (i >= 8 && i <= 10) continue;  // under the window
    EXPECT_EQ(text_at(h, i + 4, i + 5, 10), "MatchMaker") << i;
    EXPECT_EQ(attribute(h, i + 4, i + 5), text_attribute(i == 1 ? 9 : i, 1)) << i;
  }
  // The title stands between two frame characters on the window's top edge. The literal is split
  // after \xB4 because the C that follows is a hexadecimal digit and would be read as part of the
  // escape.
  EXPECT_EQ(text_at(h, 12, 21, 18),
            "\xB4"
            "CONGRATULATIONS!"
            "\xC3");
  EXPECT_EQ(text_at(h, 13, 23, 32), "Press any key to see your score.");
  EXPECT_EQ(attribute(h, 13, 23), 0x4E);
  std::vector<double> celebration;
  for (int i = 0; i <= 15; ++i) celebration.push_back(15 * i + 75);
  const std::vector<double> tones = h.sound.frequencies();
  ASSERT_GE(tones.size(), celebration.size());
  // The sixteen tones, 75 to 300 in steps of 15, must be the very last of the run, so a tone
  // sounded after them fails the test as well.
  EXPECT_EQ(std::vector<double>(tones.end() - 16, tones.end()), celebration);
}

TEST(MatchMakerGame, ATurnShowsBothTextsAndItsTones) {
  std::vector<MatchPair> pairs = numbered_pairs(15);
  pairs[0] = {std::string(25, 'a'), "bbbbbbbbbbbbb bbbbbbbbbbbb"};  // 25 and 26 characters
  // Gives all second texts 26 characters, padding the short ones with "c". The numbers stay in
  // front of the padding, so the texts still differ and cards can be found by them. It must come
  // before the deal is predicted.
  for (MatchPair& pair : pairs) pair.second.resize(26, 'c');
  const MatchDeal deal = predicted(pairs);
  // The texts are looked up directly because the first pair of the file need not be the first pair
  // of the deal, which is what cards_of_pair() counts by.
  int short_card = 0, long_card = 0;
  for (int card = 1; card <= match_cards; ++card) {
    if (deal.cards[card] == pairs[0].first) short_card = card;
    if (deal.cards[card] == pairs[0].second) long_card = card;
  }
  ASSERT_TRUE(short_card && long_card) << "pair 1 is not dealt";
  struct Case {
    int first, second;
    int centred_row,
        wrapped_row;  // where the 25-character text and the 26-character one go
  };
  // The first card named is shown in the upper panel and the second in the lower. Naming the same
  // two cards in both orders puts each text in each panel: the centred one on row 5 or 13, the
  // wrapped one from row 4 or 12.
  for (const Case& c : {Case{short_card, long_card, 5, 12}, Case{long_card, short_card, 13, 4}}) {
    GameHarness h;
    prepare(h, pairs);
    // The script stops before confirming, so both texts and the question are still on the screen.
    EXPECT_FALSE(h.run(match_maker_game, menu_keys(1) + card_keys(c.first) + card_keys(c.second)));
    // 25 characters: centred between columns 43 and 73, from column 44 + (30 - 25) / 2.
    EXPECT_EQ(text_at(h, c.centred_row, 45, 27), " " + std::string(25, 'a') + " ");
    // 26 characters: wrapped at 26 (one line) from column 45, not centred from column 46.
    EXPECT_EQ(text_at(h, c.wrapped_row, 45, 26), pairs[0].second);
    EXPECT_EQ(text_at(h, c.wrapped_row + 1, 45, 26), std::string(26, ' '));
    EXPECT_EQ(attribute(h, c.wrapped_row, 45), 0x50);  // 0 on 5
    const CardPlace first = card_place(c.first), second = card_place(c.second);
    EXPECT_EQ(attribute(h, first.row, first.column),
              0x94);  // blinking red on blue
    EXPECT_EQ(attribute(h, second.row, second.column), 0x94);
    EXPECT_EQ(text_at(h, 19, 40, 34), "Press <Enter> to confirm these two");
    std::vector<double> tones;
    // The rise is 90, 94 and so on to 150, and the fall starts at 150 again, so that tone is heard
    // twice running. The list is compared with the whole run's tones, so the menu and the board
    // must be silent.
    for (int hz = 90; hz <= 150; hz += 4) tones.push_back(hz);
    for (int hz = 150; hz >= 50; hz -= 4) tones.push_back(hz);
    EXPECT_EQ(h.sound.frequencies(), tones);
  }
}

TEST(MatchMakerGame, AMatchClearsBothCardsAndItsTonesTellTheOrder) {
  const std::vector<MatchPair> pairs = numbered_pairs(15);
  const MatchDeal deal = predicted(pairs);
  const auto [first, second] = cards_of_pair(deal, 3);
  const std::string board = delivered_board();
  struct Case {
    int a, b;
    bool final_tone;
  };
  for (const Case& c : {Case{first, second, true}, Case{second, first, false}}) {
    GameHarness h;
    prepare(h, pairs);
    EXPECT_FALSE(h.run(match_maker_game, menu_keys(1) + turn_keys(c.a, c.b, "{Enter}")));
    for (int card : {c.a, c.b}) {
      const CardPlace place = card_place(card);
      // A card fills a block of 4 by 4 cells around its number. With cards 4 rows and 5 columns
      // apart the blocks do not overlap: card 1 covers rows 3-6 and card 7 rows 7-10.
      for (int row = place.row - 1; row <= place.row + 2; ++row)
        for (int column = place.column - 1; column <= place.column + 2; ++column) {
          EXPECT_EQ(text_at(h, row, column, 1), " ");
          EXPECT_EQ(attribute(h, row, column) & 0x70, 0x10);  // plain blue
        }
    }
    // Both panels show the board's picture again.
    EXPECT_EQ(cells(h.console, 1, 16, 44, 72), cells_of_board(board, 1, 16, 44, 72));
    std::vector<double> tones;
    // Five pairs of tones: 110 and 150, then 122 and 150, up to 158 and 150.
    for (int t = 5; t <= 9; ++t) {
      tones.push_back(12 * t + 50);
      tones.push_back(150);
    }
    if (c.final_tone) tones.push_back(170);
    const std::vector<double> all = h.sound.frequencies();
    ASSERT_GE(all.size(), tones.size());
    // Only the end of the run is compared, as the tones of showing the cards come first. With the
    // cards in reverse order the list ends on 150, so a stray 170 would shift it and fail.
    EXPECT_EQ(std::vector<double>(all.end() - static_cast<long>(tones.size()), all.end()), tones);
  }
}

TEST(MatchMakerGame, TheQuitQuestionGoesOnWithAnyKeyButY) {
  const std::vector<MatchPair> pairs = numbered_pairs(15);
  const MatchDeal deal = predicted(pairs);
  struct Case {
    std::string leave;  // what leaves the first card's field blank
    std::string answer;
  };
  // The third case types a number before Esc: it must be dropped and the question asked, not card
  // 7 chosen.
  const Case cases[] = {{"{Esc}", "n"}, {"{Enter}", "N"}, {"7{Esc}", "x"}, {"{Esc}", "{Esc}"}};
  for (const Case& c : cases) {
    GameHarness h;
    prepare(h, pairs);
    // One match, then the question, then the game goes on: a wrong pair and a quit.
    const auto [a, unused_a] = cards_of_pair(deal, 2);
    const auto [b, unused_b] = cards_of_pair(deal, 3);
    (void)unused_a;
    (void)unused_b;
    const std::string before_question = menu_keys(1) + match_keys(deal, 1) + c.leave;
    EXPECT_FALSE(h.run(match_maker_game,
                       before_question + c.answer + turn_keys(a, b, "{Enter}") + "x{Esc}y"))
        << c.leave;
    const auto& shots = h.host.snapshots;
    // A snapshot is the screen on which the key of the same index is typed. The screen before the
    // question is therefore one lower and the one after its answer one higher.
    const std::size_t question = key_count(before_question);  // the screen the answer is typed on
    ASSERT_GT(shots.size(), question + 1);
    // The question's window, and the board it covered back again after the answer.
    EXPECT_EQ(shots[question].text_at(13, 23, 31), "Do you really want to quit Y/N?") << c.leave;
    EXPECT_EQ(shots[question].attribute(13, 23), 0x4E);
    EXPECT_EQ(shots[question].text_at(12, 20, 2), "\xDA\xC4");  // no title
    EXPECT_EQ(shots[question + 1].text_at(13, 20, 40), shots[question - 1].text_at(13, 20, 40))
        << c.leave;
    EXPECT_EQ(shots[question + 1].text_at(18, 46, 8), "Card No.");
    // The score counts the turns before and after the question, not the question.
    EXPECT_EQ(text_at(h, 10, 20, 22), "Matches Made:       1 ");
    EXPECT_EQ(text_at(h, 12, 20, 22), "Incorrect Matches:  1 ");
    EXPECT_EQ(text_at(h, 14, 20, 22), "Turns Taken:        2 ");
    // Quitting leaves the bonus at 0, and the total is 0 because the 5 points for the match and
    // the 5 lost for the wrong pair cancel.
    EXPECT_EQ(text_at(h, 14, 50, 3), " 0 ");
    EXPECT_EQ(text_at(h, 16, 50, 3), " 0 ");
  }
}

TEST(MatchMakerGame, QuittingAtOnceShowsANoughtScore) {
  GameHarness h;
  prepare(h, numbered_pairs(15));
  // The capital Y must quit as the small one does. With no turns taken there must still be a score
  // screen, and the low number of turns must earn no bonus.
  EXPECT_FALSE(h.run(match_maker_game, menu_keys(1) + "{Esc}Y"));
  EXPECT_EQ(text_at(h, 10, 20, 22), "Matches Made:       0 ");
  EXPECT_EQ(text_at(h, 14, 20, 22), "Turns Taken:        0 ");
  EXPECT_EQ(text_at(h, 16, 40, 13), "TOTAL:     0 ");
}

TEST(MatchMakerGame, BadCardNumbersBeepAndAskAgain) {
  const std::vector<MatchPair> pairs = numbered_pairs(15);
  const MatchDeal deal = predicted(pairs);
  // The pair matched first lies away from cards 3 and 7, which the cases type.
  int matched_pair = 1;
  // Cards 3 and 7 belong to two pairs at most, so the loop ends by pair 3. Were one of them
  // already matched, the cases that type it would beep instead of going on.
  while (cards_of_pair(deal, matched_pair).first == 3 ||
         cards_of_pair(deal, matched_pair).second == 3 ||
         cards_of_pair(deal, matched_pair).first == 7 ||
         cards_of_pair(deal, matched_pair).second == 7)
    ++matched_pair;
  const auto [matched, matched_partner] = cards_of_pair(deal, matched_pair);
  // A card from a pair still in play, for the cases that need a good first card.
  const int first = matched_pair == 1 ? cards_of_pair(deal, 2).first : cards_of_pair(deal, 1).first;
  // Only three cards are ruled out, so this stops at card 4 at the latest. It may be the partner
  // of `first`, which does no harm because the script ends before confirming.
  int other = 1;
  while (other == first || other == matched || other == matched_partner) ++other;
  const std::string opening = menu_keys(1) + match_keys(deal, matched_pair);
  enum class Asks { first_card, second_card, confirmation };
  struct Case {
    std::string what;
    std::string keys;  // after one match
    int beeps;
    Asks asks;  // what the game asks for at the end
  };
  // Each refused entry beeps once and the same card is asked for again, so two bad entries give 2.
  // The field holds two characters: the 6 of "3.6" is not taken and "3." reads as card 3. Esc on
  // the second card beeps instead of asking to quit.
  const Case cases[] = {
      {"0 first", "0{Enter}", 1, Asks::first_card},
      {"31 first", "31{Enter}", 1, Asks::first_card},
      {"99 first", "99{Enter}", 1, Asks::first_card},
      {"-1 first", "-1{Enter}", 1, Asks::first_card},
      {"letters first", "ab{Enter}", 1, Asks::first_card},
      {"a matched card first", card_keys(matched) + card_keys(matched_partner), 2,
       Asks::first_card},
      {"3.6 is typed as 3.", "3.6{Enter}", 0, Asks::second_card},
      {"a blank and a digit", " 7{Enter}", 0, Asks::second_card},
      {"same card second", card_keys(first) + card_keys(first), 1, Asks::second_card},
      {"0 second", card_keys(first) + "0{Enter}", 1, Asks::second_card},
      {"31 second", card_keys(first) + "31{Enter}", 1, Asks::second_card},
      {"a matched card second", card_keys(first) + card_keys(matched), 1, Asks::second_card},
      {"Esc second", card_keys(first) + "{Esc}", 1, Asks::second_card},
      {"Enter on a blank second", card_keys(first) + "{Enter}", 1, Asks::second_card},
      {"two blanks second", card_keys(first) + "  {Enter}", 1, Asks::second_card},
      {"a good second after bad ones", card_keys(first) + "0{Enter}{Esc}" + card_keys(other), 2,
       Asks::confirmation},
  };
  for (const Case& c : cases) {
    GameHarness h;
    prepare(h, pairs);
    EXPECT_FALSE(h.run(match_maker_game, opening + c.keys)) << c.what;
    EXPECT_EQ(beeps(h), c.beeps) << c.what;
    switch (c.asks) {
      case Asks::first_card: EXPECT_EQ(text_at(h, 18, 46, 8), "Card No.") << c.what; break;
      case Asks::second_card: EXPECT_EQ(text_at(h, 18, 40, 15), "Second Card No.") << c.what; break;
      case Asks::confirmation:
        EXPECT_EQ(text_at(h, 19, 40, 34), "Press <Enter> to confirm these two") << c.what;
        break;
    }
    // A refused number must be wiped from the field, or its characters would mix with the next
    // entry.
    if (c.asks != Asks::confirmation) {
      EXPECT_EQ(text_at(h, 18, 56, 2), "  ") << c.what << ": a fresh field";
    }
  }
}

TEST(MatchMakerGame, ReturnedAndWrongPairsGoBackToThePile) {
  const std::vector<MatchPair> pairs = numbered_pairs(15);
  const MatchDeal deal = predicted(pairs);
  const auto [a, unused_a] = cards_of_pair(deal, 1);
  const auto [b, unused_b] = cards_of_pair(deal, 2);
  (void)unused_a;
  (void)unused_b;
  const std::string board = delivered_board();
  struct Case {
    std::string answer;
    bool sorry;
  };
  for (const Case& c : {Case{"{Esc}", false}, Case{"{Enter}x", true}}) {
    GameHarness h;
    prepare(h, pairs);
    const std::string turn = menu_keys(1) + turn_keys(a, b, c.answer);
    EXPECT_FALSE(h.run(match_maker_game, turn + card_keys(a))) << c.answer;
    const auto& shots = h.host.snapshots;
    if (c.sorry) {
      // The last key of the turn is the "x" that answers the message, so the message is on the
      // screen on which that key is typed.
      const auto& sorry = shots[key_count(turn) - 1];  // the key after Enter
      EXPECT_EQ(sorry.text_at(19, 42, 33), "Sorry! That is not a valid match.");
      EXPECT_EQ(sorry.text_at(20, 40, 36), "Press any key to return cards to the");
      EXPECT_EQ(sorry.text_at(21, 53, 5), "pile.");
    }
    // Back on the pile: the panels as the image shows them, the numbers in white on blue; the same
    // two cards can be chosen again.
    const auto& next_turn = shots[key_count(turn)];
    EXPECT_EQ(next_turn.text_at(18, 46, 8), "Card No.");
    for (int row = 1; row <= 16; ++row)
      EXPECT_EQ(next_turn.text_at(row, 44, 29), board_characters(board, row).substr(43, 29)) << row;
    const CardPlace place = card_place(a);
    EXPECT_EQ(next_turn.attribute(place.row, place.column), 0x1F);
    // Putting the cards back at the player's wish is silent; a wrong pair beeps once.
    EXPECT_EQ(beeps(h), c.sorry ? 1 : 0);
    EXPECT_EQ(text_at(h, 18, 40, 15), "Second Card No.") << "card " << a << " is still in play";
  }
}

TEST(MatchMakerGame, ASecondGameStartsAgainAtNought) {
  const std::vector<MatchPair> pairs = numbered_pairs(15);
  const MatchDeal deal = predicted(pairs);
  GameHarness h;
  prepare(h, pairs);
  std::string keys = menu_keys(1);
  for (int k = 1; k <= 15; ++k) keys += match_keys(deal, k);
  keys += "xx";  // the congratulations and the score
  // The same deal again (the fixed seed): every card in play, nothing counted.
  keys += menu_keys(1) + match_keys(deal, 1) + "{Esc}y";
  EXPECT_FALSE(h.run(match_maker_game, keys));
  // Counts carried over from the first game would show 16 matches here and cards already gone. One
  // match followed by quitting gives 5 points, 1 turn and no bonus.
  EXPECT_EQ(text_at(h, 10, 20, 22), "Matches Made:       1 ");
  EXPECT_EQ(text_at(h, 10, 50, 3), " 5 ");
  EXPECT_EQ(text_at(h, 14, 20, 22), "Turns Taken:        1 ");
  EXPECT_EQ(text_at(h, 16, 50, 3), " 5 ");
}

TEST(MatchMakerGame, BadFilesRaiseTheirErrors) {
  struct Case {
    std::string what;
    int error;
  };
  // The description also selects the damage done below, so the two spellings must agree. Otherwise
  // the files stay good and the expected error does not come.
  const Case cases[] = {
      {"no data file", error_code::file_not_found},
      {"a short data file", error_code::input_past_end},
      {"fourteen pairs", error_code::subscript_out_of_range},
      {"no board image", error_code::file_not_found},
      {"a damaged board image", error_code::bad_file_mode},
      {"a cut board image", error_code::input_past_end},
      {"a text of five lines", error_code::subscript_out_of_range},
  };
  for (const Case& c : cases) {
    GameHarness h;
    prepare(h, numbered_pairs(15));
    std::string keys = menu_keys(1);
    if (c.what == "no data file") std::filesystem::remove(h.data / "MatchUp.DTA");
    // The head promises 16 pairs and 15 follow, so reading runs off the end. Fourteen pairs with a
    // true count read well, but are too few for a deal of fifteen.
    if (c.what == "a short data file") write_pairs(h, numbered_pairs(15), 16);
    if (c.what == "fourteen pairs") write_pairs(h, numbered_pairs(14));
    if (c.what == "no board image") std::filesystem::remove(h.home / "MatchScr.BAS");
    if (c.what == "a damaged board image")
      std::ofstream(h.home / "MatchScr.BAS", std::ios::binary) << "not a picture";
    // Cutting keeps the start of the file, so it is still taken for a picture and fails only when
    // the cells run out, unlike the file of plain text above.
    if (c.what == "a cut board image") std::filesystem::resize_file(h.home / "MatchScr.BAS", 2000);
    if (c.what == "a text of five lines") {
      std::vector<MatchPair> pairs(15, MatchPair{});
      // 120 letters and a number make at least 121 characters. Four lines of 26 hold 104, so a
      // fifth is needed. The number keeps the texts distinct.
      for (int n = 0; n < 15; ++n)
        pairs[n] = {std::string(5 * 26 - 10, 'x') + std::to_string(n), "y" + std::to_string(n)};
      // Fifteen cards carry short second texts, so any sixteen cards include at least one with a
      // long first text, wherever the shuffle put them.
      write_pairs(h, pairs);
      // Every first text is too long: name every card until one shows.
      for (int card = 1; card <= 16; ++card) keys += card_keys(card) + card_keys(card % 30 + 1);
    }
    EXPECT_EQ(error_code_of([&] { h.run(match_maker_game, keys); }), c.error) << c.what;
  }
}

TEST(MatchMakerGame, TheMenuOffersInstructionsAndTheTwoWaysBack) {
  GameHarness h;
  h.deliver({"MATCHUP.INS"}, {"screen.pic"});
  // The second choice opens the instructions, Esc returns to the menu and the fourth choice leaves
  // the game for the main menu. Here run() gives true because the game returned by itself.
  EXPECT_TRUE(h.run(match_maker_game, menu_keys(2) + "{Esc}" + menu_keys(4)));
  EXPECT_TRUE(h.session.games.back_to_main);
  const auto& shots = h.host.snapshots;
  ASSERT_EQ(shots.size(),
            7u);  // two keys for the menu, Esc, four for the menu again
  EXPECT_EQ(testing_shell::menu_title(shots[0]), "MATCHUP MENU");
  EXPECT_NE(shots[0].text.find("PLAY MATCHMAKER"), std::string::npos);
  EXPECT_NE(shots[2].text.find("MATCHMAKER INSTRUCTIONS"), std::string::npos);
  EXPECT_EQ(testing_shell::menu_title(shots[3]), "MATCHUP MENU");
  // A new harness is needed because the first one's back_to_main is already set. The third choice
  // also leaves the game but must not set it.
  GameHarness again;
  EXPECT_TRUE(again.run(match_maker_game, menu_keys(3)));
  EXPECT_FALSE(again.session.games.back_to_main);
}

TEST(MatchMakerGame, TheDeliveredPairsArePlayedToTheScoreScreen) {
  GameHarness h;
  h.deliver({"MatchUp.DTA"}, {"MatchScr.BAS"});
  // A second console reads the delivered pairs from the harness's own directory, so the deal is
  // predicted from the same file the game will read.
  HeadlessHost host;
  Console console{host, FileSystem(h.home)};
  Session session{console};
  session.config.data_directory.path = "DATA\\";
  const MatchDeal deal = predicted(read_match_pairs(session));
  std::string keys = menu_keys(1);
  for (int k = 1; k <= 15; ++k) {
    const auto [first, second] = cards_of_pair(deal, k);
    // Odd pairs are named first text first and even ones in reverse. Both orders must count in
    // full: 15 matches in 15 turns make 75 + 100 = 175.
    keys += k % 2 ? turn_keys(first, second, "{Enter}") : turn_keys(second, first, "{Enter}");
  }
  EXPECT_FALSE(h.run(match_maker_game, keys + "x"));
  EXPECT_EQ(text_at(h, 10, 20, 23), "Matches Made:       15 ");
  EXPECT_EQ(text_at(h, 16, 50, 5), " 175 ");
}

}  // namespace
}  // namespace tw::match_maker

namespace tw::match_maker {
namespace {

// Each pair found is one answer to the record, known by its first card's words: Good when neither
// card had been turned before, Hard when one had been seen and put back (returned, or turned in a
// wrong match).
TEST(MatchMakerGame, EachPairFoundIsReportedGoodOrHardByTheCardsTurnedBefore) {
  const std::vector<MatchPair> pairs = numbered_pairs(15);
  const MatchDeal deal = predicted(pairs);
  GameHarness h;
  prepare(h, pairs);
  std::vector<record::Answer> answers;
  // Takes the place of the service that receives answers and keeps each one in order. The list is
  // captured by reference, so it has to live until the run is over.
  h.session.services.record_answer = [&](Session&, const record::Answer& answer) {
    answers.push_back(answer);
  };
  const auto [a, b] = cards_of_pair(deal, 1);
  const auto [wrong_with, unused] = cards_of_pair(deal, 2);
  (void)unused;
  std::string keys =
      menu_keys(1) + turn_keys(a, b, "{Esc}") + turn_keys(a, wrong_with, "{Enter}") + "x";
  // Pairs are matched in the order of the deal, so answer k - 1 belongs to pair k.
  for (int k = 1; k <= match_pairs_dealt; ++k) keys += match_keys(deal, k);
  EXPECT_FALSE(h.run(match_maker_game, keys + "x"));
  ASSERT_EQ(answers.size(), static_cast<std::size_t>(match_pairs_dealt));
  for (int k = 1; k <= match_pairs_dealt; ++k) {
    const record::Answer& answer = answers[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(answer.game, "match_maker");
    EXPECT_EQ(answer.item, record::item_slug(deal.pairs[static_cast<std::size_t>(k - 1)].first));
    // The two turns before turned both cards of pair 1 but only the first of pair 2. One card seen
    // is enough for Hard, so pairs 1 and 2 are Hard and the other thirteen Good.
    EXPECT_EQ(answer.grade, k <= 2 ? record::Grade::hard : record::Grade::good) << k;
  }
}

}  // namespace
}  // namespace tw::match_maker
