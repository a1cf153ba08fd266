#pragma once
// TX_UTIL's one-field dialogs end their input field with a click outside it
// (key 1000). Outside the panel the click counts as Esc, strictly inside the
// 27-pixel Enter button as Enter; elsewhere on the panel the field goes on.

#include <cstdint>

#include "toolkit/edit_field.h"
#include "toolkit/mouse.h"

namespace txpc::util {

struct DialogZones {
  int16_t left = 0;  // the panel, its edges included
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
  int16_t buttonX = 0;  // the Enter button's top-left corner
  int16_t buttonY = 0;
};

// The panel (70, 215)-(390, 285) with its Enter button at (359, 220): the file
// spec and the switches dialogs.
inline constexpr DialogZones kFieldDialog{70, 215, 390, 285, 359, 220};

// Esc, Enter, or kKeyNone to edit again.
constexpr int16_t ClickAsKey(const toolkit::MouseState& at, const DialogZones& zones) {
  if (at.x < zones.left || at.x > zones.right || at.y < zones.top || at.y > zones.bottom)
    return toolkit::kKeyEsc;
  if (at.x > zones.buttonX && at.x < zones.buttonX + 26 && at.y > zones.buttonY &&
      at.y < zones.buttonY + 26) {
    return toolkit::kKeyEnter;
  }
  return toolkit::kKeyNone;
}

}  // namespace txpc::util
