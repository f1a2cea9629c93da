/*
 * Turns the clue source into the competition's clue file in three steps. read_clue_source parses
 * the field lines into a ClueSource and judges little beyond their form; check_clues tests the
 * clues against one another, the region descriptions and the map cursor; clue_file_text scrambles
 * the texts into the delivered bytes. The number of clues and the characters they may hold are
 * settled only in check_clues, so it has to pass before clue_file_text is called.
 */
#include "quotation_clues.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "builders.h"
#include "games/quotation_quiz/clue_file.h"
#include "notes_text.h"
#include "shell/ranch_regions.h"
#include "source_lines.h"

namespace tw::build {

using quotation_quiz::clue_count;
using quotation_quiz::clue_file_bytes;
using quotation_quiz::clue_scramble_offset;
using quotation_quiz::clue_screen_lines;
using quotation_quiz::clue_width;
using quotation_quiz::ClueFile;
using quotation_quiz::scramble_clue;

namespace {

// An empty value gives an empty list, not an error, so the caller has to judge the count: one for
// a region, two for a spot, while check_clues refuses a clue with no regions.
std::vector<int> numbers(const std::string& value, const std::string& where) {
  std::istringstream in(value);
  std::vector<int> out;
  std::string word;
  while (in >> word) {
    // Four digits at most keep std::stoi within the range of int, and the digit test also refuses
    // a minus sign.
    if (word.find_first_not_of("0123456789") != std::string::npos || word.size() > 4)
      throw BuildError(where + ": '" + word + "' is not a whole number");
    out.push_back(std::stoi(word));
  }
  return out;
}

std::string lower(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// Goes through the occurrences one by one, because a first hit inside a longer word must not hide
// a whole word further on: in "barnacles by the barn" the second hit decides.
bool holds_word(const std::string& text, const std::string& word) {
  const std::string haystack = lower(text), needle = lower(word);
  for (auto at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1)) {
    const bool starts = at == 0 || !std::isalpha(static_cast<unsigned char>(haystack[at - 1]));
    const std::size_t end = at + needle.size();
    // "barns" and "barn's" name the place as well as "barn" does; "barnacle" does not.
    const bool ends = end == haystack.size() ||
                      !std::isalpha(static_cast<unsigned char>(haystack[end])) ||
                      haystack.compare(end, 1, "s") == 0;
    if (starts && ends) return true;
  }
  return false;
}

// The cursor moves in fixed steps from its start, so a position counts when it is in range and a
// whole number of steps away. This works on both sides of the start: from 40 in steps of 4,
// position 32 gives -8 % 4 = 0, while 34 gives -2 and is refused.
bool reachable(int position, int start, int step, int low, int high) {
  return position >= low && position <= high && (position - start) % step == 0;
}

}  // namespace

ClueSource read_clue_source(const std::filesystem::path& source) {
  ClueSource result;
  for (const auto& [line, where, number] : read_source_file_lines(source, "the clues")) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) throw BuildError(where + ": expected 'field: value'");
    const std::string field = trim(line.substr(0, colon));
    const std::string value = trim(line.substr(colon + 1));
    if (field == "place") {
      const auto blank = value.find(' ');
      // Without a blank, substr takes the whole value, so "3" still parses as a region; the npos
      // test below then refuses it before the word is cut out.
      const std::vector<int> region = numbers(value.substr(0, blank), where);
      if (region.size() != 1 || blank == std::string::npos)
        throw BuildError(where + ": expected 'place: region word'");
      result.place = region[0];
      result.place_word = trim(value.substr(blank + 1));
    } else if (field == "spot") {
      const std::vector<int> xy = numbers(value, where);
      if (xy.size() != 2) throw BuildError(where + ": expected 'spot: x y'");
      result.spot_x = xy[0];
      result.spot_y = xy[1];
    } else if (field == "clue") {
      // The text is converted here so that the later checks count and scramble the delivered
      // bytes. Its regions stay empty until the "leaves" line that follows.
      result.clues.push_back({to_delivered_text(value, where), {}, number});
    } else if (field == "leaves") {
      if (result.clues.empty() || !result.clues.back().leaves.empty())
        throw BuildError(where + ": 'leaves' belongs after its clue");
      result.clues.back().leaves = numbers(value, where);
    } else {
      throw BuildError(where + ": unknown field '" + field + "'");
    }
  }
  return result;
}

void check_clues(const ClueSource& source, const std::vector<std::string>& descriptions,
                 const std::string& name) {
  auto fail = [&](int line, const std::string& reason) -> BuildError {
    return BuildError(name + (line > 0 ? ":" + std::to_string(line) : "") + ": " + reason);
  };
  // The count and the place are tested first because the code below depends on them: the place
  // less one is the index into `descriptions`, which needs an entry for that region.
  if (static_cast<int>(source.clues.size()) != clue_count)
    throw fail(0, "needs " + std::to_string(clue_count) + " clues, has " +
                      std::to_string(source.clues.size()));
  if (source.place < 1 || source.place > ranch_region_count || source.place_word.empty())
    throw fail(
        0, "'place:' must name a region 1-" + std::to_string(ranch_region_count) + " and its word");
  if (!holds_word(descriptions.at(static_cast<std::size_t>(source.place - 1)), source.place_word))
    throw fail(0, "the description of region " + std::to_string(source.place) + " never says '" +
                      source.place_word + "'");

  // Starts with all regions and is cut down by each clue in turn: {1, 2, 3} followed by {2, 3, 5}
  // leaves {2, 3}.
  std::set<int> possible;
  for (int region = 1; region <= ranch_region_count; ++region) possible.insert(region);
  int lines = 0;
  for (const ClueSource::Clue& clue : source.clues) {
    if (clue.text.empty()) throw fail(clue.line, "an empty clue");
    if (clue.text.front() == '*')
      throw fail(clue.line, "a clue starting with '*' is shown in white");
    for (unsigned char ch : clue.text) {
      // The unsigned loop variable keeps bytes from 128 up positive, and the int result lets a
      // character below the offset show as a negative code instead of wrapping round.
      const int code = ch - clue_scramble_offset;
      if (code < 0 || code == '"' || code == 0 || code == '\n' || code == '\r' || code == 26)
        throw fail(clue.line, std::string("'") + static_cast<char>(ch) + "' scrambles to code " +
                                  std::to_string(code) + ", which the clue file cannot keep");
    }
    if (holds_word(clue.text, source.place_word))
      throw fail(clue.line, "the clue names the place ('" + source.place_word + "')");
    if (clue.leaves.empty()) throw fail(clue.line, "the clue needs its 'leaves:' line");
    // A set, so that a region listed twice counts once: "4 4" is a single region and fails the
    // test for at least two.
    std::set<int> left;
    for (int region : clue.leaves) {
      if (region < 1 || region > ranch_region_count)
        throw fail(clue.line, "no region " + std::to_string(region) + " on the map");
      left.insert(region);
    }
    if (left.size() < 2) throw fail(clue.line, "the clue alone gives the place away");
    std::set<int> both;
    // set_intersection needs both ranges sorted, which std::set provides, and an output apart from
    // its inputs, hence the third set.
    std::set_intersection(possible.begin(), possible.end(), left.begin(), left.end(),
                          std::inserter(both, both.begin()));
    possible = both;
    lines += wrapped_line_count(clue.text, clue_width);
  }
  // Comparing whole sets also catches clues that contradict each other and leave nothing, or a
  // list that omits the place itself.
  if (possible != std::set<int>{source.place})
    throw fail(0, "the five clues together do not leave region " + std::to_string(source.place) +
                      " alone");
  if (lines > clue_screen_lines)
    throw fail(0, "the clues take " + std::to_string(lines) + " lines of " +
                      std::to_string(clue_width) + "; the clue screens hold " +
                      std::to_string(clue_screen_lines));

  const std::string spot =
      "spot " + std::to_string(source.spot_x) + " " + std::to_string(source.spot_y);
  if (!reachable(source.spot_x, ranch_cursor_start_x, ranch_cursor_step_x, ranch_cursor_min_x,
                 ranch_cursor_max_x) ||
      !reachable(source.spot_y, ranch_cursor_start_y, ranch_cursor_step_y, ranch_cursor_min_y,
                 ranch_cursor_max_y))
    throw fail(0, spot + " is not a position of the map cursor");
  if (ranch_region(source.spot_x, source.spot_y) != source.place)
    throw fail(0, spot + " is described as region " +
                      std::to_string(ranch_region(source.spot_x, source.spot_y)));
  // Each axis is tested by itself, so the reach is a square: with a reach of 2, a spot off by 2
  // both ways passes and one off by 3 on one axis fails.
  if (std::abs(source.spot_x - ranch_treasure_x) > ranch_treasure_reach ||
      std::abs(source.spot_y - ranch_treasure_y) > ranch_treasure_reach)
    throw fail(0, "a search at " + spot + " does not find the treasure");
}

// With fewer clues than ClueFile holds, at() throws std::out_of_range, and surplus clues would be
// left out silently; check_clues rules out a wrong count beforehand.
std::string clue_file_text(const ClueSource& source) {
  ClueFile file;
  for (std::size_t k = 0; k < file.clues.size(); ++k)
    file.clues[k] = scramble_clue(source.clues.at(k).text);
  return clue_file_bytes(file);
}

}  // namespace tw::build
