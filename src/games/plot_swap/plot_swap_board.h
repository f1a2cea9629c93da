#pragma once
// The puzzle of PLOT SWAP: twelve events drawn from a level file, shown in twelve lettered boxes
// (A-L, left to right and top to bottom) and to be swapped into story order.

#include <array>
#include <string>
#include <vector>

#include "toolkit/session.h"
#include "toolkit/text_box.h"

namespace tw::plot_swap {

inline constexpr int plot_swap_boxes = 12;
// The three levels as the record of answers knows them, in menu order.
inline constexpr const char* plot_swap_levels[] = {"beginners", "intermediate", "advanced"};
// An event is wrapped to 18 columns; a box holds four lines, and a fifth lies on its lower border.
// More would run into the next band (or, at the foot of the screen, scroll it): such an event is
// refused with error 9.
inline constexpr int plot_swap_line_width = 18;
inline constexpr int plot_swap_box_lines = 4;
inline constexpr int plot_swap_max_lines = 5;
inline constexpr TextArea plot_swap_event_area{plot_swap_line_width, plot_swap_box_lines};

// The box of position 1-12: band i = ceil(k / 4), column j = k - 4 (i - 1).
struct PlotSwapBox {
  int top, left, bottom, right;
  char letter;  // 'A' + position - 1
  int label_row() const { return top + 1; }
  int label_column() const { return left + 4; }
  int line_row(int m) const { return top + 1 + m; }  // text line m, 1-based
  int line_column() const { return left + 1; }
};
PlotSwapBox plot_swap_box(int position);

struct PlotSwapPuzzle {
  std::array<std::string, plot_swap_boxes> board;     // position 1-12 at index 0-11
  std::array<std::string, plot_swap_boxes> solution;  // the same events in story order

  // Positions whose text equals the solution's text there; equal texts are interchangeable.
  int correct_count() const;
};

// The events of a level file in the data directory: N (a real item), then N strings in story order.
// Raises 53 for a missing file, 62 for a short one, and 9 when N is under 12, which could not fill
// the board.
std::vector<std::string> read_plot_events(Session& session, const std::string& file_name);

// Draws twelve distinct events at random (again until a free one comes up) onto positions 1-12 in
// turn; the solution is the same events sorted by their place in the file.
PlotSwapPuzzle draw_plot_puzzle(Session& session, const std::vector<std::string>& events);

}  // namespace tw::plot_swap
