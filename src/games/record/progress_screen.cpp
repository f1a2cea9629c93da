/*
 * Shows the student's progress and runs review rounds from it. show_progress is a loop: each pass
 * summarizes the record, lets review_items pick a round, draws the counts and waits for a key, so
 * whatever a round recorded shows on the next pass. run_review turns the round into questions with
 * question_of, using contents read from the games' own files, and ask_review puts them one at a
 * time and hands each answer to the record. The text for set_reading is gathered beside what is
 * drawn.
 */
#include "games/record/progress_screen.h"

#include <algorithm>
#include <map>

#include "console/console.h"
#include "console/spoken_text.h"
#include "games/board/board_data.h"
#include "games/game_services.h"
#include "games/hangman/hangman_word_list.h"
#include "games/quotation_quiz/clue_file.h"
#include "games/quotation_quiz/quotation_records.h"
#include "games/record/calendar_days.h"
#include "games/record/progress_summary.h"
#include "games/record/student_record.h"
#include "toolkit/frames.h"
#include "toolkit/keys.h"
#include "toolkit/text_colours.h"
#include "toolkit/wait_key.h"
#include "toolkit/wrap_text.h"

namespace tw::record {

namespace {

constexpr int status_row = 25;
constexpr int text_column = 4;
constexpr int text_width = 72;
// The games a review round asks: quotations, passages, statements and words.
constexpr const char* review_games[] = {"quotation_quiz", "missing_words", "board", "hangman"};

bool is_review_game(const std::string& game) {
  return std::any_of(std::begin(review_games), std::end(review_games),
                     [&](const char* name) { return game == name; });
}

// Pads on the left, so 42 in a cell of 6 is four spaces and the digits. A number wider than its
// cell is left whole; the test keeps the unsigned subtraction from wrapping round.
std::string number_cell(int number, std::size_t width) {
  std::string text = std::to_string(number);
  return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
}

// The three dots count in the width: a text of 60 cut to 54 keeps its first 51 characters. The
// width must be at least 3, or the subtraction wraps round.
std::string fitted(std::string text, std::size_t width) {
  if (text.size() > width) text = text.substr(0, width - 3) + "...";
  return text;
}

// A screen of the program's look: the text colours, a frame, the title reversed on its top edge
// and the keys on the status line.
void draw_screen(Session& session, const std::string& title, const std::string& keys) {
  Console& console = session.console;
  console.set_mode(ScreenMode::text80);
  console.set_pages(0, 0);
  set_text_colours(session);
  console.clear_screen();
  draw_box(session, 1, 1, 24, 80);
  set_reversed_text_colours(session);
  console.put_text_at(1, (80 - static_cast<int>(title.size()) - 2) / 2, " " + title + " ");
  set_colours(console, status_line_colours);
  std::string line = "  " + keys;
  line.resize(80, ' ');
  console.put_text_at(status_row, 1, line);
  set_text_colours(session);
}

std::vector<std::string> earned_clues(Session& session) {
  std::vector<std::string> clues;
  try {
    const quotation_quiz::ClueFile file = quotation_quiz::read_clue_file(session.console.files());
    for (int k = 0; k < file.revealed && k < quotation_quiz::clue_count; ++k)
      clues.push_back(quotation_quiz::unscramble_clue(file.clues[static_cast<std::size_t>(k)]));
  } catch (const std::exception&) {
  }
  return clues;
}

// ---- the review round

// What a question of the round asks, and how it is answered.
struct ReviewQuestion {
  std::string game_label;
  std::vector<std::string> shown;    // the lines of the question
  std::vector<std::string> choices;  // A-D; empty for a letter or true-or-false answer
  char answer_key = 0;               // the key that is right
  std::string answer_text;           // the right answer, as it is shown when marked
  std::string keys;                  // the status line
  std::string spoken;
};

// The items' contents, read once a round from the games' own files.
struct ReviewSources {
  std::vector<quotation_quiz::QuotationRecord> quotations;
  std::map<int, board::Statement> statements;  // by their place in the file
  std::vector<hangman::WordEntry> words;
};

// Each file has its own try, so one that cannot be read costs only that game's questions:
// question_of then returns nothing for them.
ReviewSources read_sources(Session& session) {
  ReviewSources sources;
  try {
    sources.quotations = quotation_quiz::read_quotations(session);
  } catch (const std::exception&) {
  }
  try {
    const board::BoardData data = board::read_board_data(session);
    // Keyed by the statement's own number, since question_of looks it up by the number in an
    // item's place, not by its slot in the deck. Slot 0 is passed over.
    for (std::size_t slot = 1; slot < data.deck.size(); ++slot)
      sources.statements[data.deck[slot].number] = data.deck[slot];
  } catch (const std::exception&) {
  }
  try {
    sources.words = hangman::read_word_list(session);
  } catch (const std::exception&) {
  }
  return sources;
}

// The number after the last colon: "quotquiz.dta:12" gives 12. No colon, no digits or a number too
// large for an int gives 0, which the checks on quotation numbers refuse.
int place_number(const std::string& place) {
  const std::size_t colon = place.rfind(':');
  if (colon == std::string::npos) return 0;
  try {
    return std::stoi(place.substr(colon + 1));
  } catch (const std::exception&) {
    return 0;
  }
}

std::vector<std::string> wrapped(const std::string& text) {
  try {
    return wrap_text(text, text_width, 8);
  } catch (const std::exception&) {
    return {fitted(text, text_width)};
  }
}

// Builds the question from the item's game, or nothing when its content is not at hand, so that
// run_review can leave it out before counting. The item's place finds a quotation or a statement,
// its id a hangman word, and its own prompt is all a passage needs.
std::optional<ReviewQuestion> question_of(Session& session, const IndexedItem& item,
                                          const ReviewSources& sources) {
  ReviewQuestion q;
  q.game_label = game_label(item.game);
  // Expects four names with the right one first and swaps that one into a drawn position. A draw
  // of 3 exchanges names[0] and names[2] and makes C the right key; a draw of 1 leaves the order
  // alone.
  auto lettered = [&](std::vector<std::string> names, const std::string& right) {
    const int position = random_whole(session, 4);
    std::swap(names[0], names[static_cast<std::size_t>(position - 1)]);
    q.choices = names;
    q.answer_key = static_cast<char>('A' + position - 1);
    q.answer_text = right;
    q.keys = "PRESS A, B, C OR D" + std::string(40, ' ') + "ESC TO STOP";
  };
  if (item.game == "quotation_quiz") {
    const int number = place_number(item.place);
    // Places count from 1 and the vector from 0, so 12 reads element 11. An index that names more
    // quotations than the file has gives no question for the extra ones.
    if (number < 1 || number > static_cast<int>(sources.quotations.size())) return std::nullopt;
    const auto& r = sources.quotations[static_cast<std::size_t>(number - 1)];
    q.shown = wrapped("\"" + r.quotation + "\"");
    q.shown.insert(q.shown.begin(), "Who said these words?");
    lettered({r.speaker, r.other_names[0], r.other_names[1], r.other_names[2]}, r.speaker);
  } else if (item.game == "missing_words") {
    const std::size_t open = item.prompt.find('['), close = item.prompt.find(']');
    // Refuses an empty pair of brackets as well, so that word[0] below exists. In "the [river]
    // ran" the brackets stand at 4 and 10, and the word is the 10 - 4 - 1 = 5 characters between.
    if (open == std::string::npos || close == std::string::npos || close <= open + 1)
      return std::nullopt;
    const std::string word = item.prompt.substr(open + 1, close - open - 1);
    q.shown = wrapped(item.prompt.substr(0, open) + "_?__?__?_" + item.prompt.substr(close + 1));
    q.shown.insert(q.shown.begin(), "Give the first letter of the missing word.");
    q.answer_key = upper_case(word[0]);
    q.answer_text = word;
    q.keys = "GIVE FIRST LETTER OF MISSING WORD" + std::string(25, ' ') + "ESC TO STOP";
  } else if (item.game == "board") {
    const auto found = sources.statements.find(place_number(item.place));
    if (found == sources.statements.end() || found->second.answer.empty()) return std::nullopt;
    q.shown = wrapped(found->second.text);
    q.shown.insert(q.shown.begin(), "True or False?");
    q.answer_key = found->second.answer[0];
    q.answer_text = q.answer_key == 'T' ? "True" : "False";
    q.keys = "PRESS T OR F" + std::string(46, ' ') + "ESC TO STOP";
  } else if (item.game == "hangman") {
    // Matched by the slug of the word and not by the item's place, so the word is found wherever
    // it stands in the list.
    const auto found =
        std::find_if(sources.words.begin(), sources.words.end(),
                     [&](const hangman::WordEntry& w) { return item_slug(w.word) == item.id; });
    if (found == sources.words.end() || sources.words.size() < 4) return std::nullopt;
    std::string definition = found->definition;
    if (!definition.empty() && definition[0] == '*') definition.erase(0, 1);
    q.shown = wrapped(definition);
    q.shown.insert(q.shown.begin(), "Which word is this?");
    std::vector<std::string> names{found->word};
    // A drawn word already among the names is drawn again, so the right word cannot stand under
    // two letters.
    while (names.size() < 4) {
      const auto& other = sources.words[static_cast<std::size_t>(
          random_whole(session, static_cast<int>(sources.words.size())) - 1)];
      if (std::find(names.begin(), names.end(), other.word) == names.end())
        names.push_back(other.word);
    }
    lettered(names, found->word);
  } else {
    return std::nullopt;
  }
  std::vector<std::string> spoken = q.shown;
  for (std::size_t k = 0; k < q.choices.size(); ++k)
    spoken.push_back(std::string(1, static_cast<char>('A' + k)) + ". " + q.choices[k]);
  q.spoken = join_spoken(spoken);
  return q;
}

std::string where_in_book(const IndexedItem& item) {
  if (item.chapter == 0) return "";
  std::string text = "Chapter " + std::to_string(item.chapter);
  if (item.page > 0) text += ", page " + std::to_string(item.page);
  return text + ".";
}

// Tells run_review two things at once: whether the question counts as asked and whether to go on.
// answered_then_stopped counts and ends the round; stopped ends it uncounted and unrecorded.
enum class Asked { answered, answered_then_stopped, stopped };

// Asks one question; Esc stops the round, before the answer or after its mark.
Asked ask_review(Session& session, StudentRecord& student, const IndexedItem& item,
                 const ReviewQuestion& q, int number, int count, int& right) {
  Console& console = session.console;
  draw_screen(session, "REVIEW WHAT IS DUE", q.keys);
  console.put_text_at(
      3, text_column,
      "Question " + std::to_string(number) + " of " + std::to_string(count) + ": " + q.game_label);
  // Question lines run down from row 5 and the choices stand at rows 15, 17, 19 and 21, so up to
  // ten question lines fit above them. The mark and the place in the book take rows 22 and 23.
  int row = 5;
  for (const std::string& line : q.shown) console.put_text_at(row++, text_column, line);
  for (std::size_t k = 0; k < q.choices.size(); ++k)
    console.put_text_at(15 + 2 * static_cast<int>(k), 30,
                        std::string(1, static_cast<char>('A' + k)) + ". " + q.choices[k]);
  console.set_reading(q.spoken);
  char key = 0;
  for (;;) {
    key = upper_case(wait_key(session));
    if (key == key_esc) return Asked::stopped;
    // An extended key's code may equal a letter's, so it is passed over, without a beep, before
    // the letter tests.
    if (session.key.extended) continue;
    const bool letter = key >= 'A' && key <= 'Z';
    if ((q.choices.empty() && q.answer_key != 'T' && q.answer_key != 'F' && letter) ||
        (!q.choices.empty() && key >= 'A' && key <= 'D') ||
        (q.choices.empty() && (q.answer_key == 'T' || q.answer_key == 'F') &&
         (key == 'T' || key == 'F')))
      break;
    console.beep();
  }
  const bool is_right = key == q.answer_key;
  if (is_right) ++right;
  // A round gives one try and no hint, so the grade is good or again. AnswerRecord::record takes
  // the answer into its items before it writes the file: after a failed write the item is still
  // rescheduled for this run, and the round goes on.
  try {
    student.record.record(
        console.files(),
        {item.game, item.id, is_right ? Grade::good : Grade::again, item.chapter, std::nullopt},
        console.calendar_day());
  } catch (const std::exception& error) {
    // The flag is kept with the student and not in the round, so a disk that stays full is
    // reported once and not after each question.
    if (!student.write_failure_told) {
      student.write_failure_told = true;
      console.host().notify(std::string("Your answers are not being recorded: ") + error.what());
    }
  }
  set_reversed_text_colours(session);
  const std::string mark = is_right ? " RIGHT: " + q.answer_text + " "
                                    : " NOT RIGHT: the answer is " + q.answer_text + " ";
  // 74 characters from column 4 end at column 77, inside the frame. The cut is for the screen
  // alone: set_reading gets the whole mark.
  console.put_text_at(22, text_column, fitted(mark, 74));
  set_text_colours(session);
  const std::string where = where_in_book(item);
  if (!where.empty()) console.put_text_at(23, text_column, where);
  set_colours(console, status_line_colours);
  // Only the status line is written anew, so the question and its choices stay in view beside the
  // mark.
  std::string line = "  ANY KEY FOR THE NEXT" + std::string(37, ' ') + "ESC TO STOP";
  line.resize(80, ' ');
  console.put_text_at(status_row, 1, line);
  console.set_reading(join_spoken({mark, where}));
  return wait_key(session) == key_esc ? Asked::answered_then_stopped : Asked::answered;
}

void run_review(Session& session, StudentRecord& student, const std::vector<IndexedItem>& items) {
  const ReviewSources sources = read_sources(session);
  // The questions are built before the first is asked, so the count is of those that can be: if
  // two of ten items have no content, the first is headed "Question 1 of 8".
  std::vector<std::pair<IndexedItem, ReviewQuestion>> questions;
  for (const IndexedItem& item : items)
    if (auto q = question_of(session, item, sources)) questions.emplace_back(item, std::move(*q));
  int right = 0, asked = 0;
  const int count = static_cast<int>(questions.size());
  for (const auto& [item, q] : questions) {
    const Asked outcome = ask_review(session, student, item, q, asked + 1, count, right);
    // Esc after the mark still counts the question, as it was answered; Esc before an answer does
    // not.
    if (outcome != Asked::stopped) ++asked;
    if (outcome != Asked::answered) break;
  }
  draw_screen(session, "REVIEW WHAT IS DUE", "ANY KEY TO RETURN");
  const std::string said =
      "You answered " + std::to_string(asked) + " and got " + std::to_string(right) + " right.";
  session.console.put_text_at(11, 20, said);
  session.console.put_text_at(13, 20, "Each one is rescheduled in your record.");
  session.console.set_reading(said);
  wait_key(session);
}

// ---- the pages

void show_clue(Session& session, const std::vector<std::string>& clues, std::size_t k) {
  draw_screen(session, "CLUE " + std::to_string(k + 1), "ANY KEY TO RETURN");
  int row = 8;
  for (const std::string& line : wrapped(clues[k])) session.console.put_text_at(row++, 10, line);
  session.console.set_reading(clues[k]);
  wait_key(session);
}

// The second page; returns when the student goes back.
void show_more(Session& session, const ProgressSummary& summary,
               const std::vector<std::string>& clues, const ReviewSources& sources,
               const std::vector<IndexedItem>& known) {
  for (;;) {
    draw_screen(session, "YOUR PROGRESS",
                clues.empty() ? "ANY KEY TO GO BACK"
                              : "1-" + std::to_string(clues.size()) +
                                    " READS A CLUE AGAIN       ANY OTHER KEY TO GO BACK");
    Console& console = session.console;
    std::vector<std::string> spoken;
    auto line = [&](int row, int column, const std::string& text) {
      console.put_text_at(row, column, fitted(text, static_cast<std::size_t>(78 - column)));
      spoken.push_back(text);
    };
    line(3, text_column, "The quotations most often missed:");
    int row = 4;
    if (summary.most_missed.empty()) line(row++, text_column + 2, "none yet");
    for (const MissedQuotation& missed : summary.most_missed) {
      // An entry names its quotation by id. The index gives the id its place, and the place gives
      // the words; when either is missing, the id itself is shown.
      std::string text = missed.id;
      for (const IndexedItem& item : known)
        if (item.game == "quotation_quiz" && item.id == missed.id) {
          const int number = place_number(item.place);
          if (number >= 1 && number <= static_cast<int>(sources.quotations.size()))
            text = sources.quotations[static_cast<std::size_t>(number - 1)].quotation;
        }
      // The words are cut to 54 so that the counts after them are not: "  missed 12 of 30" is 17
      // more, making 71 of the 72 columns the line may take here.
      line(row++, text_column + 2,
           fitted(text, 54) + "  missed " + std::to_string(missed.missed) + " of " +
               std::to_string(missed.answers));
    }
    line(10, text_column, "PLOT SWAP's best (fewest swaps), ever:");
    const char* const levels[] = {"Beginners", "Intermediate", "Advanced"};
    for (std::size_t level = 0; level < 3; ++level)
      line(11 + static_cast<int>(level), text_column + 2,
           std::string(levels[level]) + ": " +
               (summary.plot_swap_best_swaps[level]
                    ? std::to_string(*summary.plot_swap_best_swaps[level]) + " swaps"
                    : std::string("not yet won")));
    line(15, text_column, "Clues earned so far: " + std::to_string(clues.size()));
    for (std::size_t k = 0; k < clues.size(); ++k)
      line(16 + static_cast<int>(k), text_column + 2,
           std::to_string(k + 1) + ". " + fitted(clues[k], 66));
    console.set_reading(join_spoken(spoken));
    const char key = wait_key(session);
    // With three clues only 1 to 3 go on to a clue; with none the upper bound is '1' itself, so no
    // key does and the page is left.
    if (session.key.extended || key < '1' || key >= '1' + static_cast<int>(clues.size())) return;
    show_clue(session, clues, static_cast<std::size_t>(key - '1'));
  }
}

}  // namespace

// Picks the items of one round and puts them in asking order. Items due today or earlier make the
// round; only when there are none is it drawn from the answered ones, weakest recall first.
// any_due tells the caller which it was, and an empty result means that no known item of the
// review games has been answered.
std::vector<IndexedItem> review_items(const AnswerRecord& record,
                                      const std::vector<IndexedItem>& known, std::int64_t today,
                                      bool& any_due) {
  struct Candidate {
    const IndexedItem* item;
    double order;  // due day, or retrievability for the least secure
  };
  std::vector<Candidate> due, answered;
  for (const IndexedItem& item : known) {
    if (!is_review_game(item.game)) continue;
    const auto found = record.items().find(ItemKey{item.game, item.id});
    // An item never answered has no entry in the record and no memory state to rank it by, so it
    // stays out of both lists.
    if (found == record.items().end()) continue;
    if (found->second.due_day <= today)
      due.push_back({&item, static_cast<double>(found->second.due_day)});
    answered.push_back({&item, record.retrievability(found->second, today)});
  }
  any_due = !due.empty();
  std::vector<Candidate>& chosen = any_due ? due : answered;
  // The lowest value is the longest overdue or the least likely to be recalled. Equal values keep
  // the order of known, as the sort is stable.
  std::stable_sort(chosen.begin(), chosen.end(),
                   [](const Candidate& a, const Candidate& b) { return a.order < b.order; });
  // Cut before the mixing, so that mixing changes the order of the round and not what is in it.
  if (chosen.size() > static_cast<std::size_t>(review_round_items))
    chosen.resize(static_cast<std::size_t>(review_round_items));
  // Mixed: each next item the first, in order, of another game and chapter than the one before.
  std::vector<IndexedItem> round;
  std::vector<bool> taken(chosen.size(), false);
  for (std::size_t n = 0; n < chosen.size(); ++n) {
    std::size_t pick = chosen.size();
    // Strictness 2 asks for another game and chapter, 1 for another game, and 0 takes the first
    // one left, so a pick is always found. Two quotations of chapter 1, a passage of chapter 1 and
    // a statement of chapter 2, in that order, come out as quotation, statement, quotation,
    // passage; the passage, sharing its chapter with the one before, is found at strictness 1.
    for (int strictness = 2; strictness >= 0 && pick == chosen.size(); --strictness)
      for (std::size_t k = 0; k < chosen.size(); ++k) {
        if (taken[k]) continue;
        const IndexedItem& item = *chosen[k].item;
        const bool other_game = round.empty() || item.game != round.back().game;
        const bool other_chapter = round.empty() || item.chapter != round.back().chapter;
        if ((strictness == 2 && other_game && other_chapter) || (strictness == 1 && other_game) ||
            strictness == 0) {
          pick = k;
          break;
        }
      }
    taken[pick] = true;
    round.push_back(*chosen[pick].item);
  }
  return round;
}

void show_progress(Session& session, StudentRecord& student) {
  Console& console = session.console;
  const std::vector<IndexedItem> known = known_items(session);
  // The day, the counts and the round are worked out anew on each pass, so a finished round or a
  // passed midnight shows at the next drawing. The index of known items is read just once, before
  // the loop.
  for (;;) {
    const std::int64_t today = console.calendar_day();
    const ProgressSummary summary = summarize(student.record, known, today);
    bool any_due = false;
    const std::vector<IndexedItem> round = review_items(student.record, known, today, any_due);
    std::string keys;
    if (any_due)
      keys = "R: REVIEW WHAT IS DUE   M: MORE   ESC: RETURN";
    else if (!round.empty())
      keys = "L: REVIEW THE LEAST SECURE   M: MORE   ESC: RETURN";
    else
      keys = "M: MORE   ESC: RETURN";
    draw_screen(session, "YOUR PROGRESS", keys);
    std::vector<std::string> spoken{"Your progress"};
    auto line = [&](int row, const std::string& text) {
      console.put_text_at(row, text_column, text);
      spoken.push_back(text);
    };
    const std::string head = std::string(22, ' ') + "SECURE  LEARNING  DUE TODAY  NOT YET MET";
    auto counts_line = [&](const std::string& label, const StateCounts& c) {
      // The label fills 22 columns and the cells 6, 10, 11 and 13: the width of SECURE, then of
      // each later heading with the two spaces before it. The digits so end under the last letter
      // of their heading.
      return (label + std::string(22, ' ')).substr(0, 22) + number_cell(c.secure, 6) +
             number_cell(c.learning, 10) + number_cell(c.due, 11) + number_cell(c.not_met, 13);
    };
    set_reversed_text_colours(session);
    console.put_text_at(3, text_column, head);
    set_text_colours(session);
    int row = 4;
    for (const auto& [label, counts] : summary.games) line(row++, counts_line(label, counts));
    ++row;
    for (int chapter = 1; chapter <= 6; ++chapter)
      line(row++, counts_line("CHAPTER " + std::to_string(chapter),
                              summary.chapters[static_cast<std::size_t>(chapter)]));
    line(row++, counts_line("NO CHAPTER", summary.chapters[0]));
    row += 1;
    int due_today = 0;
    for (const auto& [label, counts] : summary.games) due_today += counts.due;
    if (any_due)
      line(row, std::to_string(due_today) + (due_today == 1 ? " item is" : " items are") +
                    " due today: R reviews up to " + std::to_string(review_round_items) +
                    " of them.");
    else if (summary.next_due_day)
      line(row, "Nothing is due today. The next item is due on " +
                    calendar_date_text(*summary.next_due_day) + ".");
    else
      line(row, "Nothing is due today: the games record your answers as you play.");
    if (!any_due && !round.empty())
      line(row + 1, "L runs a round of the " + std::to_string(round.size()) +
                        " items you are least sure of.");
    console.set_reading(join_spoken(spoken));
    const char key = upper_case(wait_key(session));
    if (key == key_esc) return;
    if (session.key.extended) {
      // Page Down does what M does; other extended keys only draw the page again.
      if (key == scan_page_down)
        show_more(session, summary, earned_clues(session), read_sources(session), known);
      continue;
    }
    if (key == 'M')
      show_more(session, summary, earned_clues(session), read_sources(session), known);
    // Tests the same conditions as the status line above, so R and L act only when they are
    // offered there.
    if ((key == 'R' && any_due) || (key == 'L' && !any_due && !round.empty()))
      run_review(session, student, round);
  }
}

}  // namespace tw::record
