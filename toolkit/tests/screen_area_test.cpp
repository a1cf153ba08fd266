/*
 * Checks the two hit tests of a screen area, which differ only for points exactly on an edge.
 */
#include "toolkit/screen_area.h"

#include <gtest/gtest.h>

namespace txpc::toolkit {
namespace {

TEST(ScreenArea, StrictBoundsBelongToNoAreaInclusiveOnesToTheArea) {
  constexpr ScreenArea area{10, 20, 30, 40};
  struct Point {
    int x, y;
    bool strictly, inclusive;
  };
  // The area runs from 10 to 30 across and 20 to 40 down. Each edge is tried one pixel outside and
  // on it, and the corners (11,21) and (29,39) just inside.
  constexpr Point kPoints[] = {
      {11, 21, true, true},   {29, 39, true, true},   {10, 25, false, true}, {30, 25, false, true},
      {15, 20, false, true},  {15, 40, false, true},  {9, 25, false, false}, {31, 25, false, false},
      {15, 19, false, false}, {15, 41, false, false},
  };
  for (const Point& p : kPoints) {
    EXPECT_EQ(area.HoldsStrictly(p.x, p.y), p.strictly) << p.x << ", " << p.y;
    EXPECT_EQ(area.HoldsInclusive(p.x, p.y), p.inclusive) << p.x << ", " << p.y;
  }
}

}  // namespace
}  // namespace txpc::toolkit
