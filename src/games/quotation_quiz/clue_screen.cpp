// The clue section after a qualifying score: one more clue revealed, the clue file written back,
// and the clues so far on screen.
#include <string>

#include "console/console.h"
#include "console/files.h"
#include "games/game_services.h"
#include "games/quotation_quiz/clue_file.h"
#include "games/quotation_quiz/quiz_screens.h"
#include "toolkit/frames.h"
#include "toolkit/notes_viewer.h"
#include "toolkit/text_colours.h"
#include "toolkit/wait_key.h"

namespace tw::quotation_quiz {

namespace {

constexpr int clue_column = 16;
constexpr int narrow_width = 50;       // the first clue and the blank items between clues
const std::string blank_item(4, ' ');  // writes one empty row

void show_item(Session& session, const std::string& text, int width) {
  show_notes_item(session, text, clue_column, width);
}

}  // namespace

void show_clue_section(Session& session) {
  Console& console = session.console;
  console.set_background(0);
  show_message_box(
      session, {8, 18, 13, 63, {9, 27, "Getting the clue file."}, {11, 27, "Just a moment..."}});

  // Read and written back under the home's lock: two programs on one home that each earn a clue
  // reveal two, never the same one twice.
  ClueFile file;
  int count = 0;
  bool all_seen = false;
  {
    const auto lock = console.files().lock_home();
    file = read_clue_file(console.files());
    count = file.revealed + 1;
    all_seen = count > clue_count;
    if (all_seen) count = clue_count;
    file.revealed = count;
    write_clue_file(console.files(), file);
  }
  std::array<std::string, clue_count> clues;
  for (int k = 1; k <= count; ++k)
    clues[static_cast<std::size_t>(k - 1)] =
        unscramble_clue(file.clues[static_cast<std::size_t>(k - 1)]);
  auto clue = [&](int k) -> const std::string& { return clues[static_cast<std::size_t>(k - 1)]; };

  console.set_pages(0, 0);
  console.set_background(session.config.text_background_colour());
  console.clear_screen();
  set_reversed_text_colours(session);
  console.put_text_at(3, 35, "<< CLUES >>");
  console.put_text_at(24, 29, "<< ANY KEY TO CONTINUE >>");
  set_text_colours(session);
  if (all_seen) {
    console.put_text_at(5, clue_column, "You have already seen all the clues.");
    console.put_text_at(6, clue_column, "Here they are again:");
    console.locate(9, 1);
    for (int k = 1; k <= clue_count; ++k) {
      show_item(session, clue(k), clue_width);
      show_item(session, blank_item, narrow_width);
    }
  } else if (count == 1) {
    console.put_text_at(5, clue_column, "Here is your first clue:");
    console.locate(6, 1);
    show_item(session, blank_item, clue_width);
    show_item(session, clue(1), narrow_width);
  } else {
    console.put_text_at(5, clue_column, "Clues so far:");
    console.locate(6, 1);
    show_item(session, blank_item, narrow_width);
    for (int k = 1; k < count; ++k) {
      show_item(session, clue(k), clue_width);
      show_item(session, blank_item, narrow_width);
    }
    show_item(session, blank_item, narrow_width);
    console.put_text_at(console.cursor_row(), 1, "Your new clue:");
    show_item(session, blank_item, clue_width);
    show_item(session, clue(count), clue_width);
  }
  set_text_colours(session);
  console.put_text_at(22, clue_column, "Write the clues down carefully.");
  wait_key(session);
}

}  // namespace tw::quotation_quiz
