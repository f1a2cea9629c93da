/*
 * Checks which region ranch_region gives for points just inside and just outside the edges of the
 * map's rectangles.
 */
#include <gtest/gtest.h>

#include "shell/ranch_regions.h"

namespace tw {
namespace {

struct RegionCase {
  int x, y;
  int region;
};

TEST(RanchRegion, DescribesEachRectangleWithExclusiveXAndInclusiveY) {
  // Region 1 shows the rule: x 93 and 127 are in, 92 and 128 out, while y 58 and 82 are in, 57 and
  // 83 out. Points in no rectangle give 7.
  const RegionCase cases[] = {
      {82, 117, 7},  {98, 61, 1},   {150, 181, 6},  // the map's own sample points
      {147, 119, 3},                                // the treasure spot is in the barn
      {93, 58, 1},   {127, 82, 1},  {92, 70, 7},   {128, 70, 7},  {100, 57, 7},
      {100, 83, 7},  {157, 99, 2},  {169, 113, 2}, {156, 105, 7}, {170, 105, 7},
      {160, 98, 7},  {124, 114, 3}, {171, 150, 3}, {123, 120, 7}, {172, 120, 7},
      {160, 151, 7}, {160, 113, 2}, {160, 114, 3},  // forge and barn meet at y 113/114
      {71, 142, 4},  {115, 163, 4}, {70, 150, 7},  {116, 150, 7}, {90, 141, 7},
      {90, 164, 7},  {100, 0, 5},   {202, 23, 5},  {99, 10, 7},   {203, 10, 7},
      {150, 24, 7},  {1, 173, 6},   {202, 199, 6}, {0, 180, 7},   {203, 180, 7},
      {50, 172, 7},  {2, 1, 7},     {202, 100, 7}, {40, 100, 7},
  };
  for (const RegionCase& c : cases)
    EXPECT_EQ(ranch_region(c.x, c.y), c.region) << "(" << c.x << ", " << c.y << ")";
}

}  // namespace
}  // namespace tw
