/*
 * Fills in the hangman game's record, the one place that ties its menu texts, files, entry and
 * starting settings together.
 */
#include "games/hangman/hangman_record.h"

#include "games/hangman/hangman_word_list.h"

namespace tw {

namespace {

constexpr std::string_view menu_items[] = {"PLAY THE GAME", instructions_label};
constexpr std::string_view data_files[] = {hangman::word_list_file, hangman::gallows_picture_file};
constexpr RecordedItem recorded_items[] = {{"word", "<the word as a slug>"}};

}  // namespace

// The load function drops the list it reads, so all it tells its caller is whether the reading
// raised an error.
const GameRecord hangman_record{
    .name = "hangman",
    .label = "LOOK OUT, TOBRIK",
    .menu_title = "LOOKOUT TOBRIK MENU",
    .menu_items = menu_items,
    .instructions_file = "HANGMAN.INS",
    .instructions_title = "LOOKOUT TOBRIK INSTRUCTIONS",
    .entry = hangman_game,
    .data_files = data_files,
    .load = [](Session& session) { hangman::read_word_list(session); },
    .start = {.sound_on = true, .reseed = false},
    .recorded_items = recorded_items,
};

}  // namespace tw
