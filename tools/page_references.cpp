/*
 * Finds the page references in a text with one regular expression, left to right, and records the
 * position, wording, chapter and pages of each.
 */
#include "page_references.h"

#include <regex>

namespace tw::build {

std::vector<PageReference> find_page_references(const std::string& text) {
  // The word before the number stands alone: "(p. 9" or " page 9", not "homepage 9".
  static const std::regex reference(
      R"(\b(?:[Cc]hapter (\d+), )?(?:pp?\.|[Pp]ages?) (\d+)(?:(-| to | and )(\d+))?)");
  std::vector<PageReference> found;
  for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it) {
    const std::smatch& match = *it;
    auto number = [&](std::size_t group) {
      // More than four digits give 0, so std::stoi cannot overflow; the story checks reject a page
      // or chapter 0.
      return match[group].length() > 4 ? 0 : std::stoi(match[group]);
    };
    PageReference one;
    one.start = static_cast<std::size_t>(match.position(0));
    one.length = static_cast<std::size_t>(match.length(0));
    one.text = match.str();
    one.names_chapter = match[1].matched;
    one.chapter = one.names_chapter ? number(1) : 0;
    one.first_page = one.last_page = number(2);
    if (match[4].matched && match.str(3) != " and ") one.last_page = number(4);
    found.push_back(one);
    // "pp. 46 and 49" gives two references, page 46 and page 49, sharing start, length and text;
    // "pp. 46-49" gives one reference, a range.
    if (match[4].matched && match.str(3) == " and ") {
      one.first_page = one.last_page = number(4);
      found.push_back(one);
    }
  }
  return found;
}

}  // namespace tw::build
