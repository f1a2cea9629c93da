/*
 * Plays one word from the fresh picture to its end. Each pass of the loop in play takes one new
 * letter, writes it where the word holds it, and then either ends the round or shows a message and
 * asks again. The places found, the wrong guesses and the letters guessed are the state of the
 * round; the count of wrong guesses also sets the figure's place and the row of the wrong letter.
 * The screen is set up first, since the figure moved later is copied from the untouched picture.
 */
#include "games/hangman/hangman_word.h"

#include <array>
#include <string_view>

#include "console/console.h"
#include "console/errors.h"
#include "console/spoken_text.h"
#include "games/game_reading.h"
#include "games/game_services.h"
#include "games/hangman/hangman_layout.h"
#include "games/hangman/hangman_record.h"
#include "toolkit/keys.h"
#include "toolkit/wait_key.h"

namespace tw::hangman {

namespace {

constexpr std::string_view right_tune = "T140L16o3agabML>c";
constexpr std::string_view won_tune = "MNT120O3L8faf>c<f>fL16edcdc<b-ab-agL8fa>c<a>fc<f4";
// Too high to be heard, so a tone at this pitch serves as a rest between two clicks.
constexpr double silent_hz = 32767;

constexpr std::array<std::string_view, 4> right_messages = {
    "Good Guess!", "Thanks a lot.", "Keep it up!", "Saved from danger again!"};
constexpr std::array<std::string_view, 4> wrong_messages = {
    "Dorran, what are you doing?", "Uh, oh! Tobrik's in trouble.",
    "Stannet's luger will kill again!", "Look out!"};

// The state of one word, built anew for each. Guesses arrive as capitals A to Z and are compared
// exactly, so the word must be written in those letters alone for every place to be found.
class WordRound {
 public:
  WordRound(Session& session, const std::string& word)
      : session_(session),
        console_(session.console),
        word_(word),
        length_(static_cast<int>(word.size())) {}

  WordEnd play() {
    // The longest row just fits: 19 letters start at column 3 and take two cells each, ending at
    // column 40.
    if (length_ > max_word_length)
      raise_error(
          error_code::illegal_function_call,
          "the word " + word_ + " is longer than " + std::to_string(max_word_length) + " letters");
    set_up_screen();
    write_blanks();
    for (;;) {
      const char guess = get_guess();
      if (guess == key_esc) return WordEnd::abandoned;
      if (check_guess(guess)) {
        if (found_ == length_) {
          word_won();
          return WordEnd::won;
        }
        right_guess();
      } else {
        // Counted before anything is drawn, so wrong_guess and move_figure see 1 for the first
        // wrong letter. The fifth goes to word_lost instead and gets no cell of its own in the
        // column of wrong letters.
        if (++wrong_ == wrong_guess_limit) {
          word_lost();
          return WordEnd::lost;
        }
        wrong_guess(guess);
      }
    }
  }

 private:
  void set_up_screen() {
    console_.set_mode(ScreenMode::graphics320);
    console_.clear_screen();
    console_.set_graphics_colour(0, 0);
    console_.load_picture(session_.config.data_directory.file(gallows_picture_file), 0);
    // Copied while the figure still stands at its starting place; move_figure puts this same block
    // down at each step.
    figure_ = console_.get_block(figure_left, figure_top, figure_right, figure_bottom);
    console_.put_text_at(sound_row, sound_column, sound_word(session_));
  }

  void write_blanks() {
    console_.locate(word_row, word_column(length_));
    for (int place = 1; place <= length_; ++place) {
      console_.put_text("_ ");
      // Each blank clicks, whatever the sound flag; the tone of 0 ticks ends whatever still sounds.
      console_.sound_tone(40, 0.25);
      console_.sound_tone(silent_hz, 2);
      console_.sound_tone(silent_hz, 1);
      console_.sound_tone(50, 0);
    }
  }

  void write_message(int column, std::string_view text) {
    // Clears all 38 cells of the message first, so that a short text leaves no tail of a longer
    // one.
    console_.put_text_at(message_row, message_first_column,
                         std::string(message_last_column - message_first_column + 1, ' '));
    console_.put_text_at(message_row, column, text);
  }

  // The next accepted letter, or Esc.
  char get_guess() {
    for (;;) {
      write_message(10, "Guess a letter.");
      console_.set_reading(join_spoken(
          {"Word so far: " + spoken_word_so_far(word_, guessed_),
           "Wrong letters: " + spoken_wrong_letters(),
           "Guesses left: " + std::to_string(wrong_guess_limit - wrong_), "Guess a letter."}));
      const char key = wait_key(session_);
      if (key == key_ctrl_s) {
        toggle_sound(session_, sound_row, sound_column);
        continue;
      }
      if (key == key_esc) return key_esc;
      const char letter = upper_case(key);
      // A key that is no letter, or a letter tried before, only beeps: it is not added to the
      // guesses and costs none.
      if (letter < 'A' || letter > 'Z' || guessed_.find(letter) != std::string::npos) {
        console_.beep();
        continue;
      }
      // Added before the guess is checked, so right_guess can name the letter as the last one in
      // the string.
      guessed_ += letter;
      return letter;
    }
  }

  // Writes the guess into every place that holds it; true when there was one.
  bool check_guess(char guess) {
    bool matched = false;
    for (int place = 1; place <= length_; ++place) {
      if (word_[static_cast<std::size_t>(place - 1)] != guess) continue;
      // The same cells as the blanks: for five letters the first place is column 17, where
      // word_column puts the row, and the fifth is column 25.
      console_.put_text_at(word_row, 20 - length_ + 2 * place, std::string{guess, ' '});
      ++found_;
      matched = true;
    }
    return matched;
  }

  void right_guess() {
    play_tune_if_sound(session_, right_tune);
    // The draw runs from 1 to 4, the array from 0 to 3.
    const std::string_view message =
        right_messages[static_cast<std::size_t>(random_whole(session_, 4) - 1)];
    write_message(10, message);
    console_.set_reading(
        join_spoken({std::string(1, guessed_.back()) + " is in the word", std::string(message)}));
    console_.wait_seconds(3);
  }

  void wrong_guess(char guess) {
    console_.put_text_at(wrong_letter_row(wrong_), wrong_letter_column, std::string(1, guess));
    const std::string_view message =
        wrong_messages[static_cast<std::size_t>(random_whole(session_, 4) - 1)];
    // Centred on the 40 columns: the nine characters of "Look out!" start at column 15.
    write_message((40 - static_cast<int>(message.size())) / 2, message);
    move_figure();
    console_.set_reading(
        join_spoken({std::string(1, guess) + " is not in the word", std::string(message)}));
    console_.wait_seconds(2);
  }

  // One step left: the figure XOR-put over itself leaves its place blank, the fill paints the
  // scene it left behind, and the figure is put down at its new place.
  void move_figure() {
    // The wrong guess is already counted, so the figure still stands one step behind. The first
    // goes from x 194 to 166 with the fill starting at 244; the fifth goes from 82 to 60, a
    // shorter step than the others.
    const int from_x = figure_x(wrong_ - 1);
    console_.put_block(from_x, figure_top, figure_, PutMode::xor_bits);
    console_.flood_fill(from_x + fill_offset_x, fill_y, fill_colour, fill_colour);
    console_.put_block(figure_x(wrong_), figure_top, figure_, PutMode::overwrite);
  }

  void word_won() {
    play_tune_if_sound(session_, won_tune);
    write_message(2, "Well done! You have saved Tobrik!");
  }

  void word_lost() {
    move_figure();
    for (int i = 0; i < 3; ++i) {
      // With the sound off a pause takes the place of each tone, scaled by the speed setting, so
      // at speed 0 there is none.
      if (session_.games.sound)
        console_.sound_tone(45, 2);
      else
        pause_speed(session_, 200);
    }
    write_message(3, "You have failed. Tobrik dies!");
    console_.wait_seconds(1);
    flash_picture();
    write_message(13, "The correct answer was...");
    spell_answer();
  }

  // Seven flashes between the palettes, each ended by a click, whatever the sound flag. The
  // picture stays in palette 0 while the click sounds, so that each flash shows.
  void flash_picture() {
    for (int flash = 0; flash < 7; ++flash) {
      console_.set_graphics_colour(0, 1);
      pause_speed(session_, 400);
      console_.sound_tone(40, 3);
      console_.set_graphics_colour(0, 0);
      wait_for_speaker();
    }
  }

  void wait_for_speaker() {
    const TimeUs remaining_us = console_.speaker().busy_until() - console_.now_us();
    // Rounded up to whole delay steps, so that even one microsecond left over is waited out and
    // the palette does not change under the click.
    if (remaining_us > 0)
      console_.delay_steps((remaining_us + Console::delay_step_us - 1) / Console::delay_step_us);
  }

  void spell_answer() {
    const int column = word_column(length_);
    std::string spelled;
    console_.locate(word_row, column);
    for (const char letter : word_) {
      const std::string pair{letter, ' '};
      // A letter and its blank cover exactly one "_ " of the row, so the letters land in the
      // places of the guesses.
      console_.put_text(pair);
      spelled += pair;
      console_.sound_tone(65, 0.5);
      pause_speed(session_, 120);
    }
    // Wiped and written again in one go, after the slow spelling.
    console_.put_text_at(word_row, column, std::string(spelled.size(), ' '));
    console_.put_text_at(word_row, column, spelled);
  }

  // The letters guessed that the word does not hold, in the order guessed: "X, Q", or "none".
  std::string spoken_wrong_letters() const {
    std::string wrong;
    for (const char letter : guessed_) {
      // Worked out afresh from the guesses, so no separate list of wrong letters has to be kept in
      // step.
      if (word_.find(letter) != std::string::npos) continue;
      if (!wrong.empty()) wrong += ", ";
      wrong += letter;
    }
    return wrong.empty() ? "none" : wrong;
  }

  Session& session_;
  Console& console_;
  // A reference, not a copy: the caller's string must outlive the round, as it does within
  // play_word.
  const std::string& word_;
  const int length_;
  GraphicsBlock figure_;
  // Places filled, not letters guessed: in BOOK the guess O adds 2, and the word is won at 4.
  int found_ = 0;
  int wrong_ = 0;
  std::string guessed_;
};

}  // namespace

WordEnd play_word(Session& session, const std::string& word) {
  return WordRound(session, word).play();
}

}  // namespace tw::hangman
