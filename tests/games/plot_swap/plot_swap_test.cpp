/*
 * Plays whole games from scripted keys and checks what they leave behind: video memory, the
 * snapshot taken at each key, the tones and the answers reported to the record. A test first
 * writes or delivers a level file, then runs the game, and only then reads the screen. Because the
 * harness fixes the random seed, a second console can draw the same puzzle beforehand, and from
 * that board the helpers work out the letters that win it in a wanted number of swaps. In these
 * tests a run is true when its keys leave through the menu and false when they end inside the
 * game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "console/files.h"
#include "games/game_services.h"
#include "games/plot_swap/plot_swap_board.h"
#include "games/plot_swap/plot_swap_record.h"
#include "support/game_harness.h"
#include "toolkit/items.h"
#include "toolkit/number_text.h"
#include "toolkit/wrap_text.h"

namespace tw::plot_swap {
namespace {

using testing::error_code_of;
using testing::GameHarness;
using testing_shell::menu_keys;

constexpr double beep_hz = 800;
// The low four bits are the foreground and the next three the background. Reversed, 14 has only
// three bits to fit in and becomes 6, which is why the tests expect 0x61 for highlighted cells.
constexpr std::uint8_t text_attribute_14_on_1 = 0x1E;  // the harness's text colours
constexpr std::uint8_t status_attribute = 0x30;        // 0 on 3

// Each message is padded to 47 characters, so a shorter one wipes out the whole of a longer one
// before it on row 23.
const std::string first_prompt = "Enter the Letter of your first selection.      ";
const std::string second_prompt = "Now enter the letter of your second selection. ";
const std::string swap_prompt = "Press <Enter> to Swap or <Esc> to cancel.      ";
const std::string two_items = "You must select two plot items.                ";
// This wording belongs to Enter with one box selected. Enter with none, or the same letter twice,
// gives the wording without the letters.
const std::string two_items_a_to_l = "You must select two plot items (A-L).          ";

// Two digits keep the alphabetical order equal to the story order for counts up to 99: "Event 02"
// sorts before "Event 10", where "Event 2" would not.
std::vector<std::string> numbered_events(int count) {
  std::vector<std::string> events;
  for (int n = 1; n <= count; ++n)
    events.push_back("Event " + std::to_string(n / 10) + std::to_string(n % 10) + " of the plot.");
  return events;
}

// A level file: the count (the number of texts unless given), then the texts.
void write_level(GameHarness& h, const std::string& file, const std::vector<std::string>& texts,
                 std::optional<float> count = std::nullopt) {
  // The count is written as given even when it disagrees with the texts, which is how the tests of
  // bad files make a short file or a negative count.
  std::string bytes = write_items({Item{count.value_or(static_cast<float>(texts.size()))}});
  for (const std::string& text : texts) bytes += write_items({Item{text}});
  // The stream is a temporary, so the file is closed and complete when this statement ends, before
  // any game reads it. Binary mode keeps the item bytes unchanged.
  std::ofstream(h.data / file, std::ios::binary) << bytes;
}

// The puzzle the game draws: the harness's fixed seed is taken at every top of the game, and the
// menu takes no random numbers.
PlotSwapPuzzle predicted(const std::vector<std::string>& texts) {
  // The seed is set before randomize, and the draw is the first thing to use random numbers after
  // it. Any other use in between would give a board that differs from the game's.
  HeadlessHost host;
  Console console{host, FileSystem(std::filesystem::path("."))};  // reads no file
  console.set_fixed_seed(1);
  console.randomize();
  Session session{console};
  return draw_plot_puzzle(session, texts);
}

// The swaps (positions 0-11) that put `puzzle` into story order, fewest first-to-last.
std::vector<std::pair<int, int>> sorting_moves(PlotSwapPuzzle puzzle) {
  // The puzzle comes in by value, so the swaps below are tried on a copy. Once position k has been
  // handled, positions 0 to k are all right, and only later boxes need searching.
  std::vector<std::pair<int, int>> moves;
  for (int k = 0; k < plot_swap_boxes; ++k)
    if (puzzle.board[k] != puzzle.solution[k])
      for (int j = k + 1; j < plot_swap_boxes; ++j)
        if (puzzle.board[j] == puzzle.solution[k] && puzzle.board[j] != puzzle.solution[j]) {
          // The box at j holds the text wanted at k and is itself wrong; taking an equal text from
          // a box that is already right would cost an extra swap. For a board starting C, A, B
          // whose story order is A, B, C, the moves are (0, 1), giving A, C, B, and then (1, 2).
          std::swap(puzzle.board[k], puzzle.board[j]);
          moves.emplace_back(k, j);
          break;
        }
  return moves;
}

// Letter keys that put `puzzle` into story order with exactly `swaps` swaps: the swaps the board
// needs, after swaps that change nothing. Two boxes of equal text are swapped for nothing; without
// them the first move's two boxes are swapped and back (both wrong, so no pair solves the board on
// the way), and the number of swaps keeps its parity.
std::string solving_keys(const PlotSwapPuzzle& puzzle, int swaps) {
  const std::vector<std::pair<int, int>> moves = sorting_moves(puzzle);
  // A board already in order is won as soon as it is drawn and takes no letters, so there would be
  // no keys to give.
  EXPECT_FALSE(moves.empty());
  // The first pair of boxes with equal text, if there is one; exchanging them counts as a swap and
  // leaves the board as it was.
  std::optional<std::pair<int, int>> equal_texts;
  for (int p = 0; p < plot_swap_boxes; ++p)
    for (int q = p + 1; q < plot_swap_boxes; ++q)
      if (!equal_texts && puzzle.board[p] == puzzle.board[q]) equal_texts = {p, q};
  // If 9 swaps are wanted and the board needs 4, 5 idle ones must be added. With a pair of equal
  // texts any such number will do; without one, an odd number would leave the first move's boxes
  // exchanged and the real moves would no longer solve the board.
  const int padding = swaps - static_cast<int>(moves.size());
  EXPECT_TRUE(padding >= 0 && (equal_texts || padding % 2 == 0)) << moves.size() << " moves";
  // One pair repeated `padding` times. The max keeps a negative padding, already reported above,
  // from turning into an enormous size.
  std::vector<std::pair<int, int>> all(static_cast<std::size_t>(std::max(padding, 0)),
                                       equal_texts     ? *equal_texts
                                       : moves.empty() ? std::pair{0, 1}
                                                       : moves.front());
  // The real moves come last because the game ends at the swap that puts the last text right; any
  // keys after it would go to the congratulations.
  all.insert(all.end(), moves.begin(), moves.end());
  std::string keys;
  for (const auto& [a, b] : all) {
    // Positions count from 0, so 0 gives 'a' and 11 gives 'l'.
    keys += static_cast<char>('a' + a);
    keys += static_cast<char>('a' + b);
    keys += "{Enter}";
  }
  return keys;
}

// Twelve events, eight of them with one text: their puzzle can be won in any number of swaps from
// the few it needs.
std::vector<std::string> events_with_repeats() {
  // A draw takes twelve events, so none of these is left out and eight boxes hold the same text
  // whatever the order. This assures solving_keys of an equal pair, and so of odd as well as even
  // padding.
  std::vector<std::string> events(8, "The same event again.");
  for (const std::string& event : numbered_events(4)) events.push_back(event);
  return events;
}

// Rows and columns count from 1 as on the screen, but the string counts from 0: column 5 is index
// 4, which is why the tests subtract one in substr.
std::string screen_row(const GameHarness& h, int row) {
  std::string out;
  for (int c = 1; c <= 80; ++c)
    out.push_back(static_cast<char>(h.console.video_memory()[text_cell_offset(0, row, c)]));
  return out;
}

// Each cell is two bytes, the character and then its colours.
std::uint8_t attribute(const GameHarness& h, int row, int column) {
  return h.console.video_memory()[text_cell_offset(0, row, column) + 1];
}

// The letters of the boxes drawn in the reversed colours.
std::string highlighted_letters(const GameHarness& h) {
  // Only the top left corner of each box is looked at, and any colour but the ordinary one counts
  // as highlighted. The letters come out in board order, whatever order they were selected in.
  std::string letters;
  for (int k = 1; k <= plot_swap_boxes; ++k) {
    const PlotSwapBox box = plot_swap_box(k);
    if (attribute(h, box.top, box.left) != text_attribute_14_on_1) letters += box.letter;
  }
  return letters;
}

// The tones for selections and swaps lie between 50 and 100, so 800 can only be the beep.
int beeps(const GameHarness& h) {
  const std::vector<double> tones = h.sound.frequencies();
  return static_cast<int>(std::count(tones.begin(), tones.end(), beep_hz));
}

TEST(PlotSwapBox, PlacesFollowTheBandsAndColumns) {
  struct Case {
    int position, top, left, bottom, right;
    char letter;
  };
  // Boxes are 20 columns wide and 7 rows high, four to a band. Position 7 is the third box of the
  // second band: top 1 + 7 = 8, left 1 + 2 * 20 = 41.
  const Case cases[] = {{1, 1, 1, 7, 20, 'A'},
                        {4, 1, 61, 7, 80, 'D'},
                        {5, 8, 1, 14, 20, 'E'},
                        {7, 8, 41, 14, 60, 'G'},
                        {12, 15, 61, 21, 80, 'L'}};
  for (const Case& c : cases) {
    const PlotSwapBox box = plot_swap_box(c.position);
    EXPECT_EQ(box.top, c.top) << c.position;
    EXPECT_EQ(box.left, c.left) << c.position;
    EXPECT_EQ(box.bottom, c.bottom) << c.position;
    EXPECT_EQ(box.right, c.right) << c.position;
    EXPECT_EQ(box.letter, c.letter) << c.position;
  }
}

TEST(PlotSwapPuzzle, CountsThePositionsWhoseTextEqualsTheSolutions) {
  struct Case {
    std::string board;  // one letter per position, standing for its text
    std::string solution;
    int correct;
  };
  const Case cases[] = {
      {"ABCDEFGHIJKL", "ABCDEFGHIJKL", 12},
      {"BACDEFGHIJKL", "ABCDEFGHIJKL", 10},
      {"LKJIHGFEDCBA", "ABCDEFGHIJKL", 0},
      {"ABBDEFGHIJKL", "ABBDEFGHIJKL", 12},  // two events with equal text
      {"BABDEFGHIJKL", "ABBDEFGHIJKL", 10},  // the B at position 3 counts, whichever B it is
      {"ABDBEFGHIJKL", "ABBDEFGHIJKL", 10},
  };
  for (const Case& c : cases) {
    PlotSwapPuzzle puzzle;
    for (int k = 0; k < plot_swap_boxes; ++k) {
      puzzle.board[k] = std::string(1, c.board[k]);
      puzzle.solution[k] = std::string(1, c.solution[k]);
    }
    EXPECT_EQ(puzzle.correct_count(), c.correct) << c.board;
  }
}

TEST(PlotSwapPuzzle, DrawsTwelveDistinctEventsAndTheirStoryOrder) {
  // Thirty events for twelve boxes, so that the draw has to choose among them as well as mix them.
  const std::vector<std::string> events = numbered_events(30);
  const PlotSwapPuzzle puzzle = predicted(events);
  std::vector<std::string> board(puzzle.board.begin(), puzzle.board.end());
  // Sorting brings equal texts side by side, so finding no adjacent pair proves that all twelve
  // differ. It also puts the board into story order for the comparison below.
  std::sort(board.begin(), board.end());
  EXPECT_EQ(std::adjacent_find(board.begin(), board.end()), board.end());
  // The numbered texts sort as the story does.
  EXPECT_EQ(board, std::vector<std::string>(puzzle.solution.begin(), puzzle.solution.end()));
}

TEST(PlotSwapGame, KeysSelectCancelAndSwapAsTheKeyTableSays) {
  struct Case {
    std::string keys;         // after choosing the beginners' level
    std::string highlighted;  // boxes highlighted at the end
    int beeps;
    std::string message;  // row 23 from column 5, 47 characters, what earlier ones left included
    int swaps;
  };
  // An extended key counts as the letter whose code equals its scan code: Home is 71, the code of
  // G, while Down (80) and Right (77) give P and M, which lie past L and are ignored without a
  // beep.
  const Case cases[] = {
      {"", "", 0, first_prompt, 0},
      {"a", "A", 0, second_prompt, 0},
      {"ab", "AB", 0, swap_prompt, 0},
      {"abc", "AB", 1, swap_prompt, 0},  // a third letter only beeps
      {"aa", "A", 1, two_items, 0},      // the first letter again
      {"aab", "AB", 1, swap_prompt, 0},  // ... and the first selection stays
      {"a{Enter}", "A", 0, two_items_a_to_l, 0},
      {"{Enter}", "", 0, two_items, 0},
      {"a{Esc}", "", 0, first_prompt, 0},  // Esc with a selection cancels and redraws
      {"ab{Esc}", "", 0, first_prompt, 0},
      {"ab{Enter}", "", 0, first_prompt, 1},
      {"ab{Enter}cd{Enter}", "", 0, first_prompt, 2},
      {"l", "L", 0, second_prompt, 0},  // lower case
      {"C", "C", 0, second_prompt, 0},
      {"{Home}", "G", 0, second_prompt, 0},  // extended keys by their scan-code letter
      {"{Up}", "H", 0, second_prompt, 0},
      {"{PgUp}", "I", 0, second_prompt, 0},
      {"{Left}", "K", 0, second_prompt, 0},
      {"{Down}m1{Right}", "", 0, first_prompt, 0},  // P, M, 1: no box letters
  };
  for (const Case& c : cases) {
    GameHarness h;
    write_level(h, "BEGSWAP.DTA", numbered_events(12));
    // The keys run out while the board is still up, so the run is false and the screen shows the
    // state after the last key.
    EXPECT_FALSE(h.run(plot_swap_game, menu_keys(1) + c.keys)) << c.keys;
    EXPECT_EQ(highlighted_letters(h), c.highlighted) << c.keys;
    EXPECT_EQ(beeps(h), c.beeps) << c.keys;
    EXPECT_EQ(screen_row(h, 23).substr(4, 47), c.message) << c.keys;
    // number_text sets a space on each side of the number, so one digit takes three columns and
    // the field ends at column 12.
    EXPECT_EQ(screen_row(h, 25).substr(0, 12), "  SWAPS: " + number_text(c.swaps)) << c.keys;
  }
}

TEST(PlotSwapGame, EscWithoutASelectionLeavesForTheMenuAndTheSwapsStartAgain) {
  GameHarness h;
  write_level(h, "BEGSWAP.DTA", numbered_events(12));
  write_level(h, "INTSWAP.DTA", numbered_events(13));
  // Two swaps are made and the puzzle is left; the second level must then start from zero,
  // although it is the same run of the game.
  EXPECT_FALSE(h.run(plot_swap_game, menu_keys(1) + "ab{Enter}cd{Enter}{Esc}" + menu_keys(2)));
  const auto& shots = h.host.snapshots;
  ASSERT_GE(shots.size(), 2u);
  // There is one snapshot for each key, taken before the key acts. Choosing item 2 takes two keys,
  // so the last but one snapshot is the menu that Esc came back to.
  EXPECT_EQ(testing_shell::menu_title(shots[shots.size() - 2]), "PLOTSWAP MENU");
  EXPECT_EQ(screen_row(h, 25).substr(0, 12), "  SWAPS:  0 ");
}

TEST(PlotSwapGame, TheBoardShowsLabelsTextsAndTheStatusLine) {
  GameHarness h;
  const std::vector<std::string> events = numbered_events(12);
  write_level(h, "BEGSWAP.DTA", events);
  const PlotSwapPuzzle puzzle = predicted(events);
  EXPECT_FALSE(h.run(plot_swap_game, menu_keys(1)));
  for (int k = 1; k <= plot_swap_boxes; ++k) {
    const PlotSwapBox box = plot_swap_box(k);
    const std::string label = {' ', box.letter, ' '};
    // Three cells are compared, so the blanks on both sides of the letter are part of the label.
    EXPECT_EQ(screen_row(h, box.label_row()).substr(box.label_column() - 1, 3), label);
    EXPECT_EQ(attribute(h, box.label_row(), box.label_column()),
              0x61);  // 1 on 14 (reversed)
    const std::vector<std::string> lines = wrap_text(puzzle.board[k - 1], 18, 4);
    // Text starts one column inside the border, at column left + 1 or index left. All 18 columns
    // are compared, so the wrapped lines must come padded with blanks to the full width.
    for (std::size_t m = 1; m <= lines.size(); ++m)
      EXPECT_EQ(screen_row(h, box.line_row(static_cast<int>(m))).substr(box.left, 18),
                lines[m - 1]);
  }
  std::string status = "  SWAPS:  0               CORRECT: " + number_text(puzzle.correct_count()) +
                       "                  SOUND:    ON ";
  // The line is padded to 80 because the game fills the whole row; the colours are checked at both
  // ends for the same reason.
  status.resize(80, ' ');
  EXPECT_EQ(screen_row(h, 25), status);
  EXPECT_EQ(attribute(h, 25, 1), status_attribute);
  EXPECT_EQ(attribute(h, 25, 80), status_attribute);
  EXPECT_EQ(attribute(h, 23, 5), 0x61);
}

TEST(PlotSwapGame, TheCorrectCountFollowsEverySwapWithEqualTextsInterchangeable) {
  std::vector<std::string> events = numbered_events(12);
  events[5] = events[4];  // two events of one file with the same text
  GameHarness h;
  write_level(h, "BEGSWAP.DTA", events);
  PlotSwapPuzzle puzzle = predicted(events);
  std::string keys = menu_keys(1);
  const std::pair<int, int> swaps[] = {{0, 1}, {2, 7}, {4, 5}, {11, 3}};
  std::vector<int> expected;
  for (const auto& [a, b] : swaps) {
    keys += std::string{static_cast<char>('a' + a), static_cast<char>('a' + b)} + "{Enter}";
    // The same swap is made on the predicted board, so correct_count gives the number the game
    // should show after each one.
    std::swap(puzzle.board[a], puzzle.board[b]);
    expected.push_back(puzzle.correct_count());
  }
  // A win would put the congratulations over row 25, and the status line could not be read
  // afterwards.
  ASSERT_NE(expected.back(), 12);
  EXPECT_FALSE(h.run(plot_swap_game, keys));
  // The status line on the screens of the first letter after each swap, and at the end.
  const auto& shots = h.host.snapshots;
  // One snapshot belongs to the menu key and three to each swap, so the result of swap 0 is seen
  // on shots[4], taken at the first letter of the next swap. No key follows the last swap, so its
  // result is read from video memory.
  for (std::size_t s = 0; s < expected.size(); ++s) {
    const std::string row =
        s + 1 < expected.size() ? shots[1 + 3 * (s + 1)].row(25) : screen_row(h, 25);
    EXPECT_EQ(row.substr(26, 12), "CORRECT: " + number_text(expected[s])) << s;
    EXPECT_EQ(row.substr(0, 12), "  SWAPS: " + number_text(static_cast<long>(s) + 1)) << s;
  }
}

TEST(PlotSwapGame, CtrlSSwitchesTheSoundAndLeavesTheStatusColoursForMessages) {
  GameHarness h;
  write_level(h, "BEGSWAP.DTA", numbered_events(12));
  // Enter with nothing selected writes a message, and the colour of that message shows what Ctrl+S
  // left as the current colours: 0x30 here, where the prompt on a fresh board has 0x61.
  EXPECT_FALSE(h.run(plot_swap_game, menu_keys(1) + "{Ctrl+S}{Enter}"));
  EXPECT_EQ(screen_row(h, 25).substr(66, 3), "OFF");
  EXPECT_EQ(attribute(h, 25, 67), status_attribute);
  EXPECT_EQ(screen_row(h, 23).substr(4, 47), two_items);
  EXPECT_EQ(attribute(h, 23, 5), status_attribute);
  EXPECT_FALSE(h.session.games.sound);
}

TEST(PlotSwapGame, TonesSoundForTheSelectionsAndTheSwapOnlyWithTheSoundOn) {
  // The swap plays 50, then a rise from 50 to 98 in steps of 4, which is 13 tones, and then 100:
  // 15 in all. The 50 stands twice at the start.
  std::vector<double> swap_tones = {50};
  for (int hz = 50; hz <= 98; hz += 4) swap_tones.push_back(hz);
  swap_tones.push_back(100);
  std::vector<double> all = {50, 50, 100};  // first; second (its silence is no tone)
  all.insert(all.end(), swap_tones.begin(), swap_tones.end());
  struct Case {
    std::string keys;
    std::vector<double> tones;
  };
  const Case cases[] = {
      {"a", {50}},
      {"ab", {50, 50, 100}},
      {"ab{Enter}", all},
      {"{Ctrl+S}ab{Enter}", {}},
      {"{Ctrl+S}{Ctrl+S}a", {50}},
      {"abc", {50, 50, 100, beep_hz}},  // the beep sounds whatever the flag
      {"{Ctrl+S}abc", {beep_hz}},
  };
  for (const Case& c : cases) {
    GameHarness h;
    write_level(h, "BEGSWAP.DTA", numbered_events(12));
    EXPECT_FALSE(h.run(plot_swap_game, menu_keys(1) + c.keys));
    // The whole list is compared in order, so an extra tone fails the case just as a missing one
    // does.
    EXPECT_EQ(h.sound.frequencies(), c.tones) << c.keys;
  }
}

TEST(PlotSwapGame, ADrawAlreadyInStoryOrderIsWonAtOnceWithNoSwaps) {
  GameHarness h;
  // With twelve equal texts every order is the story order, so the draw is won whatever the random
  // numbers are.
  write_level(h, "BEGSWAP.DTA", std::vector<std::string>(12, "The same event every time."));
  EXPECT_FALSE(h.run(plot_swap_game, menu_keys(1) + "x"));
  // The last snapshot was taken when x was read, so it still shows the congratulations; video
  // memory has moved on to the score screen that x brought up.
  const auto& won = h.host.snapshots.back();
  EXPECT_EQ(won.text_at(23, 30, 16), "Congratulations!");
  EXPECT_EQ(won.text_at(25, 25, 32), "Press any key to see your score.");
  EXPECT_EQ(won.attribute(23, 30), 0x4E);  // 14 on 4
  EXPECT_EQ(static_cast<std::uint8_t>(won.row(22)[0]), 201);
  EXPECT_EQ(won.text_at(25, 1, 12), "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD");
  EXPECT_EQ(screen_row(h, 7).substr(34, 11), "<< SCORE >>");
  EXPECT_EQ(screen_row(h, 9).substr(19, 22), "It took you  0  Swaps.");
  EXPECT_EQ(screen_row(h, 12).substr(19, 30), "Best Score today is  0  Swaps.");
  EXPECT_EQ(screen_row(h, 20).substr(28, 25), "<< ANY KEY TO CONTINUE >>");
  EXPECT_EQ(attribute(h, 7, 35), 0x61);
}

TEST(PlotSwapGame, TheBestScoreIsTheFewestSwapsOfTheVisit) {
  struct Case {
    std::vector<int> wins;  // swaps of each puzzle won in turn; 0 is a draw won at once
    int last_shown, best;
  };
  // After 0 and then 7 the best is 7, not 0, because 0 stands for no best so far. After 101 alone
  // the screen shows 101 swaps but a best of 100.
  const Case cases[] = {
      {{7, 9}, 9, 7},    {{9, 7}, 7, 7},
      {{0}, 0, 0},       {{0, 7}, 7, 7},  // a best of 0 is taken as no best
      {{101}, 101, 100},                  // a first puzzle of 100 swaps or more records 100
  };
  const std::vector<std::string> events = events_with_repeats();
  const PlotSwapPuzzle puzzle = predicted(events);
  for (const Case& c : cases) {
    GameHarness h;
    write_level(h, "BEGSWAP.DTA", events);
    write_level(h, "INTSWAP.DTA", std::vector<std::string>(12, "The same event every time."));
    std::string keys;
    for (std::size_t w = 0; w < c.wins.size(); ++w) {
      if (w > 0) keys += "x";  // the score screen
      // The seed is taken again for every puzzle, so the one prediction serves each beginners'
      // puzzle in the list. A win in 0 swaps uses the level whose texts are all equal.
      keys += c.wins[w] == 0 ? menu_keys(2) : menu_keys(1) + solving_keys(puzzle, c.wins[w]);
      // This key leaves the congratulations. The score screen after the last win gets no key, so
      // it stays up to be read.
      keys += "x";  // the congratulations
    }
    EXPECT_FALSE(h.run(plot_swap_game, keys));
    // The text is 22 columns long with a one-digit number; the comparison >= 10 adds 1 for two
    // digits, and three digits add 2, so 101 takes 24.
    EXPECT_EQ(screen_row(h, 9).substr(19, 22 + (c.last_shown >= 100 ? 2 : c.last_shown >= 10)),
              "It took you " + number_text(c.last_shown) + " Swaps.");
    EXPECT_EQ(screen_row(h, 12).substr(19, 30 + (c.best >= 100 ? 2 : c.best >= 10)),
              "Best Score today is " + number_text(c.best) + " Swaps.");
  }
}

TEST(PlotSwapGame, TheBestScoreStartsAgainAtEachEntry) {
  const std::vector<std::string> events = events_with_repeats();
  const PlotSwapPuzzle puzzle = predicted(events);
  GameHarness h;
  write_level(h, "BEGSWAP.DTA", events);
  // The first entry wins in 9 swaps and leaves through the menu. The second entry uses the same
  // harness and session, so a best kept between entries would show 9 instead of 11.
  EXPECT_TRUE(h.run(plot_swap_game, menu_keys(1) + solving_keys(puzzle, 9) + "xx" + menu_keys(5)));
  EXPECT_FALSE(h.session.games.back_to_main);
  EXPECT_FALSE(h.run(plot_swap_game, menu_keys(1) + solving_keys(puzzle, 11) + "x"));
  EXPECT_EQ(screen_row(h, 12).substr(19, 31), "Best Score today is  11  Swaps.");
}

TEST(PlotSwapGame, AFiveLineEventWritesItsLastLineOverTheBoxBorder) {
  std::vector<std::string> events = numbered_events(12);
  events[3] = "one one one one two two two two three three three four four four five";
  const std::vector<std::string> lines = wrap_text(events[3], 18, 5);
  // Guards the fixture: with four lines or fewer nothing would reach the border, and the test
  // would prove nothing. The builder refuses such an event, so it is written straight into the
  // level file.
  ASSERT_EQ(lines.size(), 5u);
  GameHarness h;
  write_level(h, "BEGSWAP.DTA", events);
  const PlotSwapPuzzle puzzle = predicted(events);
  // The draw decides which box gets the event, so it is looked up by its text; the 1 turns an
  // index from 0 into a position from 1.
  const int position =
      1 + static_cast<int>(std::find(puzzle.board.begin(), puzzle.board.end(), events[3]) -
                           puzzle.board.begin());
  EXPECT_FALSE(h.run(plot_swap_game, menu_keys(1)));
  const PlotSwapBox box = plot_swap_box(position);
  EXPECT_EQ(box.line_row(5), box.bottom);
  EXPECT_EQ(screen_row(h, box.bottom).substr(box.left, 18), lines[4]);
}

TEST(PlotSwapGame, BadLevelFilesRaiseTheirErrors) {
  std::vector<std::string> six_lines = numbered_events(12);
  six_lines[0] =
      "one one one one two two two two three three three four four four five "
      "five five five six six";
  ASSERT_EQ(wrap_text(six_lines[0], 18, 10).size(), 6u);
  struct Case {
    const char* what;
    std::vector<std::string> events;
    float count;
    int error;
  };
  // Counts below twelve, zero and negative ones included, end as a subscript error, and so does a
  // sixth line, though a fifth is still drawn. A count of 14 over 13 texts runs past the end of
  // the file instead, and 1e30 is too large to become a whole number.
  const Case cases[] = {
      {"missing", {}, 0, error_code::file_not_found},
      {"short", numbered_events(13), 14, error_code::input_past_end},
      {"eleven events", numbered_events(11), 11, error_code::subscript_out_of_range},
      {"no events", {}, 0, error_code::subscript_out_of_range},
      {"negative count", numbered_events(12), -3, error_code::subscript_out_of_range},
      {"count beyond a whole number", numbered_events(12), 1e30f, error_code::overflow},
      {"an event of six lines", six_lines, 12, error_code::subscript_out_of_range},
  };
  for (const Case& c : cases) {
    GameHarness h;
    // The count is passed on explicitly, so a case can announce a number that differs from the
    // texts it writes.
    if (std::string(c.what) != "missing") write_level(h, "ADVSWAP.DTA", c.events, c.count);
    EXPECT_EQ(error_code_of([&] { h.run(plot_swap_game, menu_keys(3) + "ab{Enter}"); }), c.error)

        << c.what;
  }
}

TEST(PlotSwapGame, TheMenuOffersInstructionsAndTheTwoWaysBack) {
  GameHarness h;
  h.deliver({"PlotSwap.INS"}, {"screen.pic"});
  EXPECT_TRUE(h.run(plot_swap_game, menu_keys(4) + "{Esc}" + menu_keys(6)));
  EXPECT_TRUE(h.session.games.back_to_main);
  // The keys: four for the menu, Esc on the instructions, six for the menu again.
  const auto& shots = h.host.snapshots;
  // 4 + 1 + 6 keys make 11 snapshots. Index 4 is therefore the screen on which Esc was pressed,
  // the instructions, and index 5 is the first menu after it.
  ASSERT_EQ(shots.size(), 11u);
  EXPECT_EQ(testing_shell::menu_title(shots[0]), "PLOTSWAP MENU");
  EXPECT_NE(shots[0].text.find("BEGINNERS' PLOTSWAP"), std::string::npos);
  EXPECT_NE(shots[4].text.find("PLOTSWAP INSTRUCTIONS"), std::string::npos);
  EXPECT_EQ(testing_shell::menu_title(shots[5]), "PLOTSWAP MENU");
}

TEST(PlotSwapGame, ADeliveredLevelIsPlayedToItsScoreScreen) {
  for (const char* file : {"BEGSWAP.DTA", "INTSWAP.DTA", "ADVSWAP.DTA"}) {
    GameHarness h;
    h.deliver({file});
    HeadlessHost host;
    Console console{host, FileSystem(h.home)};
    Session session{console};
    // This console is rooted at the harness's home, so the level file is reached through the data
    // directory below it.
    session.config.data_directory.path = "DATA\\";
    const std::vector<std::string> events = read_plot_events(session, file);
    const PlotSwapPuzzle puzzle = predicted(events);
    // Asking for just the swaps the board needs leaves no padding, so this works whether or not
    // the level holds equal texts.
    const int needed = static_cast<int>(sorting_moves(puzzle).size());
    // The menu lists the levels in this order, and their files differ in the first letter.
    const int item = file[0] == 'B' ? 1 : file[0] == 'I' ? 2 : 3;
    EXPECT_FALSE(h.run(plot_swap_game, menu_keys(item) + solving_keys(puzzle, needed) + "x"));
    EXPECT_EQ(screen_row(h, 9).substr(19, 22 + (needed >= 10)),
              "It took you " + number_text(needed) + " Swaps.")
        << file;
  }
}

}  // namespace
}  // namespace tw::plot_swap

namespace tw::plot_swap {
namespace {

// Each puzzle won is one answer of its level to the record, its swaps as a score where more is
// worse (their negative), so that the record's best is the fewest swaps ever; a puzzle left with
// Esc is none.
TEST(PlotSwapGame, EachPuzzleWonIsReportedWithItsLevelAndSwaps) {
  const std::vector<std::string> events = events_with_repeats();
  const PlotSwapPuzzle puzzle = predicted(events);
  GameHarness h;
  write_level(h, "BEGSWAP.DTA", events);
  write_level(h, "INTSWAP.DTA", std::vector<std::string>(12, "The same event every time."));
  std::vector<record::Answer> answers;
  // The lambda stands in for the session's own service and keeps the answers in the order in which
  // they were reported.
  h.session.services.record_answer = [&](Session&, const record::Answer& answer) {
    answers.push_back(answer);
  };
  // Three puzzles are begun: one won in 9 swaps, one left with Esc after a single swap, and one
  // won as soon as it is drawn. Only the two wins may appear in the list.
  EXPECT_FALSE(h.run(plot_swap_game, menu_keys(1) + solving_keys(puzzle, 9) + "xx" + menu_keys(1) +
                                         "ab{Enter}{Esc}" + menu_keys(2) + "x"));
  // Stops the test here on any other number, since the lines below index the answers directly.
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].game, "plot_swap");
  EXPECT_EQ(answers[0].item, "beginners");
  EXPECT_EQ(answers[0].score, -9);
  EXPECT_EQ(answers[0].grade, record::Grade::good);
  EXPECT_EQ(answers[1].item, "intermediate");
  EXPECT_EQ(answers[1].score, 0);
}

}  // namespace
}  // namespace tw::plot_swap
