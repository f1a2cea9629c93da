#pragma once
// The stable ids of the games' items, which the data builder writes into the delivered index
// ITEMS.IDX beside the games' own files (which it leaves as they are). One line an item,
// tab-separated:
//   game  place  id  chapter  page  prompt
// "place" is the item in its game's file ("quotquiz.dta:12": the 12th quotation; "DREAM.MWD:3":
// the passage's 3rd gap); "id" is what the record knows it by, taken from the item's source (a
// quotation's id, a passage and gap, a statement's words), so that a new data version keeps a
// student's record of the items that stay; chapter and page say where it stands in the book (0
// for none). "prompt" is what the review round asks where the game's file cannot give it whole:
// a passage's sentence with its missing word in brackets. Lines starting "#" are comments.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tw::record {

inline constexpr const char* item_index_file = "ITEMS.IDX";
inline constexpr std::size_t largest_item_index_bytes = 4 * 1024 * 1024;
inline constexpr std::string_view item_index_header = "# Tarnwick items 1";

struct IndexedItem {
  std::string game, place, id;
  int chapter = 0, page = 0;
  std::string prompt;
};

class ItemIndex {
 public:
  // The items of `game` (all games when empty); a line that is not an item's is skipped, so that
  // a damaged index costs only its own lines.
  static ItemIndex parse(std::string_view text, std::string_view game = {});

  // The item at `place` ("quotquiz.dta:12"); null when the index has none there.
  const IndexedItem* at(const std::string& place) const;
  const std::vector<IndexedItem>& items() const { return items_; }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<IndexedItem> items_;
  std::map<std::string, std::size_t> by_place_;
};

// The place of item `number` (from 1) of the file `file`: "file:number".
std::string item_place(std::string_view file, int number);

// An id made from an item's own words ("Vesk is the jerkline skinner" -> "vesk-is-the-jerkline-
// skinner"): lower-case letters and digits, the words joined by '-', at most eight words.
std::string item_slug(std::string_view text);

// One line of the index, as the builder writes it.
std::string item_index_line(const IndexedItem& item);

}  // namespace tw::record
