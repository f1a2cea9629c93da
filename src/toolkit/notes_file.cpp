#include "toolkit/notes_file.h"

#include <cmath>

#include "console/console.h"
#include "console/errors.h"
#include "toolkit/items.h"

namespace tw {

namespace {

// A count read as a real, taken as the number of times a loop from 1 to it runs. Counts past the
// page store would write outside it.
int read_count(ItemReader& reader, int capacity, const std::string& what, const std::string& path) {
  const double value = reader.read_real();
  if (!(value >= 0) || value >= capacity + 1)
    raise_error(error_code::subscript_out_of_range,
                what + " out of range in " + path + ": " + std::to_string(value));
  return static_cast<int>(std::floor(value));
}

}  // namespace

int read_notes_file(Session& session, const std::string& path) {
  ItemReader reader = open_items(session.console.files(), path, largest_notes_file_bytes);
  PageStore& store = session.pages;
  const int page_count = read_count(reader, PageStore::max_pages, "page count", path);
  for (int page = 0; page < page_count; ++page) {
    const int item_count = read_count(reader, PageStore::max_items, "item count", path);
    store.counts[static_cast<std::size_t>(page)] = item_count;
    auto& items = store.items[static_cast<std::size_t>(page)];
    for (int item = 0; item < item_count; ++item)
      items[static_cast<std::size_t>(item)] = reader.read_string();
  }
  return page_count;
}

}  // namespace tw
