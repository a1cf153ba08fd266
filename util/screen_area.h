#pragma once
// A rectangle of TX_UTIL's window that the pointer is tested against. Its
// bounds belong to no area: a point is in it only strictly inside them.

#include <cstdint>

namespace txpc::util {

struct ScreenArea {
  int16_t x1, y1, x2, y2;
  constexpr bool Holds(int16_t x, int16_t y) const { return x1 < x && x < x2 && y1 < y && y < y2; }
};

}  // namespace txpc::util
