#include "shell/ranch_regions.h"

#include <string>

namespace tw {

namespace {

// x bounds are exclusive, y bounds inclusive; the rectangles are tried in order and a later match
// wins over an earlier one.
struct RegionRectangle {
  int region;
  int x_above, x_below;
  int y_from, y_to;
};

constexpr RegionRectangle region_rectangles[] = {
    {1, 92, 128, 58, 82},     // the bunk house
    {2, 156, 170, 99, 113},   // the forge
    {3, 123, 172, 114, 150},  // the barn
    {4, 70, 116, 142, 163},   // the boss's house
    {5, 99, 203, 0, 23},      // the county road
    {6, 0, 203, 173, 199},    // the river
};

}  // namespace

namespace {

const RegionRectangle* rectangle_at(int x, int y) {
  const RegionRectangle* found = nullptr;
  for (const RegionRectangle& r : region_rectangles)
    if (x > r.x_above && x < r.x_below && y >= r.y_from && y <= r.y_to) found = &r;
  return found;
}

}  // namespace

int ranch_region(int x, int y) {
  const RegionRectangle* found = rectangle_at(x, y);
  return found ? found->region : ranch_fields_region;
}

std::string ranch_region_part(int x, int y) {
  const RegionRectangle* found = rectangle_at(x, y);
  if (!found) return {};
  // Thirds of the place's rectangle, across and down.
  const auto third = [](int at, int from, int to) { return 3 * (at - from) / (to - from + 1); };
  static const char* const rows[] = {"top", "middle", "bottom"};
  static const char* const columns[] = {"left", "middle", "right"};
  const int row = third(y, found->y_from, found->y_to);
  const int column = third(x, found->x_above + 1, found->x_below - 1);
  if (row == 1 && column == 1) return "centre";
  return std::string(rows[row]) + " " + columns[column];
}

}  // namespace tw
