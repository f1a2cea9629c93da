#include "shell/ranch_regions.h"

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

int ranch_region(int x, int y) {
  int region = ranch_fields_region;
  for (const RegionRectangle& r : region_rectangles)
    if (x > r.x_above && x < r.x_below && y >= r.y_from && y <= r.y_to) region = r.region;
  return region;
}

}  // namespace tw
