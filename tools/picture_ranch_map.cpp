/*
 * Checks the ranch picture and its descriptions against the map screen's constants, and turns the
 * descriptions into an item file. check_ranch_map looks at the declared places first and then
 * reads pixels back, so the console must still hold the finished drawing when it is called.
 * read_ranch_descriptions returns the texts in region order, the text of region N at index N - 1,
 * and ranch_descriptions_file writes them in that order with no checks of its own. The first
 * failed check throws, so a run reports one fault at a time.
 */
#include "picture_ranch_map.h"

#include "console/console.h"
#include "headed_source.h"
#include "shell/ranch_regions.h"
#include "source_lines.h"
#include "toolkit/items.h"
#include "toolkit/wrap_text.h"

namespace tw::build {

namespace {

std::string position_text(int x, int y) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Tries every position the cursor can step to, not just the place's own area, because a place
// counts as reached only when the centre of the cursor falls on it. One wrong position is enough
// to fail the place.
void check_place(const PicturePlace& place) {
  if (place.region < 1 || place.region > ranch_region_count)
    throw BuildError(place.where + ": the ranch map has regions 1-" +
                     std::to_string(ranch_region_count) + " only");
  bool reachable = false;
  for (int y = ranch_cursor_min_y; y <= ranch_cursor_max_y; y += ranch_cursor_step_y) {
    for (int x = ranch_cursor_min_x; x <= ranch_cursor_max_x; x += ranch_cursor_step_x) {
      const int centre_x = x + ranch_cursor_width / 2;
      const int centre_y = y + ranch_cursor_height / 2;
      // The bounds are inclusive: a centre exactly on the right or bottom edge still lies on the
      // place.
      if (centre_x < place.left || centre_x > place.right || centre_y < place.top ||
          centre_y > place.bottom)
        continue;
      reachable = true;
      // The region table is asked with the cursor's corner, while the place is tested with its
      // centre, so x and y must not be swapped for centre_x and centre_y here.
      const int region = ranch_region(x, y);
      if (region != place.region)
        throw BuildError(place.where + ": the cursor at " + position_text(x, y) + " on place " +
                         std::to_string(place.region) + " is described as region " +
                         std::to_string(region));
    }
  }
  if (!reachable)
    throw BuildError(place.where + ": the map cursor cannot stand on place " +
                     std::to_string(place.region));
}

struct Description {
  std::string where;  // of its heading
  std::string text;
};

void check_description(const Description& d) {
  if (d.text.empty()) throw BuildError(d.where + ": the description is empty");
  if (!is_printable_item_text(d.text))
    throw BuildError(d.where +
                     ": a description may hold printable ASCII characters only, and no "
                     "double quote");
  std::size_t word_start = 0;
  while (word_start < d.text.size()) {
    // A word ends at the next blank or at the end of the text. In "ab cd" the words are 0-2 and
    // 3-5, and word_start then becomes 6, past the size, which ends the loop. Two blanks in a row
    // only give an empty word, which passes.
    std::size_t word_end = d.text.find(' ', word_start);
    if (word_end == std::string::npos) word_end = d.text.size();
    if (word_end - word_start > static_cast<std::size_t>(ranch_description_width))
      throw BuildError(d.where + ": the word '" + d.text.substr(word_start, word_end - word_start) +
                       "' is longer than a panel line of " +
                       std::to_string(ranch_description_width) + " characters");
    word_start = word_end + 1;
  }
  // Wrapped as the map screen wraps it.
  int lines = 0;
  std::string rest = d.text;
  while (!rest.empty()) {
    // The line starts as a copy of all that is left. The loop relies on split_line leaving in
    // `rest` what follows the first line, and ends when nothing is left.
    std::string line = rest;
    split_line(line, rest, ranch_description_width);
    ++lines;
  }
  if (lines > ranch_description_max_lines)
    throw BuildError(d.where + ": the description wraps to " + std::to_string(lines) +
                     " lines; the panel holds " + std::to_string(ranch_description_max_lines));
}

}  // namespace

std::vector<std::string> read_ranch_descriptions(std::string_view source,
                                                 const std::string& source_name) {
  std::vector<Description> descriptions;
  for (const HeadedEntry& entry : read_headed_entries(source, source_name)) {
    // The heading is the description's number, 1-7 in order.
    const int expected = static_cast<int>(descriptions.size()) + 1;
    // Stays 0 when the heading has no leading digit, which never matches, as the expected numbers
    // start at 1. For "3 barn" the loop stops at the blank with 3, and the words after the number
    // are not looked at.
    int number = 0;
    std::size_t i = 0;
    for (; i < entry.heading.size() && entry.heading[i] >= '0' && entry.heading[i] <= '9'; ++i)
      number = number * 10 + (entry.heading[i] - '0');
    if (number != expected)
      throw BuildError(entry.where + ": expected the heading of description " +
                       std::to_string(expected));
    descriptions.push_back({entry.where, entry.text});
  }
  // The loop has already forced the order 1, 2, 3 and so on, so only the count can still be wrong:
  // too few headings or too many.
  if (descriptions.size() != static_cast<std::size_t>(ranch_region_count))
    throw BuildError(source_name + ": the ranch map needs descriptions 1-" +
                     std::to_string(ranch_region_count) + ", found " +
                     std::to_string(descriptions.size()));
  std::vector<std::string> texts;
  // Contents are checked only once the numbering is complete, so a missing heading is reported
  // before a bad text.
  for (const Description& d : descriptions) {
    check_description(d);
    texts.push_back(d.text);
  }
  return texts;
}

std::string ranch_descriptions_file(const std::vector<std::string>& descriptions) {
  // The count goes first, as a 16-bit integer item. The texts follow unaltered, so they must
  // already be free of double quotes, as read_ranch_descriptions makes sure.
  std::string out = write_items({Item{static_cast<std::int16_t>(descriptions.size())}});
  for (const std::string& text : descriptions) out += write_items({Item{text}});
  return out;
}

void check_ranch_map(const Console& console, const PictureDrawing& drawing,
                     const std::string& source_name) {
  for (int region = 1; region <= ranch_region_count; ++region) {
    bool declared = false;
    // A region may have several places; one is enough here, and check_place below then tests each
    // of them.
    for (const PicturePlace& place : drawing.places) declared = declared || place.region == region;
    if (!declared)
      throw BuildError(source_name + ": no place is declared for region " + std::to_string(region));
  }
  for (const PicturePlace& place : drawing.places) check_place(place);

  for (int y = ranch_panel_top; y <= ranch_panel_bottom; ++y)
    for (int x = ranch_panel_left; x <= ranch_panel_right; ++x)
      if (console.point(x, y) != 0)
        throw BuildError(source_name + ": the panel must stay blank, but pixel " +
                         position_text(x, y) + " has colour " +
                         std::to_string(console.point(x, y)));

  bool cursor_shows = false;
  // Only the start position is tested, and one pixel of another colour is enough to pass. Unlike
  // the panel's bounds, the ends here are exclusive, since they are a start plus a size.
  for (int y = ranch_cursor_start_y; y < ranch_cursor_start_y + ranch_cursor_height; ++y)
    for (int x = ranch_cursor_start_x; x < ranch_cursor_start_x + ranch_cursor_width; ++x)
      cursor_shows = cursor_shows || console.point(x, y) != 3;
  if (!cursor_shows)
    throw BuildError(source_name + ": the cursor rectangle at " +
                     position_text(ranch_cursor_start_x, ranch_cursor_start_y) +
                     " is all colour 3, so the map cursor would not show");
}

}  // namespace tw::build
