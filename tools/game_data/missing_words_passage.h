#pragma once
// The readable source of a missing-words passage (data/games/missing_words/<NAME>.MWD.txt) and
// its layout on the game's page.
//
// The source is a notes source (pages, "* " headings, paragraphs, @gap) with three marks of its
// own inside the text:
//   [Word]               a missing word: the text keeps a 9-character slot in its place. The word
//                        is written as it stands inside a sentence (a name with its capital);
//                        the game gives it its capital where it starts a sentence
//   {book:id|Word|...}   the book's own words (a narrator quotation of data/quotations.txt),
//                        each listed word a missing word at its first whole-word occurrence
//   {say:id|Word|...}    a character's words from the bank, in single quotes, the same way
//
// The builder wraps each page as the game shows it (notes items at 62 columns from row 7, column
// 10) and takes every gap record's row and column from where its slot lands, so that a record
// cannot point anywhere but at its slot.

#include <filesystem>
#include <string>
#include <vector>

#include "notes_quotations.h"

namespace tw::build {

// What a slot holds in the delivered text: nine no-break blanks (code page 437 byte 255), shown
// as blanks, that split_line never cuts.
inline constexpr char slot_fill = '\xFF';

struct PassageGap {
  std::string word;
  int row = 0;
  int column = 0;
  int source_line = 0;           // of the item that holds it
  bool starts_sentence = false;  // so that the game shows the word with its capital
};

struct PassagePage {
  std::vector<std::string> items;  // code page 437, as delivered
  std::vector<int> item_lines;     // the source line of each item
  std::vector<PassageGap> gaps;    // in reading order, the order the game asks them
  int rows = 0;                    // the rows the items take on screen
};

struct Passage {
  std::string name;  // the delivered name, e.g. "PAGE1.MWD"
  std::filesystem::path source;
  std::vector<PassagePage> pages;
};

// Reads, expands, lays out and checks a passage source; a broken rule throws BuildError naming the
// file, the page and the reason.
Passage read_passage_source(const std::filesystem::path& source, const Quotations& quotations);

// The page's items as the student reads them once every gap is filled: each slot holds its word.
std::vector<std::string> filled_items(const PassagePage& page);

// The page's items as the screen shows them while gap `asked` (0 for the first) is asked: the
// slots of the gaps before it hold their words, the others are still empty.
std::vector<std::string> items_while_asking(const PassagePage& page, std::size_t asked);

// The delivered passage file.
std::string passage_bytes(const Passage& passage);

}  // namespace tw::build
