#pragma once
// A rectangle of TX_PHON's screen that the pointer is tested against. Its
// bounds belong to no area: a point is in it only strictly inside them.

#include <cstdint>

namespace txpc::phone {

struct ScreenArea {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  constexpr bool Holds(int x, int y) const { return x1 < x && x < x2 && y1 < y && y < y2; }
};

}  // namespace txpc::phone
