/*
 * Reads the squares' centres and deals the statements into shuffled slots, so that asking the deck
 * in slot order gives a random order.
 */
#include "games/board/board_data.h"

#include <vector>

#include "console/console.h"
#include "toolkit/items.h"
#include "toolkit/random_whole.h"

namespace tw::board {

BoardData read_board_data(Session& session) {
  ItemReader items =
      open_items(session.console.files(), session.config.data_directory.file(board_data_file));
  BoardData data;
  for (SquareCentre& centre : data.centres) {
    centre.x = as_whole(items.read_real());
    centre.y = as_whole(items.read_real());
  }
  std::vector<double> order(statement_count + 1);
  for (int i = 1; i <= statement_count; ++i) order[static_cast<std::size_t>(i)] = i;
  shuffle_order(session, order);
  for (int i = 1; i <= statement_count; ++i) {
    // If order[3] is 17, the file's third statement lands in slot 17 with number 3, its key in the
    // items index.
    Statement& slot = data.deck[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
    slot.text = items.read_string();
    slot.answer = items.read_string();
    slot.number = i;
  }
  return data;
}

}  // namespace tw::board
