#pragma once
// ScreenArea: a rectangle of the screen in pixels that the pointer is tested
// against. The Parts of the suite draw their bounds two ways, so both tests
// are named: strictly inside (the bounds belong to no area, as for buttons,
// cells and list rows) and inside with its bounds (a panel, whose edges still
// count as on it).

#include <cstdint>

namespace txpc::toolkit {

struct ScreenArea {
  int16_t x1 = 0;
  int16_t y1 = 0;
  int16_t x2 = 0;
  int16_t y2 = 0;

  // x1 < x < x2 and y1 < y < y2.
  constexpr bool HoldsStrictly(int x, int y) const { return x1 < x && x < x2 && y1 < y && y < y2; }
  // x1 <= x <= x2 and y1 <= y <= y2.
  constexpr bool HoldsInclusive(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
};

}  // namespace txpc::toolkit
