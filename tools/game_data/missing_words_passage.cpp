/*
 * Turns a passage source into pages of items with slots and placed gaps, and those into the bytes
 * of the data file. read_passage_source takes each item through expand_quotations and then
 * make_slots, and lay_out wraps the finished page to find each slot's row and column. Order alone
 * ties a slot to its word: the collected words, page.gaps and the slots in page.items must run
 * alike. items_while_asking relies on this to put words back. A source that breaks a rule stops
 * the build with a BuildError naming the place.
 */
#include "missing_words_passage.h"

#include <cctype>

#include "builders.h"
#include "console/errors.h"
#include "games/missing_words/passage_file.h"
#include "games/missing_words/word_in_place.h"
#include "notes_source.h"
#include "notes_text.h"
#include "toolkit/items.h"
#include "toolkit/wrap_text.h"

namespace tw::build {
namespace {

namespace layout = missing_words::passage_layout;

// The apostrophe belongs to the word, so "hen" is not found in "hen's". The cast is needed because
// isalnum is undefined for negative char values.
bool is_word_character(char ch) {
  return std::isalnum(static_cast<unsigned char>(ch)) || ch == '\'';
}

// The first occurrence of `word` in `text` that stands as a whole word.
std::size_t find_whole_word(const std::string& text, const std::string& word) {
  // Steps on by one character after a miss: in "when then hen" the search for "hen" passes 1 and 6
  // and returns 10. An empty word cannot loop for ever, since find gives npos once `at` is past
  // the end.
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    const bool starts = at == 0 || !is_word_character(text[at - 1]);
    const bool ends = end == text.size() || !is_word_character(text[end]);
    if (starts && ends) return at;
  }
  return std::string::npos;
}

// Gives at least one part, even for an empty text, so callers may read parts[0]. Empty parts are
// kept: "a||b" gives three. At the last part `end` is npos, and substr cuts the oversized length
// to what is left.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// {book:id|Word|...} or {say:id|Word|...}: the quotation's words with [Word] marks put in.
std::string expand_quotation(const std::string& kind, const std::string& body,
                             const Quotations& quotations, const std::string& where) {
  const std::vector<std::string> parts = split(body, '|');
  const Quotation* quotation = quotations.find(parts[0]);
  if (!quotation) throw BuildError(where + ": unknown quotation {" + kind + ":" + parts[0] + "}");
  const bool narrator = quotation->is_narration();
  if (kind == "book" && !narrator)
    throw BuildError(where + ": {book:" + parts[0] + "} is " + quotation->speaker +
                     "'s; the book's own words are the narrator's (write {say:})");
  if (kind == "say" && narrator)
    throw BuildError(where + ": {say:" + parts[0] +
                     "} is the narrator's; a character's words are spoken (write {book:})");
  std::string text = to_delivered_text(quotation->text, where);
  // make_slots reads brackets as gap marks, so one in the quotation itself would turn into a gap.
  if (text.find_first_of("[]") != std::string::npos)
    throw BuildError(where + ": the quotation " + parts[0] + " holds a bracket");
  // Each search starts again at the front of the text, so the words may be named in any order; the
  // gaps later follow the text's order. A word named twice is found inside its own brackets, and
  // make_slots then refuses the doubled "[[".
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::size_t at = find_whole_word(text, parts[i]);
    if (parts[i].empty() || at == std::string::npos)
      throw BuildError(where + ": the quotation " + parts[0] + " has no word '" + parts[i] + "'");
    text = text.substr(0, at) + "[" + parts[i] + "]" + text.substr(at + parts[i].size());
  }
  return kind == "say" ? "'" + text + "'" : text;
}

// The item with its quotations expanded; [Word] marks still in.
std::string expand_quotations(const std::string& item, const Quotations& quotations,
                              const std::string& where) {
  std::string out;
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = item.find('{', at);
    if (open == std::string::npos) return out + item.substr(at);
    // Both searches start at the brace, so the colon may belong to later text, as in "{x} a: b";
    // the test that it stands before `close` catches that.
    const std::size_t close = item.find('}', open);
    const std::size_t colon = item.find(':', open);
    if (close == std::string::npos || colon == std::string::npos || colon > close)
      throw BuildError(where + ": '{' without a {book:id} or {say:id} mark");
    const std::string kind = item.substr(open + 1, colon - open - 1);
    if (kind != "book" && kind != "say")
      throw BuildError(where + ": unknown mark {" + kind +
                       ":} (a passage knows {book:} and {say:})");
    out += item.substr(at, open - at);
    out += expand_quotation(kind, item.substr(colon + 1, close - colon - 1), quotations, where);
    // Goes on after the mark, so the quotation put in is not itself searched for marks.
    at = close + 1;
  }
}

// The empty case throws first, so word[0] below has a character to read.
void check_word(const std::string& word, const std::string& where) {
  if (word.empty() || static_cast<int>(word.size()) > layout::slot_width)
    throw BuildError(where + ": missing word '" + word + "' must have 1 to " +
                     std::to_string(layout::slot_width) + " characters");
  if (!std::isalnum(static_cast<unsigned char>(word[0])))
    throw BuildError(where + ": missing word '" + word +
                     "' must start with a letter or a digit, or no key can name it");
}

// What is known of a gap before wrapping; lay_out adds the row and column to make a PassageGap.
struct GapWord {
  std::string word;
  int source_line = 0;
  bool starts_sentence = false;
};

// The item with a slot in place of each [Word]; the words go to `words` in order.
std::string make_slots(const std::string& item, int source_line, std::vector<GapWord>& words,
                       const std::string& where) {
  // lay_out finds slots as runs of this character, so a stray one would be taken for a slot.
  if (item.find(slot_fill) != std::string::npos)
    throw BuildError(where + ": a no-break blank, which only a slot may hold");
  std::string out;
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = item.find('[', at);
    const std::size_t stray = item.find(']', at);
    // npos is the largest value, so one comparison covers the cases: a "]" before the next "[" or
    // with no "[" left is stray, and with neither present the two are equal.
    if (stray < open) throw BuildError(where + ": ']' without its '['");
    if (open == std::string::npos) return out + item.substr(at);
    const std::size_t close = item.find(']', open);
    if (close == std::string::npos || item.find('[', open + 1) < close)
      throw BuildError(where + ": '[' without its ']'");
    const std::string word = item.substr(open + 1, close - open - 1);
    check_word(word, where);
    out += item.substr(at, open - at);
    // The game reads a heading's text without its "*".
    const std::string_view before =
        std::string_view(out).substr(!out.empty() && out[0] == '*' ? 1 : 0);
    words.push_back({word, source_line, missing_words::starts_sentence(before)});
    // Each slot has the full width, so its size tells nothing of the word's length.
    out += std::string(layout::slot_width, slot_fill);
    at = close + 1;
  }
}

// Wraps the page's items as the game writes them and places each gap at its slot.
void lay_out(PassagePage& page, const std::vector<GapWord>& words, const std::string& where) {
  int row = layout::first_row;
  for (const std::string& item : page.items) {
    // The heading's "*" is left out before wrapping; kept in, it would push the slots of the first
    // line one column right.
    const std::string text = !item.empty() && item[0] == '*' ? item.substr(1) : item;
    std::vector<std::string> lines;
    try {
      lines = wrap_text(text, layout::width, layout::max_item_lines);
    } catch (const RuntimeError&) {
      throw BuildError(where + ": an item wraps into more than 20 lines");
    }
    for (const std::string& line : lines) {
      for (std::size_t at = line.find(slot_fill); at != std::string::npos;
           at = line.find(slot_fill, at)) {
        std::size_t end = at;
        while (end < line.size() && line[end] == slot_fill) ++end;
        // Slots come in the order of `words`, so the number of gaps placed so far is the index of
        // the next word. Two slots with nothing between them form one run of twice the slot width
        // and are refused below.
        const std::size_t gap = page.gaps.size();
        // Slots touching one another, or one longer than a line, would not come out whole.
        if (end - at != static_cast<std::size_t>(layout::slot_width) || gap >= words.size())
          throw BuildError(where + ": the slot of '" + (gap < words.size() ? words[gap].word : "") +
                           "' does not lie whole on one row");
        page.gaps.push_back({words[gap].word, row, layout::column + static_cast<int>(at),
                             words[gap].source_line, words[gap].starts_sentence});
        at = end;
      }
      ++row;
    }
  }
  // `row` is now one past the last line: three lines leave it at first_row + 3, giving 3 rows. The
  // limit below adds 1 because first_row and last_row both hold text.
  page.rows = row - layout::first_row;
  const int text_rows = layout::last_row - layout::first_row + 1;
  if (page.rows > text_rows)
    throw BuildError(where + ": the page takes " + std::to_string(page.rows) +
                     " rows; the text area holds " + std::to_string(text_rows));
  if (page.gaps.size() != words.size()) throw BuildError(where + ": a slot was lost in wrapping");
}

}  // namespace

Passage read_passage_source(const std::filesystem::path& source, const Quotations& quotations) {
  const NotesFile notes = read_notes_source(source, quotations);
  Passage passage{notes.name, source, {}};
  if (notes.pages.empty()) throw BuildError(notes.name + " (" + source.string() + "): no pages");
  if (static_cast<int>(notes.pages.size()) > layout::max_pages)
    throw BuildError(notes.name + " (" + source.string() +
                     "): " + std::to_string(notes.pages.size()) + " pages; the game holds " +
                     std::to_string(layout::max_pages));
  for (const NotesPage& source_page : notes.pages) {
    const std::string where = notes.name + " page " + std::to_string(passage.pages.size() + 1) +
                              " (" + source.string() + ":" +
                              std::to_string(source_page.source_line) + ")";
    PassagePage page;
    // Gathered over the whole page, not for each item, because lay_out counts slots from the top
    // of the page.
    std::vector<GapWord> words;
    for (const SourceItem& item : source_page.items) {
      const std::string item_where = where + " line " + std::to_string(item.source_line);
      page.items.push_back(make_slots(expand_quotations(item.text, quotations, item_where),
                                      item.source_line, words, item_where));
      // Pushed together with the item, so the same index serves both lists; gaps_the_screen_fills
      // looks up an item's line this way.
      page.item_lines.push_back(item.source_line);
    }
    if (page.items.empty()) throw BuildError(where + ": the page has no items");
    if (static_cast<int>(page.items.size()) > layout::max_items)
      throw BuildError(where + ": " + std::to_string(page.items.size()) + " items; a page holds " +
                       std::to_string(layout::max_items));
    if (static_cast<int>(words.size()) > layout::max_gaps)
      throw BuildError(where + ": " + std::to_string(words.size()) + " gaps; a page holds " +
                       std::to_string(layout::max_gaps));
    lay_out(page, words, where);
    passage.pages.push_back(std::move(page));
  }
  return passage;
}

// Asking for the gap past the last one leaves no slot unfilled.
std::vector<std::string> filled_items(const PassagePage& page) {
  return items_while_asking(page, page.gaps.size());
}

// Fills the first `asked` slots of the page; 0 leaves them all blank. `gap` runs on from item to
// item because `asked` counts over the page. Items are copied, so the page keeps its slots.
std::vector<std::string> items_while_asking(const PassagePage& page, std::size_t asked) {
  const std::string slot(layout::slot_width, slot_fill);
  std::vector<std::string> items;
  std::size_t gap = 0;
  for (std::string item : page.items) {
    for (std::size_t at = item.find(slot);
         at != std::string::npos && gap < asked && gap < page.gaps.size();
         at = item.find(slot, at)) {
      item.replace(at, slot.size(), page.gaps[gap].word);
      // Moves past the word just put in, so the search goes on behind it.
      at += page.gaps[gap++].word.size();
    }
    items.push_back(std::move(item));
  }
  return items;
}

// For each page the two counts come before the texts and gaps, so a reader knows how many follow.
// Source lines, starts_sentence and the row total are not written.
std::string passage_bytes(const Passage& passage) {
  // Counts are narrowed to 16 bits; read_passage_source has already held them to the layout's
  // limits.
  auto count = [](std::size_t n) { return Item{static_cast<std::int16_t>(n)}; };
  std::string out = write_items({count(passage.pages.size())});
  for (const PassagePage& page : passage.pages) {
    out += write_items({count(page.items.size())});
    out += write_items({count(page.gaps.size())});
    for (const std::string& item : page.items) out += write_items({Item{item}});
    for (const PassageGap& gap : page.gaps)
      out += write_items({Item{gap.word}, Item{static_cast<std::int16_t>(gap.row)},
                          Item{static_cast<std::int16_t>(gap.column)}});
  }
  return out;
}

}  // namespace tw::build
