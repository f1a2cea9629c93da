/*
 * Turns the games' data files into one list of class questions and deals rounds from it. The bank
 * is filled by four add_ functions run in a fixed order, each on a fresh DataReader and each
 * appending finished questions to the same vector. Outside the true-or-false kind the right choice
 * goes in first with right_choice 0, and it stays there until draw_round shuffles its own copy.
 * Chapter 0 means no known place, and of_kind lets such a question through whatever chapters are
 * asked for.
 */
#include "classroom/question_bank.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

#include "console/console.h"
#include "console/cp437.h"
#include "console/errors.h"
#include "console/files.h"
#include "games/board/board_data.h"
#include "games/game_services.h"
#include "games/hangman/hangman_word_list.h"
#include "games/missing_words/passage_file.h"
#include "games/quotation_quiz/quotation_records.h"
#include "games/record/item_index.h"
#include "host/headless_host.h"
#include "toolkit/session.h"

namespace tw::classroom {

namespace {

// The order must follow QuestionKind: kind_name uses the enum value as an index here, and
// kind_named casts the index it finds back to the enum.
constexpr std::string_view kind_names[] = {"who-said-it", "true-or-false", "missing-word",
                                           "word-from-meaning"};

// The passage files of the missing-words game, as its menu lists them.
constexpr std::string_view passage_files[] = {"PAGE1.MWD", "DREAM.MWD", "DEATH.MWD", "END.MWD"};

// The slot the passage text leaves for a missing word: a run of no-break blanks.
constexpr char slot_character = '\xFF';

// Strips blanks only, not tabs or line ends. Text of nothing but blanks gives an empty string.
std::string trimmed(std::string text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// A game's reader on a session whose home is the delivered tree, which it only reads.
struct DataReader {
  // The order of these members matters: they are built from the top down, the console takes the
  // host and the session takes the console.
  HeadlessHost host;
  Console console;
  Session session;
  explicit DataReader(const std::filesystem::path& delivered_dir)
      : console(host, FileSystem(delivered_dir)), session(console) {
    session.config.data_directory.path = "DATA\\";
  }
};

void add_quotations(Session& session, std::vector<ClassQuestion>& out) {
  for (const auto& record : quotation_quiz::read_quotations(session)) {
    if (record.quotation.empty()) continue;
    ClassQuestion question{QuestionKind::who_said_it,
                           cp437_to_utf8(record.quotation),
                           {},
                           0,
                           record.chapter,
                           record.page,
                           "quotation:" + record.quotation};
    // The speaker must go in before the other names, because right_choice is already set to 0.
    question.choices.push_back(cp437_to_utf8(record.speaker));
    for (const auto& name : record.other_names) question.choices.push_back(cp437_to_utf8(name));
    out.push_back(std::move(question));
  }
}

// Where an item of the games' delivered index stands in the book (chapter and page, 0 for none).
void place_in_book(const record::ItemIndex& index, const std::string& place,
                   ClassQuestion& question) {
  // A place the index does not hold leaves chapter and page at the 0 the caller gave them.
  if (const record::IndexedItem* item = index.at(place)) {
    question.chapter = static_cast<float>(item->chapter);
    question.page = static_cast<float>(item->page);
  }
}

void add_statements(Session& session, std::vector<ClassQuestion>& out) {
  const board::BoardData data = board::read_board_data(session);
  const record::ItemIndex in_book = read_item_index(session, "board");
  std::vector<const board::Statement*> statements;
  // Slot 0 is passed over. The pointers lead into data.deck, so data has to outlive the list and
  // stay unchanged.
  for (std::size_t slot = 1; slot < data.deck.size(); ++slot)
    statements.push_back(&data.deck[slot]);
  // The deck is dealt shuffled; the source text keeps each statement the same across games.
  std::sort(statements.begin(), statements.end(),
            [](const auto* a, const auto* b) { return a->text < b->text; });
  for (const board::Statement* statement : statements) {
    // A statement marked neither T nor F has no right choice to give, so it is left out.
    if (statement->answer != "T" && statement->answer != "F") continue;
    // The answer picks the index into the two fixed choices: "T" gives 0 for True, "F" gives 1 for
    // False.
    ClassQuestion question{QuestionKind::true_or_false,
                           cp437_to_utf8(trimmed(statement->text)),
                           {"True", "False"},
                           statement->answer == "T" ? 0 : 1,
                           0,
                           0,
                           "statement:" + trimmed(statement->text)};
    // The lookup goes by the statement's own number, since its slot in the shuffled deck says
    // nothing about where it stands in the book.
    place_in_book(in_book, record::item_place(board::board_data_file, statement->number), question);
    out.push_back(std::move(question));
  }
}

// The sentence of `text` around position `at`: from after the last ". " before it to the first
// sentence end after it.
std::string sentence_around(const std::string& text, std::size_t at) {
  // For "A b. C _____ d. E" with `at` 7, the backward walk finds ". " at 3 and 4 and begins at 5;
  // the forward walk finds the stop at 14 and ends at 15, which gives "C _____ d.".
  std::size_t begin = 0;
  // Stopping at 2 keeps i - 2 inside the text. With no sentence end before `at`, the sentence
  // begins at 0.
  for (std::size_t i = at; i > 1; --i) {
    if ((text[i - 2] == '.' || text[i - 2] == '?' || text[i - 2] == '!') && text[i - 1] == ' ') {
      begin = i;
      break;
    }
  }
  std::size_t end = text.size();
  for (std::size_t i = at; i + 1 < text.size(); ++i) {
    if ((text[i] == '.' || text[i] == '?' || text[i] == '!') && text[i + 1] == ' ') {
      end = i + 1;
      break;
    }
  }
  return trimmed(text.substr(begin, end - begin));
}

// Makes one question for each gap of a page, with the page's other gaps filled in, and takes the
// wrong words from the whole file. That is why the questions wait in of_file until all the file's
// words are known.
void add_passage_gaps(Session& session, std::vector<ClassQuestion>& out) {
  const record::ItemIndex in_book = read_item_index(session, "missing_words");
  for (const std::string_view file : passage_files) {
    int gap_number = 0;  // the gap's place in the whole passage, as the index counts them
    missing_words::PassageGaps gaps;
    const int pages = missing_words::read_passage_file(session, std::string(file), gaps);
    // Runs parallel to of_file: words[q] is the right word of of_file[q], so the two must grow
    // together.
    std::vector<std::string> words;
    std::vector<ClassQuestion> of_file;
    for (int page = 1; page <= pages; ++page) {
      // Pages count from 1 in gaps.at, but the counts and items arrays are indexed from 0.
      const auto index = static_cast<std::size_t>(page - 1);
      std::string text;
      for (int item = 1; item <= session.pages.counts[index]; ++item)
        text += session.pages.items[index][static_cast<std::size_t>(item)] + " ";
      // The slots stand in reading order, as the gap records do.
      std::vector<std::size_t> slots;
      // A run of slot characters counts as one slot, and only its start is kept.
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != slot_character) continue;
        slots.push_back(i);
        while (i < text.size() && text[i] == slot_character) ++i;
      }
      const int count = gaps.counts[index];
      // The running number moves on before a page can be skipped, so later gaps keep their index
      // numbers. If page 1 has 3 gaps, the first gap of page 2 is number 4 whether or not page 1
      // was used.
      const int first_gap_number = gap_number;
      gap_number += count;
      if (static_cast<int>(slots.size()) != count) continue;  // a page the game would not ask so
      for (int gap = 1; gap <= count; ++gap) {
        std::string filled = text;
        std::size_t asked_at = 0;
        // Fill the slots from the last, so that earlier positions hold.
        for (int other = count; other >= 1; --other) {
          const std::size_t start = slots[static_cast<std::size_t>(other - 1)];
          std::size_t end = start;
          while (end < filled.size() && filled[end] == slot_character) ++end;
          const std::string word = other == gap ? "_____" : gaps.at(page, other).word;
          filled.replace(start, end - start, word);
          if (other == gap) asked_at = start;
          // Filling an earlier slot moves the asked gap by the difference in length: a word of 5
          // in a slot of 3 moves it from 20 to 22. For a shorter word the unsigned difference
          // wraps, and the sum still comes out right.
          if (other < gap) asked_at += word.size() - (end - start);
        }
        const std::string& word = gaps.at(page, gap).word;
        words.push_back(word);
        ClassQuestion question{
            QuestionKind::missing_word,
            cp437_to_utf8(sentence_around(filled, asked_at)),
            {cp437_to_utf8(word)},
            0,
            0,
            0,
            "gap:" + std::string(file) + ":" + std::to_string(page) + ":" + std::to_string(gap)};
        place_in_book(in_book, record::item_place(file, first_gap_number + gap), question);
        of_file.push_back(std::move(question));
      }
    }
    // The wrong words: the next other words of the same passage.
    for (std::size_t q = 0; q < of_file.size(); ++q) {
      // Starting with the right word in `taken` keeps it, and any repeat of a word, from being
      // offered as a wrong choice. Steps of 3 spread the picks: with 10 different words and q 0
      // they are words 3, 6 and 9.
      std::set<std::string> taken{words[q]};
      for (std::size_t step = 1; step < words.size() && of_file[q].choices.size() < 4; ++step) {
        const std::string& other = words[(q + step * 3) % words.size()];
        if (taken.insert(other).second) of_file[q].choices.push_back(cp437_to_utf8(other));
      }
      // A question that could not gather three different wrong words is dropped.
      if (of_file[q].choices.size() == 4) out.push_back(std::move(of_file[q]));
    }
  }
}

// The definition with the word itself (any case, and words it begins) blanked out: hangman's
// definitions may name their word, which a choice of four would give away.
std::string without_word(std::string definition, const std::string& word) {
  // Changes letters one for one, so a position found in the lowered copy is valid in the
  // definition itself.
  auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const std::string wanted = lower(word);
  // An empty word would be found at every position, so the definition is returned as it is.
  if (wanted.empty()) return definition;
  // The search runs on a newly lowered copy each time, because the last replacement may have
  // changed the length.
  for (std::size_t at = 0; (at = lower(definition).find(wanted, at)) != std::string::npos;) {
    std::size_t end = at + wanted.size();
    while (end < definition.size() && std::isalpha(static_cast<unsigned char>(definition[end])))
      ++end;
    // A match inside a longer word is left alone: for "cat", "Cats purr" becomes "_____ purr" but
    // "concat" stays.
    if (at > 0 && std::isalpha(static_cast<unsigned char>(definition[at - 1]))) {
      at = end;
      continue;
    }
    definition.replace(at, end - at, "_____");
    // Steps past the five characters just written, so the search goes on after the blank.
    at += 5;
  }
  return definition;
}

void add_definitions(Session& session, std::vector<ClassQuestion>& out) {
  std::vector<hangman::WordEntry> entries = hangman::read_word_list(session);
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.word < b.word; });
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Below four entries no question could get its three wrong words.
    if (entries.size() < 4) break;
    ClassQuestion question{
        QuestionKind::word_from_meaning,
        cp437_to_utf8(without_word(trimmed(entries[i].definition), entries[i].word)),
        {cp437_to_utf8(entries[i].word)},
        0,
        0,
        0,
        "word:" + entries[i].word};
    // Steps of 5 through the sorted list avoid offering close neighbours first: with 12 different
    // words and i 0, the picks are entries 5, 10 and 3.
    for (std::size_t step = 1; question.choices.size() < 4 && step < entries.size(); ++step) {
      const std::string other = cp437_to_utf8(entries[(i + step * 5) % entries.size()].word);
      if (std::find(question.choices.begin(), question.choices.end(), other) ==
          question.choices.end())
        question.choices.push_back(other);
    }
    if (question.choices.size() == 4) out.push_back(std::move(question));
  }
}

}  // namespace

std::string_view kind_name(QuestionKind kind) { return kind_names[static_cast<int>(kind)]; }

std::optional<QuestionKind> kind_named(std::string_view name) {
  // The 4 is the length of kind_names, so a new kind has to change the enum, the names and this
  // bound together.
  for (int k = 0; k < 4; ++k)
    if (kind_names[k] == name) return static_cast<QuestionKind>(k);
  return std::nullopt;
}

std::vector<ClassQuestion> QuestionBank::of_kind(QuestionKind kind,
                                                 const std::vector<int>& chapters) const {
  std::vector<ClassQuestion> found;
  // The result holds copies in bank order. A fractional chapter counts by its whole part, so 3.5
  // is found under chapter 3.
  for (const ClassQuestion& question : questions) {
    if (question.kind != kind) continue;
    // An item the data places in no chapter (a word of the book) is asked whatever the chapters.
    if (!chapters.empty() && question.chapter > 0 &&
        std::find(chapters.begin(), chapters.end(), static_cast<int>(question.chapter)) ==
            chapters.end())
      continue;
    found.push_back(question);
  }
  return found;
}

QuestionBank read_question_bank(const std::filesystem::path& delivered_dir) {
  QuestionBank bank;
  struct Step {
    const char* what;
    void (*add)(Session&, std::vector<ClassQuestion>&);
  };
  for (const Step& step : {Step{"the quotations (quotquiz.dta)", add_quotations},
                           Step{"the journey's statements (BORDATA.DTA)", add_statements},
                           Step{"the passages (*.MWD)", add_passage_gaps},
                           Step{"hangman's words (HANGMAN.DTA)", add_definitions}}) {
    // A new session for each step keeps the pages and settings of one game's reader from reaching
    // the next.
    DataReader reader(delivered_dir);
    // Only RuntimeError is reworded with the name of the data; other exceptions pass through as
    // they are. Either way the partly filled bank is lost, so a caller gets a whole bank or none.
    try {
      step.add(reader.session, bank.questions);
    } catch (const RuntimeError& error) {
      throw std::runtime_error("cannot read " + std::string(step.what) + " in " +
                               (delivered_dir / "data").string() + ": " + error.what());
    }
  }
  return bank;
}

std::vector<ClassQuestion> draw_round(const QuestionBank& bank, QuestionKind kind,
                                      const std::vector<int>& chapters, int count,
                                      std::mt19937& random) {
  std::vector<ClassQuestion> pool = bank.of_kind(kind, chapters);
  std::shuffle(pool.begin(), pool.end(), random);
  // A pool smaller than `count` is returned whole, so a round can be shorter than asked. `count`
  // must not be negative, since it is cast to an unsigned size.
  if (static_cast<int>(pool.size()) > count) pool.resize(static_cast<std::size_t>(count));
  for (ClassQuestion& question : pool) {
    if (question.kind == QuestionKind::true_or_false) continue;  // True stays before False
    // This has to be a copy, not a reference: the shuffle moves the strings about, and the saved
    // text is what finds the new index.
    const std::string right = question.choices[static_cast<std::size_t>(question.right_choice)];
    std::shuffle(question.choices.begin(), question.choices.end(), random);
    question.right_choice =
        static_cast<int>(std::find(question.choices.begin(), question.choices.end(), right) -
                         question.choices.begin());
  }
  return pool;
}

}  // namespace tw::classroom
