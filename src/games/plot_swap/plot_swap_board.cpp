/*
 * Sets up the plot-swap puzzle: works out where a box lies, reads a level's events and draws
 * twelve of them. The list from read_plot_events goes to draw_plot_puzzle, which needs at least
 * twelve events to finish. correct_count then compares board and solution by text.
 */
#include "games/plot_swap/plot_swap_board.h"

#include <algorithm>

#include "console/console.h"
#include "console/errors.h"
#include "games/game_services.h"
#include "toolkit/items.h"

namespace tw::plot_swap {

PlotSwapBox plot_swap_box(int position) {
  // Position 7: band 10 / 4 = 2, column 7 - 4 = 3, so the box spans rows 8-14 and columns 41-60
  // and has the letter G.
  const int band = (position + 3) / 4;
  const int column = position - 4 * (band - 1);
  return {7 * band - 6, 20 * column - 19, 7 * band, 20 * column,
          static_cast<char>('A' + position - 1)};
}

int PlotSwapPuzzle::correct_count() const {
  int count = 0;
  for (int k = 0; k < plot_swap_boxes; ++k)
    if (board[k] == solution[k]) ++count;
  return count;
}

std::vector<std::string> read_plot_events(Session& session, const std::string& file_name) {
  ItemReader reader =
      open_items(session.console.files(), session.config.data_directory.file(file_name));
  const int count = as_whole(reader.read_real());
  // With fewer than twelve events draw_plot_puzzle would run out of free ones and its do loop
  // would not end.
  if (count < plot_swap_boxes)
    raise_error(error_code::subscript_out_of_range, file_name + " holds " + std::to_string(count) +
                                                        " events, fewer than the board's 12");
  // The list grows as the events are read, so a count far beyond the file ends in error 62 at the
  // file's end rather than in a list of that size.
  std::vector<std::string> events;
  for (int n = 0; n < count; ++n) events.push_back(reader.read_string());
  return events;
}

PlotSwapPuzzle draw_plot_puzzle(Session& session, const std::vector<std::string>& events) {
  const int count = static_cast<int>(events.size());
  std::vector<bool> taken(events.size() + 1, false);
  std::array<int, plot_swap_boxes> drawn{};
  PlotSwapPuzzle puzzle;
  for (int k = 0; k < plot_swap_boxes; ++k) {
    int r;
    do {
      r = random_whole(session, count);
    } while (taken[r]);
    taken[r] = true;
    drawn[k] = r;
    puzzle.board[k] = events[r - 1];
  }
  // A place in the file is a place in the story, so draws of 9, 2 and 5 become 2, 5 and 9 in the
  // solution.
  std::sort(drawn.begin(), drawn.end());
  for (int k = 0; k < plot_swap_boxes; ++k) puzzle.solution[k] = events[drawn[k] - 1];
  return puzzle;
}

}  // namespace tw::plot_swap
