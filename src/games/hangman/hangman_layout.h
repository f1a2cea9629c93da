#pragma once
// The places of the hangman screen that the game and the builder of its picture share: the figure's
// block and its steps along the path, the fill that follows each step, and the text cells the game
// writes over the picture.

namespace tw::hangman {

// The figure's block in the picture, copied at the start of every word.
inline constexpr int figure_left = 194;
inline constexpr int figure_top = 21;
inline constexpr int figure_right = 247;
inline constexpr int figure_bottom = 48;
inline constexpr int figure_width = figure_right - figure_left + 1;  // 54

// Each wrong guess moves the figure one step left; the fifth is the last and loses the word.
inline constexpr int step_pixels = 28;
inline constexpr int wrong_guess_limit = 5;
inline constexpr int last_figure_x = 60;

// After the figure leaves a place, the scene is painted in colour 3 from (x + 50, 22).
inline constexpr int fill_offset_x = 50;
inline constexpr int fill_y = 22;
inline constexpr int fill_colour = 3;

// The figure's place after `wrong` wrong guesses (0-5).
constexpr int figure_x(int wrong) {
  return wrong < wrong_guess_limit ? figure_left - step_pixels * wrong : last_figure_x;
}

// The text cells of the 40-column screen.
inline constexpr int sound_row = 15;
inline constexpr int sound_column = 36;
inline constexpr int wrong_letter_column = 36;
constexpr int wrong_letter_row(int wrong) { return 2 * wrong + 2; }  // rows 4, 6, 8, 10
inline constexpr int word_row = 21;
inline constexpr int message_row = 24;
inline constexpr int message_first_column = 2;
inline constexpr int message_last_column = 39;

// A word has 1 to 19 letters: its row of blanks runs from column 22 - L to column 21 + L.
inline constexpr int max_word_length = 19;
constexpr int word_column(int length) { return 22 - length; }

// A definition is shown wrapped at 52 columns, in at most six lines.
inline constexpr int definition_width = 52;
inline constexpr int definition_max_lines = 6;

}  // namespace tw::hangman
