#pragma once
// What a game of the QUIZZES AND GAMES MENU says of itself, once, in its folder's <name>_record.h
// (the printed quiz's in printing/print_quiz_record.h): its item in the games menu, its own menu,
// its entry, its instructions and data files, how each round starts, and the items it reports to
// the record of answers. The list of the games (games/game_list.h) names the records; the games
// menu, the data builder, the fuzz targets and the tests read them.

#include <span>
#include <string_view>

#include "toolkit/game_menu.h"
#include "toolkit/session.h"

namespace tw {

// What the top of a round does before the game's menu shows (a round: from the menu to the end of
// one play).
struct GameStart {
  bool sound_on = true;  // the sound flag is turned on
  bool reseed = false;   // the random generator is seeded afresh from the clock
};

// A kind of item the game reports answers on: Answer::item is `id` with its parts filled in.
struct RecordedItem {
  std::string_view kind;  // "quotation", "gap", ...
  std::string_view id;    // the form of the item's stable id, e.g. "<passage file>:<gap>"
};

struct GameRecord {
  std::string_view name;   // its folder, its namespace tw::<name>, build_<name>, fuzz check_<name>
  std::string_view label;  // its item in the games menu
  std::string_view menu_title;
  std::span<const std::string_view> menu_items;  // before the two RETURN items
  std::string_view instructions_file;            // in the data directory
  std::string_view instructions_title;
  void (*entry)(Session&);
  // The delivered files it reads from the data directory; the first is the one its fuzz target
  // fuzzes and seeds its corpus from.
  std::span<const std::string_view> data_files;
  // Reads the first data file as a start of play does (its fuzz target runs it on mangled files).
  void (*load)(Session&);
  GameStart start;
  std::span<const RecordedItem> recorded_items;
};

// The game's own menu, as run_game_menu shows it.
GameMenu game_menu(const GameRecord& record);

// The top of a round: what record.start says.
void start_round(Session& session, const GameRecord& record);

}  // namespace tw
