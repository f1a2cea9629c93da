// MATCH MAKER: thirty cards from the book dealt on a stored board, paired two at a time by their
// numbers; 5 points a match, 5 off for a wrong one, and a bonus for finishing in few turns.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "console/spoken_text.h"
#include "games/game_services.h"
#include "games/match_maker/match_maker_deal.h"
#include "games/match_maker/match_maker_record.h"
#include "toolkit/frames.h"
#include "toolkit/keys.h"
#include "toolkit/number_text.h"
#include "toolkit/text_colours.h"
#include "toolkit/wait_key.h"
#include "toolkit/wrap_text.h"

namespace tw::match_maker {
namespace {

// The board image's places.
constexpr int panel_left = 44, panel_right = 72;
// A card's panel: its rows, and the row a short text is centred on.
struct CardPanel {
  int top, bottom, centre_row;
};
constexpr CardPanel first_panel{2, 7, 5}, second_panel{10, 15, 13};
// The panel block saved from rows 3-8 is restored there and into rows 11-16.
constexpr int saved_panel_top = 3, saved_panel_bottom = 8;
// Six rows, like the saved block, so one buffer fits both panels.
constexpr int second_restore_top = 11, second_restore_bottom = 16;
constexpr int prompt_top = 17, prompt_bottom = 23, prompt_left = 36, prompt_right = 78;

constexpr int board_background = 1;
constexpr int panel_background = 5;
constexpr int prompt_background = 2;
constexpr int card_number_colour = 15;

constexpr int match_points_each = 5;

const std::string blank_field = "  ";

enum class GameEnd { all_matched, quit };

// A card chosen by number, with the two field characters as the player typed them.
struct ChosenCard {
  int number;
  std::string field;
};

struct MatchMakerGame {
  Session& session;
  Console& console;
  MatchDeal deal;
  std::vector<std::int16_t> saved_panel;
  std::int16_t matches_made = 0, turns_taken = 0, match_points = 0, penalty = 0;
  std::array<bool, match_cards + 1> turned{};  // board positions shown in an earlier turn
  std::string last_result;  // the last pair's result, said with the next turn's prompt

  explicit MatchMakerGame(Session& s) : session(s), console(s.console) {}

  void top_of_game() {
    start_round(session, match_maker_record);
    matches_made = turns_taken = match_points = penalty = 0;
    deal.in_play.fill(true);
    turned.fill(false);
  }

  static void add(std::int16_t& counter, int amount) {
    // The sum is formed in int, so a result outside 16 bits is caught before it is narrowed, and
    // the counter keeps its old value when the error is raised.
    const int sum = counter + amount;
    if (sum < INT16_MIN || sum > INT16_MAX) raise_error(error_code::overflow, "match counter");
    counter = static_cast<std::int16_t>(sum);
  }

  void clear_prompt() {
    clear_box(session, prompt_top, prompt_bottom, prompt_left, prompt_right, prompt_background);
  }

  // Puts the same saved image into both panels, wiping whatever card texts they show.
  void restore_panels() {
    restore_block(session, panel_left, panel_right, saved_panel_top, saved_panel_bottom,
                  saved_panel);
    restore_block(session, panel_left, panel_right, second_restore_top, second_restore_bottom,
                  saved_panel);
  }

  // Writes in the current colour, so callers set the colour first: blinking red for a chosen card,
  // white for one going back.
  void write_card_field(int card, const std::string& field) {
    const CardPlace place = card_place(card);
    console.put_text_at(place.row, place.column, field);
  }

  // A card's text in a panel: centred on its centre row when short, else wrapped from the row
  // after its top.
  void show_in_panel(const std::string& text, const CardPanel& panel) {
    clear_box(session, panel.top, panel.bottom, panel_left, panel_right, panel_background);
    console.set_colour(0, panel_background);
    if (static_cast<int>(text.size()) < match_panel_width) {
      centre_between(session, text, panel.centre_row, panel_left - 1, panel_right + 1);
      return;
    }
    const std::vector<std::string> lines =
        wrap_text(text, match_panel_width, match_panel_max_lines);
    for (std::size_t m = 1; m <= lines.size(); ++m)
      console.put_text_at(panel.top + 1 + static_cast<int>(m), panel_left + 1, lines[m - 1]);
  }

  // A chosen card: its number blinking on the board, its text in its panel.
  void show_chosen(const ChosenCard& card, const CardPanel& panel) {
    console.set_colour(chosen_foreground, board_background);
    write_card_field(card.number, card.field);
    show_in_panel(deal.cards[card.number], panel);
  }

  // The prompt box anew: the field's label in its colour, then two lines of help in white.
  void show_prompt(const MessageLine& label, int label_colour, const MessageLine& first,
                   const MessageLine& second) {
    clear_prompt();
    console.set_colour(label_colour, prompt_background);
    console.put_text_at(label.row, label.column, label.text);
    console.set_colour(15, prompt_background);
    for (const MessageLine& line : {first, second})
      console.put_text_at(line.row, line.column, line.text);
  }

  void first_card_tones() {
    // Sixteen short tones climbing from 90 to 150 Hz; the second card's run falls instead, so the
    // two choices sound different.
    for (int hz = 90; hz <= 150; hz += 4) console.sound_tone(hz, 0.2);
  }
  void second_card_tones() {
    for (int hz = 150; hz >= 50; hz -= 4) console.sound_tone(hz, 0.2);
  }
  void match_tones(bool first_text_first) {
    // Tones rise from 110 to 158 Hz, each followed by 150 Hz. The closing 170 Hz tone is added
    // only when the first card chosen holds the pair's first text.
    for (int t = 5; t <= 9; ++t) {
      console.sound_tone(12 * t + 50, 3);
      console.sound_tone(150, 1);
    }
    if (first_text_first) console.sound_tone(170, 3);
  }

  // A card number in the field at (18, 56) until one is acceptable; nullopt when the first card's
  // field comes back blank (Esc, or Enter on an empty field).
  std::optional<ChosenCard> ask_card(bool first, int other_card) {
    for (;;) {
      // Each try starts from a blank field, so a refused number is not left for editing.
      std::string field = blank_field;
      edit_field(session, field, 56, 18, 3, 0);
      if (first && field == blank_field) return std::nullopt;
      const int card = typed_card_number(field);
      // The range test must come before in_play is indexed. For the first card other_card is 0,
      // which no number in range equals; for the second, a blank field reads as 0 and is refused
      // here with a beep.
      if (card >= 1 && card <= match_cards && card != other_card && deal.in_play[card])
        return ChosenCard{card, field};
      console.beep();
    }
  }

  // Asks whether the player means to quit; true for Y. Otherwise the board is as it was.
  bool confirm_quit() {
    std::vector<std::int16_t> saved(static_cast<std::size_t>(block_size(20, 60, 11, 15)));
    save_block(session, 20, 60, 11, 15, saved);
    draw_window(session, {.box = {12, 20, 14, 58},
                          .foreground = notice_colours.foreground,
                          .background = notice_colours.background});
    console.put_text_at(13, 23, "Do you really want to quit Y/N?");
    if (upper_case(wait_key(session)) == 'Y') return true;
    restore_block(session, 20, 60, 11, 15, saved);
    return false;
  }

  // The record hears of each pair found, known by its first card's words: found with cards never
  // turned before, or after one of them had been seen and put back.
  void report_pair(int first_card, int second_card) {
    const std::string& text = deal.cards[static_cast<std::size_t>(first_card)];
    for (const MatchPair& pair : deal.pairs)
      if (pair.first == text || pair.second == text) {
        const bool seen = turned[static_cast<std::size_t>(first_card)] ||
                          turned[static_cast<std::size_t>(second_card)];
        report_answer(session, {"match_maker", record::item_slug(pair.first),
                                seen ? record::Grade::hard : record::Grade::good, 0, std::nullopt});
        return;
      }
  }

  // The numbers of the cards still on the board: "1, 2, 5".
  std::string spoken_cards_in_play() const {
    std::string cards;
    for (int card = 1; card <= match_cards; ++card) {
      if (!deal.in_play[card]) continue;
      if (!cards.empty()) cards += ", ";
      cards += std::to_string(card);
    }
    return cards;
  }

  // One turn; returns the end of the game when it ends here.
  std::optional<GameEnd> turn() {
    show_prompt({18, 46, "Card No."}, 15, {20, 40, "Type a card number and press <Enter>"},
                {21, 49, "or press <Esc> to quit."});
    console.set_reading(
        join_spoken({last_result, "Cards on the board: " + spoken_cards_in_play(), "Card No.",
                     "Type a card number and press <Enter> or press <Esc> to quit."}));
    last_result.clear();
    const std::optional<ChosenCard> first_choice = ask_card(true, 0);
    if (!first_choice) {
      if (confirm_quit()) return GameEnd::quit;
      return std::nullopt;
    }
    const ChosenCard first = *first_choice;
    add(turns_taken, 1);
    first_card_tones();
    show_chosen(first, first_panel);

    show_prompt({18, 40, "Second Card No."}, 0, {20, 40, "Now choose a second card in"},
                {21, 46, "the same way."});
    console.set_reading(join_spoken(
        {"First card, " + std::to_string(first.number) + ": " + deal.cards[first.number],
         "Second Card No.", "Now choose a second card"}));
    const ChosenCard second = *ask_card(false, first.number);  // the second field has no way out
    second_card_tones();
    show_chosen(second, second_panel);

    clear_prompt();
    console.set_colour(15, prompt_background);
    console.put_text_at(19, 40, "Press <Enter> to confirm these two");
    console.put_text_at(20, 40, "cards as a match, or press <Esc>");
    console.put_text_at(21, 40, "to return them to the pile.");
    console.set_reading(join_spoken(
        {"Second card, " + std::to_string(second.number) + ": " + deal.cards[second.number],
         "Press <Enter> to confirm these two cards as a match, or press "
         "<Esc> to return them to the pile."}));
    char key;
    do {
      key = wait_key(session);
    } while (key != key_enter && key != key_esc);

    auto return_cards = [&] {
      console.set_colour(card_number_colour, board_background);
      write_card_field(first.number, first.field);
      write_card_field(second.number, second.field);
      restore_panels();
    };
    if (key == key_esc) {
      return_cards();
      return std::nullopt;
    }
    const MatchResult result = match_cards_of(deal, first.number, second.number);
    if (result != MatchResult::no_match) report_pair(first.number, second.number);
    turned[static_cast<std::size_t>(first.number)] = true;
    turned[static_cast<std::size_t>(second.number)] = true;
    if (result != MatchResult::no_match) {
      add(matches_made, 1);
      add(match_points, match_points_each);
      deal.in_play[first.number] = deal.in_play[second.number] = false;
      match_tones(result == MatchResult::in_order);
      for (int card : {first.number, second.number}) {
        const CardPlace place = card_place(card);
        clear_box(session, place.row - 2, place.row + 3, place.column - 2, place.column + 3,
                  board_background);
      }
      restore_panels();
      last_result = "A match! Matches made: " + std::to_string(matches_made) + " of " +
                    std::to_string(match_pairs_dealt);
    } else {
      console.beep();
      clear_prompt();
      console.set_colour(15, prompt_background);
      console.put_text_at(19, 42, "Sorry! That is not a valid match.");
      console.put_text_at(20, 40, "Press any key to return cards to the");
      console.put_text_at(21, 53, "pile.");
      console.set_reading(
          "Sorry! That is not a valid match. Press any key to return cards to the pile.");
      add(penalty, -match_points_each);
      wait_key(session);
      return_cards();
    }
    if (matches_made == match_pairs_dealt) {
      // The end box comes next, with no turn after it to tell the last match.
      console.announce_reading(std::move(last_result));
      last_result.clear();
      return GameEnd::all_matched;
    }
    return std::nullopt;
  }

  void celebrate() {
    for (int i = 0; i <= 15; ++i) {
      console.set_colour(i == 1 ? 9 : i, board_background);
      console.put_text_at(i + 4, i + 5, "MatchMaker");
      console.sound_tone(15 * i + 75, 1);
    }
    draw_window(session, {.box = {12, 20, 14, 58},
                          .foreground = notice_colours.foreground,
                          .background = notice_colours.background,
                          .title = "CONGRATULATIONS!"});
    console.put_text_at(13, 23, "Press any key to see your score.");
    wait_key(session);
  }

  void show_score(GameEnd end) {
    // Quitting forfeits the bonus, however few turns were taken.
    const int bonus = end == GameEnd::all_matched ? turn_bonus(turns_taken) : 0;
    draw_window(
        session,
        {.box = {7, 15, 18, 65}, .foreground = 7, .background = 7, .expansion_code = expand_none});
    console.set_colour(15, 1);
    console.put_text_at(7, 35, "  SCORE  ");
    console.set_colour(1, 7);
    console.put_text_at(9, 50, "Points");
    console.put_text_at(10, 20, "Matches Made:      " + number_text(matches_made));
    console.put_text_at(10, 50, number_text(match_points));
    // Recovers the number of wrong matches from the points lost: -15 / -5 shows 3.
    console.put_text_at(12, 20, "Incorrect Matches: " + number_text(penalty / -match_points_each));
    console.put_text_at(12, 50, number_text(penalty));
    console.put_text_at(14, 20, "Turns Taken:       " + number_text(turns_taken));
    console.put_text_at(14, 50, number_text(bonus));
    console.put_text_at(16, 40, "TOTAL: ");
    // Fifteen matches with three wrong ones in 18 turns give 75 - 15 + 100 = 160.
    console.put_text_at(16, 50, number_text(match_points + penalty + bonus));
    wait_key(session);
  }

  void deal_and_play() {
    reveal_screen_image(session, match_board_image, 9);
    saved_panel.assign(static_cast<std::size_t>(block_size(panel_left, panel_right, saved_panel_top,
                                                           saved_panel_bottom)),
                       0);
    // Must follow the board's drawing and come before the first turn: the block has to hold an
    // empty panel, since restore_panels() copies it over card texts.
    save_block(session, panel_left, panel_right, saved_panel_top, saved_panel_bottom, saved_panel);
    // The file is read again for each play, so a missing or short one raises its error here, with
    // the board already on screen.
    deal = deal_cards(session, read_match_pairs(session));
    std::optional<GameEnd> end;
    // turn() returns an empty value while play goes on, which keeps this loop running with no
    // body.
    while (!(end = turn())) {
    }
    if (*end == GameEnd::all_matched) celebrate();
    show_score(*end);
  }

  void run() {
    const GameMenu menu = game_menu(match_maker_record);
    top_of_game();
    for (;;) {
      const GameMenuChoice choice = run_game_menu(session, menu);
      if (choice.action == GameMenuAction::leave) return;
      if (choice.action == GameMenuAction::play) deal_and_play();
      top_of_game();
    }
  }
};

}  // namespace

}  // namespace tw::match_maker

namespace tw {

// The game object lives for this one call, so no score or deal carries over to the next visit.
void match_maker_game(Session& session) { match_maker::MatchMakerGame(session).run(); }

}  // namespace tw
