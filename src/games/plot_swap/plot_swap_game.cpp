// PLOT SWAP: twelve events of the plot in shuffled boxes, swapped two at a time until they stand in
// story order; the fewest swaps of the visit is the best score.
#include <cstdint>

#include "console/console.h"
#include "console/errors.h"
#include "games/game_reading.h"
#include "games/game_services.h"
#include "games/plot_swap/plot_swap_board.h"
#include "games/plot_swap/plot_swap_record.h"
#include "toolkit/frames.h"
#include "toolkit/keys.h"
#include "toolkit/number_text.h"
#include "toolkit/text_colours.h"
#include "toolkit/wait_key.h"
#include "toolkit/wrap_text.h"

namespace tw::plot_swap {
namespace {

constexpr int message_row = 23;
constexpr int message_column = 5;
constexpr int status_row = 25;
constexpr int sound_column = 67;

constexpr const char* first_prompt = "Enter the Letter of your first selection.";
constexpr const char* second_prompt = "Now enter the letter of your second selection.";
// The trailing blanks wipe the rest of a longer message in the row: these 41 visible characters
// replace the 46 of second_prompt.
constexpr const char* swap_prompt = "Press <Enter> to Swap or <Esc> to cancel.      ";
constexpr const char* two_items = "You must select two plot items.                           ";
constexpr const char* two_items_a_to_l = "You must select two plot items (A-L).          ";

// Frequency the speaker takes as silence.
constexpr double silence_hz = 32767;

enum class PuzzleEnd { won, abandoned };

// One visit to the game. best_score lasts through all its rounds, while swap_count belongs to the
// current round and goes back to 0 in top_of_game or when play is abandoned.
struct PlotSwapGame {
  Session& session;
  Console& console;
  std::int16_t best_score = 0;  // 0: no best yet
  std::int16_t swap_count = 0;

  explicit PlotSwapGame(Session& s) : session(s), console(s.console) {}

  void message(const char* text) { console.put_text_at(message_row, message_column, text); }

  void write_box_text(const PlotSwapBox& box, const std::string& text, bool line_ends) {
    const std::vector<std::string> lines =
        wrap_text(text, plot_swap_line_width, plot_swap_max_lines);
    for (std::size_t m = 1; m <= lines.size(); ++m) {
      console.locate(box.line_row(static_cast<int>(m)), box.line_column());
      console.put_text(lines[m - 1], line_ends);
    }
  }

  void write_label(const PlotSwapBox& box) {
    console.put_text_at(box.label_row(), box.label_column(), std::string{' ', box.letter, ' '});
  }

  // The twelve boxes, their texts and the status line; returns the correct count.
  int draw_board(const PlotSwapPuzzle& puzzle) {
    // Clearing the screen also removes any highlight, so a redraw is all that a cancelled choice
    // needs. The reversed colours set last stay in force for the messages that play writes
    // afterwards.
    console.set_background(0);
    console.clear_screen();
    set_text_colours(session);
    for (int k = 1; k <= plot_swap_boxes; ++k) {
      const PlotSwapBox box = plot_swap_box(k);
      draw_box(session, box.top, box.left, box.bottom, box.right);
    }
    set_reversed_text_colours(session);
    for (int k = 1; k <= plot_swap_boxes; ++k) write_label(plot_swap_box(k));
    set_text_colours(session);
    for (int k = 1; k <= plot_swap_boxes; ++k)
      write_box_text(plot_swap_box(k), puzzle.board[k - 1], true);
    set_reversed_text_colours(session);
    message(first_prompt);

    const int correct = puzzle.correct_count();
    set_colours(console, status_line_colours);
    std::string status = "  SWAPS: " + number_text(swap_count) + std::string(14, ' ') +
                         "CORRECT: " + number_text(correct) + std::string(18, ' ') + "SOUND: ";
    // Padded to the full 80 columns so that the status colours fill the row. The sound word then
    // goes to its own fixed column, which toggle_sound uses too, however wide the two numbers are.
    if (status.size() < 80) status.append(80 - status.size(), ' ');
    console.put_text_at(status_row, 1, status);
    console.put_text_at(status_row, sound_column, sound_word(session));
    set_reversed_text_colours(session);
    return correct;
  }

  // Draws the box with the colours of draw_board exchanged: frame and text reversed, letter
  // normal. It ends in reversed colours, as draw_board does, so later messages look the same.
  void highlight(const PlotSwapPuzzle& puzzle, int position) {
    const PlotSwapBox box = plot_swap_box(position);
    set_reversed_text_colours(session);
    draw_box(session, box.top, box.left, box.bottom, box.right);
    set_text_colours(session);
    write_label(box);
    set_reversed_text_colours(session);
    write_box_text(box, puzzle.board[position - 1], false);
    console.set_focus(box.label_row(), box.label_column() + 1);  // on the box's letter
  }

  void first_tones() { tone_if_sound(session, 50, 3); }
  // The silent step in the middle keeps the two tones apart, which tells a second choice from a
  // first by ear.
  void second_tones() {
    tone_if_sound(session, 50, 2);
    tone_if_sound(session, silence_hz, 3);
    tone_if_sound(session, 100, 3);
  }
  void swap_tones() {
    tone_if_sound(session, 50, 3);
    // Thirteen short steps, 50, 54 and so on up to 98, lead into the longer closing tone at 100.
    for (int hz = 50; hz <= 98; hz += 4) tone_if_sound(session, hz, 0.5);
    tone_if_sound(session, 100, 5);
  }

  void count_swap() {
    // Tested before the increment, so a count of 32767 raises the error instead of passing the
    // range of the 16-bit field.
    if (swap_count == INT16_MAX) raise_error(error_code::overflow, "swap count");
    ++swap_count;
  }

  // A box as the player hears it: its letter and its text.
  static std::string spoken_box(const PlotSwapPuzzle& puzzle, int position) {
    return std::string(1, plot_swap_box(position).letter) + ". " + puzzle.board[position - 1];
  }

  // Keys until the board is in story order or the player leaves with Esc.
  PuzzleEnd play(PlotSwapPuzzle& puzzle) {
    // Three states are possible: nothing chosen, first only, or both. second is set only while
    // first is, and both are cleared together, so testing first alone is enough to tell that
    // nothing is chosen.
    int first = 0, second = 0;  // positions 1-12, 0 until chosen
    bool redraw = true;
    std::string swapped;  // what the last swap did, said with the board that follows
    int read_box = 0;     // the box Down and Right last read, 0 before any
    for (;;) {
      // The win is tested here, after drawing, so the player sees the finished board. The test
      // also runs before the first key: a draw that happens to be in story order is won without a
      // swap.
      if (redraw) {
        const int correct = draw_board(puzzle);
        if (correct == plot_swap_boxes) return PuzzleEnd::won;
        redraw = false;
        console.set_reading(join_spoken({swapped,
                                         "Correct so far: " + std::to_string(correct) + " of " +
                                             std::to_string(plot_swap_boxes),
                                         "Swaps: " + std::to_string(swap_count), first_prompt,
                                         spoken_lettered(puzzle.board)}));
        // Cleared once said, or a redraw after Esc would announce the old swap again.
        swapped.clear();
      }
      char key = wait_key(session);
      // Down and Right choose nothing (their codes are no letter from A to L): with reading on
      // they say the boxes one by one.
      if (session.key.extended && (key == scan_down || key == scan_right)) {
        // Steps 0 to 1, 1 to 2 and so on, and 12 back to 1. Both keys move forward.
        read_box = read_box % plot_swap_boxes + 1;
        console.move_reading(spoken_lettered(puzzle.board), spoken_box(puzzle, read_box));
      }
      if (key == key_ctrl_s) {
        // The status colours stay in force for the messages that follow.
        set_colours(console, status_line_colours);
        toggle_sound(session, status_row, sound_column);
      }
      key = upper_case(key);
      if (key == key_esc) {
        // Esc leaves the puzzle only when nothing is chosen; otherwise it drops the choice and
        // stays. The count is reset here because run goes straight back to the menu after an
        // abandoned puzzle, without top_of_game.
        if (!first && !second) {
          swap_count = 0;
          return PuzzleEnd::abandoned;
        }
        first = 0;
        second = 0;
        redraw = true;
      } else if (key == key_enter) {
        if (!first) {
          message(two_items);
        } else if (!second) {
          message(two_items_a_to_l);
        } else {
          swap_tones();
          // Counted before the texts change places, so an overflow error leaves the board as it
          // was.
          count_swap();
          // Worded while first and second still hold the positions; they are set to 0 just below.
          swapped = std::string("Swapped ") + plot_swap_box(first).letter + " and " +
                    plot_swap_box(second).letter;
          std::swap(puzzle.board[first - 1], puzzle.board[second - 1]);
          first = 0;
          second = 0;
          // The redraw shows the new order, counts the correct boxes afresh and so decides whether
          // the puzzle is won.
          redraw = true;
        }
      } else if (key >= 'A' && key <= 'L') {
        const int position = key - 'A' + 1;
        // With both boxes chosen a further letter changes nothing; Enter or Esc has to settle the
        // pair first.
        if (first && second) {
          console.beep();
        } else if (first && position == first) {
          console.beep();
          message(two_items);
        } else if (!first) {
          first_tones();
          first = position;
          message(second_prompt);
          highlight(puzzle, position);
          console.set_reading(
              join_spoken({"First, " + spoken_box(puzzle, position), second_prompt}));
        } else {
          second = position;
          second_tones();
          message(swap_prompt);
          highlight(puzzle, position);
          console.set_reading(
              join_spoken({"Second, " + spoken_box(puzzle, position), swap_prompt}));
        }
      }
    }
  }

  void congratulate() {
    set_colours(console, notice_colours);
    // Rows 22-25 lie below the last band of boxes, which ends at row 21, so the solved board stays
    // in view above the notice.
    draw_box(session, 22, 1, 25, 80);
    console.set_reading_box(22, 1, 25, 80);
    console.put_text_at(23, 30, "Congratulations!");
    console.put_text_at(25, 25, "Press any key to see your score.");
    wait_key(session);
  }

  void record_best() {
    if (best_score == 0) best_score = 100;
    if (swap_count < best_score) best_score = swap_count;
  }

  void show_score() {
    console.set_pages(0, 0);
    console.set_background(0);
    console.clear_screen();
    set_text_colours(session);
    draw_box(session, 7, 17, 20, 64);
    set_reversed_text_colours(session);
    console.put_text_at(7, 35, "<< SCORE >>");
    console.put_text_at(20, 29, "<< ANY KEY TO CONTINUE >>");
    set_text_colours(session);
    console.put_text_at(9, 20, "It took you " + number_text(swap_count) + " Swaps.");
    console.put_text_at(12, 20, "Best Score today is " + number_text(best_score) + " Swaps.");
    wait_key(session);
  }

  // Begins a round afresh. best_score is left alone, since it has to outlast the round.
  void top_of_game() {
    start_round(session, plot_swap_record);
    swap_count = 0;
  }

  // Each pass goes from the menu through one puzzle. Only a puzzle that is won reaches the report,
  // the notice and the score screen; the instructions and an abandoned puzzle lead back to the
  // menu.
  void run() {
    const GameMenu menu = game_menu(plot_swap_record);
    top_of_game();
    for (;;) {
      const GameMenuChoice choice = run_game_menu(session, menu);
      if (choice.action == GameMenuAction::leave) return;
      if (choice.action == GameMenuAction::instructions) {
        top_of_game();
        continue;
      }
      // Items count from 1, so item 2 reads level_files[1]. The file is read again for each
      // puzzle, and an error in it is raised before any board is drawn.
      const std::vector<std::string> events =
          read_plot_events(session, std::string(level_files[choice.item - 1]));
      PlotSwapPuzzle puzzle = draw_plot_puzzle(session, events);
      if (play(puzzle) == PuzzleEnd::abandoned) continue;
      // The record keeps each level's puzzle won with its swaps, as a score where higher is
      // better (the fewer swaps, the better): its best is the fewest swaps ever.
      report_answer(session, {"plot_swap", std::string(plot_swap_levels[choice.item - 1]),
                              record::Grade::good, 0, -static_cast<int>(swap_count)});
      congratulate();
      // Must come before show_score, which prints best_score with this round already taken into
      // account.
      record_best();
      show_score();
      // Has to wait until here: the report, the best score and the score screen all use
      // swap_count, which this sets to 0.
      top_of_game();
    }
  }
};

}  // namespace

}  // namespace tw::plot_swap

namespace tw {

// The game object lives for this one call, so the best score starts empty on each entry.
void plot_swap_game(Session& session) { plot_swap::PlotSwapGame(session).run(); }

}  // namespace tw
