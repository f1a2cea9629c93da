/*
 * Reads the tab-separated item index into a vector in file order and a map from each place to its
 * position there, which at() uses for look-ups. The map holds positions and not pointers, because
 * the vector moves its items as it grows. The free functions make the places, ids and lines such
 * an index holds.
 */
#include "games/record/item_index.h"

#include <charconv>

#include "games/record/tab_fields.h"

namespace tw::record {

namespace {

bool whole_number(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 0 && value <= 9999;
}

}  // namespace

ItemIndex ItemIndex::parse(std::string_view text, std::string_view game) {
  ItemIndex index;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string_view> f = tab_fields(line);
    IndexedItem item;
    if (f.size() != 6 || f[0].empty() || f[1].empty() || f[2].empty() ||
        !whole_number(f[3], item.chapter) || !whole_number(f[4], item.page))
      continue;
    if (!game.empty() && f[0] != game) continue;
    item.game = f[0];
    item.place = f[1];
    item.id = f[2];
    item.prompt = f[5];
    // The position is taken before the push, so it is the one the item gets. A place seen before
    // is refused by the map and its line dropped: the first one stands.
    if (index.by_place_.emplace(item.place, index.items_.size()).second)
      index.items_.push_back(std::move(item));
  }
  return index;
}

const IndexedItem* ItemIndex::at(const std::string& place) const {
  const auto found = by_place_.find(place);
  return found == by_place_.end() ? nullptr : &items_[found->second];
}

std::string item_place(std::string_view file, int number) {
  return std::string(file) + ":" + std::to_string(number);
}

std::string item_slug(std::string_view text) {
  std::string slug;
  int words = 0;
  // An apostrophe neither adds a character nor ends the word, so "Don't stop" gives "dont-stop";
  // other signs and spaces end it.
  bool in_word = false;
  for (const char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    const bool capital = c >= 'A' && c <= 'Z';
    if (letter || capital) {
      if (!in_word) {
        // The break comes before the dash is added, so a ninth word leaves no trace.
        if (words == 8) break;
        if (words > 0) slug += '-';
        ++words;
        in_word = true;
      }
      slug += capital ? static_cast<char>(c - 'A' + 'a') : c;
    } else if (c != '\'') {
      in_word = false;
    }
  }
  return slug.empty() ? "item" : slug;
}

std::string item_index_line(const IndexedItem& item) {
  return item.game + '\t' + item.place + '\t' + item.id + '\t' + std::to_string(item.chapter) +
         '\t' + std::to_string(item.page) + '\t' + item.prompt + '\n';
}

}  // namespace tw::record
