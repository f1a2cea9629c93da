// The missing-words game: a key passage of the book shown page by page over the notes template,
// its missing words blinking as placeholders until the student types a word's first letter.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "console/console.h"
#include "games/game_services.h"
#include "games/missing_words/missing_words_record.h"
#include "games/missing_words/passage_file.h"
#include "games/missing_words/passage_list.h"
#include "games/missing_words/passage_reading.h"
#include "games/missing_words/word_in_place.h"
#include "toolkit/frames.h"
#include "toolkit/keys.h"
#include "toolkit/notes_viewer.h"
#include "toolkit/number_text.h"
#include "toolkit/text_colours.h"

namespace tw::missing_words {

namespace {

constexpr std::array<std::string_view, 4> praise = {
    "          EXCELLENT",
    "         GOOD GUESS",
    "    WELL DONE! KEEP IT UP.",
    "    YOU'RE DOING JUST FINE.",
};

// The notes template, by the name this game gives it (file names match regardless of case).
constexpr const char* template_file = "SCREEN.PIC";
constexpr std::string_view placeholder = "_?__?__?_";
constexpr int page_number_colour = 12;  // light red on black
constexpr int sound_label_colour = 2;   // green on black
constexpr double silent_hz = 32767;
constexpr double click_hz = 200;

std::string blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// One run of the game, from its menu until the player leaves it. The poll counter lives as long
// as the run: it is not reset when a key comes, so a blink period may be cut short by the one
// before it.
class MissingWordsGame {
 public:
  explicit MissingWordsGame(Session& session) : session_(session), console_(session.console) {}

  void run() {
    console_.play_tune("MF");
    const GameMenu menu = game_menu(missing_words_record);
    for (;;) {
      console_.set_pages(0, 0);
      start_round(session_, missing_words_record);
      console_.set_mode(ScreenMode::text80);
      console_.set_colour(session_.config.text_foreground_colour(), 0);
      console_.clear_screen();
      const GameMenuChoice choice = run_game_menu(session_, menu);
      if (choice.action == GameMenuAction::leave) return;
      if (choice.action == GameMenuAction::play)
        play_passage(passage_choices.at(static_cast<std::size_t>(choice.item - 1)));
    }
  }

 private:
  void play_passage(const PassageChoice& passage) {
    console_.set_pages(1, 0);
    console_.clear_screen();
    set_text_colours(session_);
    draw_box(session_, 8, 20, 15, 59);
    console_.put_text_at(10, 27, "Loading Data...");
    console_.put_text_at(13, 30, "Please Wait...");

    asked_ = 0;
    right_ = 0;
    second_try_ = false;
    label_ = passage.label;
    title_column_ = (80 - static_cast<int>(label_.size())) / 2;
    page_count_ = read_passage_file(session_, passage.file, gaps_);
    const record::ItemIndex items = read_item_index(session_, "missing_words");

    int gap_number = 0;
    for (int page = 1; page <= page_count_; ++page) {
      draw_page(page);
      const int gap_count = gaps_.counts[static_cast<std::size_t>(page - 1)];
      for (int gap = 1; gap <= gap_count; ++gap) {
        gap_item_ = items.at(record::item_place(passage.file, ++gap_number));
        // The whole page before its first gap; each gap's sentence after the last answer.
        console_.set_reading(join_spoken(
            {result_,
             gap == 1 ? "Page " + std::to_string(page) + " of " + std::to_string(page_count_) +
                            ". " + spoken_passage(console_, gaps_, page)
                      : "",
             "Gap " + std::to_string(gap) + " of " + std::to_string(gap_count),
             spoken_gap_sentence(console_, gaps_, page, gap),
             "Give the first letter of the missing word"}));
        result_.clear();
        if (!ask_gap(gaps_.at(page, gap))) return show_score();
      }
      console_.put_text_at(25, 23, "      ANY KEY TO CONTINUE        ");
      console_.set_reading(join_spoken({result_, "Any key to continue"}));
      result_.clear();
      wait_for_any_key();
    }
    show_score();
  }

  void draw_page(int page) {
    shown_page_ = page;
    console_.set_pages(0, 1);  // the loading box shows while the page is drawn
    console_.clear_screen();
    console_.load_picture(template_file, 0);

    set_reversed_text_colours(session_);
    console_.put_text_at(5, title_column_, " " + label_ + " ");
    console_.set_colour(page_number_colour, 0);
    console_.put_text_at(2, 70, number_text(page));
    console_.put_text_at(2, 76, number_text(page_count_));
    console_.set_colour(sound_label_colour, 0);
    console_.put_text_at(3, 65, "Sound ");
    console_.set_colour(page_number_colour, 0);
    console_.put_text_at(3, 73, sound_word(session_));

    console_.locate(passage_layout::first_row, passage_layout::column);
    const auto index = static_cast<std::size_t>(page - 1);
    for (int item = 1; item <= session_.pages.counts[index]; ++item)
      show_notes_item(session_, session_.pages.items[index][static_cast<std::size_t>(item)],
                      passage_layout::column, passage_layout::width);

    // The template's key prompts do not apply here.
    console_.set_background(0);
    console_.put_text_at(24, 2, blanks(77));
    console_.set_pages(0, 0);
  }

  // Asks one gap until it is answered; false when the student pressed Esc. The word is shown in
  // the case its place in the sentence needs.
  bool ask_gap(const GapRecord& record) {
    GapRecord gap = record;
    gap.word = word_in_place(
        text_before(session_.pages, shown_page_ - 1, record.row, record.column), record.word);
    console_.flush_keys();
    set_reversed_text_colours(session_);
    console_.put_text_at(25, 23, "GIVE FIRST LETTER OF MISSING WORD");
    console_.set_focus(gap.row, gap.column);  // the gap being asked
    for (;;) {
      std::string key = blink_until_key(gap);
      if (key.size() == 1 && key[0] == key_ctrl_s) {
        console_.set_colour(page_number_colour, 0);
        toggle_sound(session_, 3, 73);
        continue;
      }
      for (char& ch : key) ch = upper_case(ch);
      if (key.size() == 1 && key[0] == key_esc) return false;
      ++asked_;
      // An extended key, two characters long, is never the letter.
      if (key.size() == 1 && !gap.word.empty() && upper_case(gap.word[0]) == key[0]) {
        report(second_try_ ? record::Grade::hard : record::Grade::good);
        right_answer(gap);
        return true;
      }
      if (second_try_) {
        report(record::Grade::again);  // the word is given
        wrong_second_try(gap);
        return true;
      }
      wrong_first_try();
      set_reversed_text_colours(session_);
      console_.put_text_at(23, 22, blanks(38));
      console_.put_text_at(23, 35, "TRY AGAIN");
      console_.set_reading(join_spoken({key + " is not right", "Try again"}));
    }
  }

  // Blinks the placeholder until a key comes: blank for 70 x speed steps, shown for 30 x speed
  // polls of the keyboard. A poll that finds no key takes one delay step, so the polls that find
  // nothing are waited out as one wait that a key ends early, counted by the steps it took: the
  // pace is the same and the game sleeps in between. A key that comes with the poll that ends a
  // period is dropped. At speed 0 nothing blinks: the placeholder is drawn once and the game
  // sleeps until a key.
  std::string blink_until_key(const GapRecord& gap) {
    const int speed = session_.config.speed_setting();
    const int polls_shown = 30 * speed;
    for (;;) {
      set_text_colours(session_);
      console_.put_text_at(gap.row, gap.column, blanks(passage_layout::slot_width));
      pause_speed(session_, 70);
      console_.put_text_at(gap.row, gap.column, placeholder);
      if (polls_shown <= 0) {
        ++poll_counter_;
        return console_.read_key();
      }
      for (;;) {
        wait_out_empty_polls(polls_shown - poll_counter_ - 1);
        std::string key = console_.poll_key();
        if (++poll_counter_ >= polls_shown) {
          poll_counter_ = 0;
          break;
        }
        if (!key.empty()) return key;
      }
    }
  }

  // Up to `polls` polls that find no key, as one wait of that many delay steps ended by a key.
  void wait_out_empty_polls(int polls) {
    if (polls <= 0) return;
    const TimeUs start_us = console_.now_us();
    console_.wait_seconds(static_cast<double>(polls) * Console::delay_step_us / 1e6);
    const auto steps = static_cast<int>((console_.now_us() - start_us) / Console::delay_step_us);
    poll_counter_ += steps < polls ? steps : polls;
  }

  // The record hears of each gap: right at once, after a try, or given.
  void report(record::Grade grade) {
    if (gap_item_)
      report_answer(session_,
                    {"missing_words", gap_item_->id, grade, gap_item_->chapter, std::nullopt});
  }

  void right_answer(const GapRecord& gap) {
    tone_if_sound(session_, 64, 3);
    tone_if_sound(session_, 64, 3);
    tone_if_sound(session_, 99, 3);
    tone_if_sound(session_, 128, 9);
    ++right_;
    second_try_ = false;
    set_reversed_text_colours(session_);
    console_.put_text_at(23, 21, blanks(36));
    const std::string_view praised =
        praise.at(static_cast<std::size_t>(random_whole(session_, 4) - 1));
    console_.put_text_at(23, 25, praised);
    set_text_colours(session_);
    console_.put_text_at(gap.row, gap.column, blanks(passage_layout::slot_width));
    set_reversed_text_colours(session_);
    console_.locate(gap.row, word_column(gap.column, gap.word));
    console_.put_line(gap.word);
    result_ = join_spoken({"Right: " + gap.word, std::string(trimmed_praise(praised))});
    pause_speed(session_, 300);
  }

  void wrong_first_try() {
    tone_if_sound(session_, 64, 20);
    set_reversed_text_colours(session_);
    console_.put_text_at(23, 23, "     SORRY --- THAT'S NOT RIGHT    ");
    second_try_ = true;
    silence(3);
    --asked_;  // the second try of a gap is not another question
  }

  // The word is spelled out twice, a click for each letter whatever the sound flag.
  void wrong_second_try(const GapRecord& gap) {
    second_try_ = false;
    tone_if_sound(session_, 200, 2);
    tone_if_sound(session_, 75, 6);
    set_reversed_text_colours(session_);
    console_.put_text_at(23, 23, "     OOPS! STILL NOT CORRECT!    ");
    result_ = join_spoken({"Oops! Still not correct! The word was " + gap.word});
    for (int time = 1; time <= 2; ++time) {
      silence(2);
      console_.put_text_at(gap.row, gap.column, blanks(passage_layout::slot_width));
      console_.locate(gap.row, word_column(gap.column, gap.word));
      for (const char letter : gap.word) {
        console_.sound_tone(click_hz, 0.25);
        console_.put_text(std::string(1, letter));
        silence(1);
      }
    }
    silence(3);
  }

  // Silence for k x speed ticks; at speed 0 that stops the tone sounding, as on the PC.
  void silence(int k) {
    const int ticks = k * session_.config.speed_setting();
    console_.sound_tone(silent_hz, ticks > 0 ? ticks : 0);
  }

  static std::string_view trimmed_praise(std::string_view text) {
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
  }

  void show_score() {
    console_.set_pages(0, 0);
    console_.set_colour(session_.config.text_foreground_colour(), 0);
    console_.clear_screen();
    const int percentage = asked_ == 0 ? 0 : right_ * 100 / asked_;

    const int background = session_.config.text_background_colour();
    console_.set_colour(background, background);
    draw_box(session_, 5, 15, 15, 66);
    set_text_colours(session_);
    console_.put_text_at(7, 28, "Total Questions: " + number_text(asked_));
    console_.put_text_at(9, 28, "Questions Correct: " + number_text(right_));
    console_.put_text_at(11, 28, "Percentage Correct: " + number_text(percentage) + "%");

    set_reversed_text_colours(session_);
    console_.put_text_at(15, 31, " ANY KEY FOR MENU ");
    const std::string& title = session_.config.title;
    // Halves go to the even column.
    const int title_column =
        static_cast<int>(std::nearbyint((80.0 - static_cast<double>(title.size())) / 2.0));
    console_.put_text_at(1, title_column, " " + title + " ");
    console_.put_text_at(5, 30, " MISSING WORDS SCORE ");
    wait_for_any_key();
  }

  // Any key, sleeping until it comes.
  void wait_for_any_key() { console_.read_key(); }

  Session& session_;
  Console& console_;
  PassageGaps gaps_;
  const record::IndexedItem* gap_item_ = nullptr;  // the gap asked, as the record knows it
  std::string label_;
  int title_column_ = 1;
  int page_count_ = 0;
  int shown_page_ = 0;
  int asked_ = 0;
  int right_ = 0;
  bool second_try_ = false;
  int poll_counter_ = 0;
  std::string result_;  // the last answer's result, said with what the game asks next
};

}  // namespace

}  // namespace tw::missing_words

namespace tw {

void missing_words_game(Session& session) { missing_words::MissingWordsGame(session).run(); }

}  // namespace tw
