// ITEMS.IDX, the index of the games' items that the record of answers and the review round read
// (games/record/item_index.h): for each quotation of the quiz, each gap of a passage, each
// statement of the board game and each word of LOOK OUT, TOBRIK, its place in its game's
// delivered file, the id the record knows it by (from its source, not its place), and where it
// stands in the book. The games' own files stay as they are.
#include <regex>

#include "builders.h"
#include "game_data/board_statements.h"
#include "game_data/hangman_words.h"
#include "game_data/missing_words_passage.h"
#include "games/board/board_data.h"
#include "games/quotation_quiz/quotation_records.h"
#include "games/record/item_index.h"
#include "notes_quotations.h"
#include "picture_language.h"
#include "story_timeline.h"

namespace tw::build {

namespace {

using record::IndexedItem;

// A passage source's first line names its chapter and first page: "...: chapter 1 (pages 9 ...";
// one that names none stands nowhere in the book (0, 0).
std::pair<int, int> passage_chapter_and_page(const std::filesystem::path& source) {
  static const std::regex named(R"(chapter ([1-6]) \(pages? ([0-9]+))");
  std::smatch match;
  const std::string text = read_source_text(source);
  const std::string first_line = text.substr(0, text.find('\n'));
  if (!std::regex_search(first_line, match, named)) return {0, 0};
  return {std::stoi(match[1]), std::stoi(match[2])};
}

// The sentence of the page that holds gap `gap` (from 0), the other gaps filled in, its own word
// in brackets.
std::string gap_sentence(const PassagePage& page, std::size_t gap) {
  const std::string slot(9, slot_fill);
  std::size_t seen = 0;
  for (const std::string& item : page.items) {
    std::string text;
    std::size_t marked = std::string::npos;
    for (std::size_t at = 0; at < item.size();) {
      if (item.compare(at, slot.size(), slot) == 0 && seen < page.gaps.size()) {
        const std::string& word = page.gaps[seen].word;
        if (seen == gap) {
          marked = text.size();
          text += "[" + word + "]";
        } else {
          text += word;
        }
        ++seen;
        at += slot.size();
      } else {
        text += item[at++];
      }
    }
    if (marked == std::string::npos) continue;
    // From the end of the sentence before to the end of this one.
    std::size_t start = 0;
    for (std::size_t at = marked; at > 1; --at)
      if ((text[at - 2] == '.' || text[at - 2] == '!' || text[at - 2] == '?') &&
          text[at - 1] == ' ') {
        start = at;
        break;
      }
    std::size_t end = text.size();
    for (std::size_t at = marked; at + 1 < text.size(); ++at)
      if ((text[at] == '.' || text[at] == '!' || text[at] == '?') && text[at + 1] == ' ') {
        end = at + 1;
        break;
      }
    std::string sentence = text.substr(start, end - start);
    for (char& c : sentence)
      if (c == '\t' || c == '\n' || c == '\r' || c == slot_fill) c = ' ';
    return sentence;
  }
  throw BuildError("a gap without its slot in the page's text");
}

}  // namespace

void build_items_index(const BuildContext& context) {
  std::string index = std::string(record::item_index_header) + '\n';
  auto add = [&](const IndexedItem& item) { index += record::item_index_line(item); };

  const Quotations quotations = Quotations::load(context.source / "quotations.txt");
  int number = 0;
  for (const Quotation& q : quotations.all())
    if (!q.is_narration())
      add({"quotation_quiz", record::item_place(quotation_quiz::quotation_file_name, ++number),
           q.id, q.chapter, q.page, ""});

  const std::filesystem::path folder = context.source / "games" / "missing_words";
  for (const char* name : {"PAGE1.MWD", "DREAM.MWD", "DEATH.MWD", "END.MWD"}) {
    const std::filesystem::path source = folder / (std::string(name) + ".txt");
    const Passage passage = read_passage_source(source, quotations);
    const auto [chapter, page] = passage_chapter_and_page(source);
    int gap_number = 0;
    for (const PassagePage& passage_page : passage.pages)
      for (std::size_t gap = 0; gap < passage_page.gaps.size(); ++gap) {
        const std::string place = record::item_place(name, ++gap_number);
        add({"missing_words", place, place, chapter, page, gap_sentence(passage_page, gap)});
      }
  }

  const std::filesystem::path statements_source =
      context.game_source("board", board::board_data_file);
  const std::vector<BoardStatement> statements =
      read_board_statements(read_source_text(statements_source), statements_source.string(),
                            StoryTimeline::load(timeline_source(context.source)), quotations);
  number = 0;
  for (const BoardStatement& statement : statements)
    add({"board", record::item_place(board::board_data_file, ++number),
         record::item_slug(statement.text), statement.chapter, statement.page, ""});

  const std::filesystem::path words_source = context.game_source("hangman", "HANGMAN.DTA");
  number = 0;
  for (const HangmanWord& word :
       read_hangman_words(read_source_text(words_source), words_source.string()))
    add({"hangman", record::item_place("HANGMAN.DTA", ++number), record::item_slug(word.word), 0, 0,
         ""});

  write_delivered(context.study_data(), record::item_index_file, index);
}

}  // namespace tw::build
