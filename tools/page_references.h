#pragma once
// The page references that the notes write about the book: "p. 90", "pp. 57-60", "page 9",
// "pages 58 to 62", "pages 74 and 79", each perhaps after the chapter it names ("Chapter 3,
// pp. 46-49", "chapter 5, pages 82 to 92").

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tw::build {

struct PageReference {
  std::size_t start = 0;  // where the reference stands in the text, and its length
  std::size_t length = 0;
  std::string text;  // as written: "chapter 5, pages 82 to 92"
  bool names_chapter = false;
  int chapter = 0;  // the chapter it names
  int first_page = 0;
  int last_page = 0;  // a number of more than four digits, which no page has, reads as 0
};

// The references of `text` in order. "pages 74 and 79" is two references, one a page, with the
// same place and text.
std::vector<PageReference> find_page_references(const std::string& text);

}  // namespace tw::build
