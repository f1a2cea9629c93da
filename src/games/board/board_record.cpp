#include "games/board/board_record.h"

#include "games/board/board_data.h"

namespace tw {

namespace {

constexpr std::string_view menu_items[] = {"PLAY THE GAME", instructions_label, "CHANGE SPEED"};
constexpr std::string_view data_files[] = {board::board_data_file, board::board_picture_file};
constexpr RecordedItem recorded_items[] = {{"statement", "<its id in the items index>"}};

}  // namespace

// (The round starts when the token stands on square 0; the draw goes on from the last.)
const GameRecord board_record{
    .name = "board",
    .label = "TOBRIK'S JOURNEY",
    .menu_title = "TOBRIK'S JOURNEY",
    .menu_items = menu_items,
    .instructions_file = "BOARD.INS",
    .instructions_title = "TOBRIK'S JOURNEY INSTRUCTIONS",
    .entry = board_game,
    .data_files = data_files,
    .load = [](Session& session) { board::read_board_data(session); },
    .start = {.sound_on = true, .reseed = false},
    .recorded_items = recorded_items,
};

}  // namespace tw
