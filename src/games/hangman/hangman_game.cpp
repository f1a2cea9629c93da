// LOOK OUT, TOBRIK: the hangman game's menu, the run of words of one game, the choice box after
// each word, the definition screen and the end screen.
#include <string>

#include "console/console.h"
#include "console/spoken_text.h"
#include "games/game_services.h"
#include "games/hangman/hangman_layout.h"
#include "games/hangman/hangman_record.h"
#include "games/hangman/hangman_word.h"
#include "games/hangman/hangman_word_list.h"
#include "toolkit/frames.h"
#include "toolkit/keys.h"
#include "toolkit/notes_viewer.h"
#include "toolkit/text_colours.h"
#include "toolkit/wait_key.h"
#include "toolkit/wrap_text.h"

namespace tw::hangman {

namespace {

const GameMenu hangman_menu = game_menu(hangman_record);

enum class Next { next_word, menu };

// After a word: its definition, the next word, or the menu.
enum class Choice { definition, next_word, menu };

Choice choice_box(Session& session, WordEnd end, const std::string& word) {
  Console& console = session.console;
  draw_box(session, 2, 9, 10, 33);
  console.put_text_at(4, 10,
                      end == WordEnd::won ? "  <D> FOR DEFINITION" : "   <D> FOR DEFINITION");
  console.put_text_at(6, 10, "    <Esc> FOR MENU");
  console.put_text_at(8, 10, " ANY KEY FOR NEXT WORD");
  console.set_reading(join_spoken(
      {end == WordEnd::won ? "Well done! You have saved Tobrik!" : "You have failed. Tobrik dies!",
       "The word was " + word, "D for definition", "Escape for menu", "Any key for next word"}));
  const char key = upper_case(wait_key(session));
  if (key == 'D') return Choice::definition;
  if (key == key_esc) return Choice::menu;
  return Choice::next_word;
}

Next definition_screen(Session& session, const WordEntry& entry) {
  Console& console = session.console;
  // A definition that needs more lines than the box holds would run over its frame.
  const bool white = !entry.definition.empty() && entry.definition.front() == '*';
  wrap_text(entry.definition.substr(white ? 1 : 0), definition_width, definition_max_lines);

  console.set_mode(ScreenMode::text80);
  console.set_colour(3, 0);
  console.clear_screen();
  console.put_text_at(1, 29, "LOOKOUT TOBRIK - DEFINITION");
  set_text_colours(session);
  draw_box(session, 7, 11, 15, 70);
  console.put_text_at(7, (80 - static_cast<int>(entry.word.size())) / 2, " " + entry.word + " ");
  console.locate(9, 15);
  show_notes_item(session, entry.definition, 15, definition_width);
  set_colours(console, status_line_colours);
  console.put_text_at(25, 1,
                      "         ANY KEY FOR NEXT WORD" + std::string(25, ' ') + "<ESC> FOR MENU" +
                          std::string(11, ' '));
  console.set_reading(join_spoken({entry.word, entry.definition.substr(white ? 1 : 0)}));
  return wait_key(session) == key_esc ? Next::menu : Next::next_word;
}

void end_screen(Session& session) {
  Console& console = session.console;
  console.set_mode(ScreenMode::text80);
  console.set_background(0);
  show_message_box(
      session,
      {8, 20, 15, 59, {10, 27, "That's all the words..."}, {13, 30, "Any key for menu..."}});
  wait_key(session);
}

// One game: every word of the list in its new order, then the end screen; Esc ends it early.
void play_game(Session& session) {
  show_loading_message(session, hangman_loading);
  const std::vector<WordEntry> words = hangman::read_word_list(session);
  for (const WordEntry& entry : words) {
    const WordEnd end = hangman::play_word(session, entry.word);
    if (end == WordEnd::abandoned) return;
    // The record knows a word by the word itself: found, or lost.
    report_answer(session, {"hangman", record::item_slug(entry.word),
                            end == WordEnd::won ? record::Grade::good : record::Grade::again, 0,
                            std::nullopt});
    const Choice choice = choice_box(session, end, entry.word);
    if (choice == Choice::menu) return;
    if (choice == Choice::definition && definition_screen(session, entry) == Next::menu) return;
  }
  end_screen(session);
}

// The game's menu, until the player leaves it.
void run_hangman_menu(Session& session) {
  for (;;) {
    session.console.set_pages(0, 0);
    start_round(session, hangman_record);
    const GameMenuChoice choice = run_game_menu(session, hangman_menu);
    if (choice.action == GameMenuAction::leave) return;
    if (choice.action == GameMenuAction::play) play_game(session);
  }
}

}  // namespace

}  // namespace tw::hangman

namespace tw {

void hangman_game(Session& session) { hangman::run_hangman_menu(session); }

}  // namespace tw
