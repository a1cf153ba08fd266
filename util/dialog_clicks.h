#pragma once
// TX_UTIL's one-field dialogs end their input field with a click outside it
// (key 1000). Outside the panel the click counts as Esc, strictly inside the
// 27-pixel Enter button as Enter; elsewhere on the panel the field goes on.

#include <cstdint>

#include "toolkit/key_codes.h"
#include "toolkit/mouse.h"
#include "toolkit/screen_area.h"

namespace txpc::util {

struct DialogZones {
  toolkit::ScreenArea panel;        // its edges still on it
  toolkit::ScreenArea enterButton;  // its edges on neither
};

// The panel (70, 215)-(390, 285) with its Enter button at (359, 220): the file
// spec and the switches dialogs.
inline constexpr DialogZones kFieldDialog{{70, 215, 390, 285}, {359, 220, 359 + 26, 220 + 26}};

// Esc, Enter, or kKeyNone to edit again.
constexpr int16_t ClickAsKey(const toolkit::MouseState& at, const DialogZones& zones) {
  if (!zones.panel.HoldsInclusive(at.x, at.y)) return toolkit::kKeyEsc;
  if (zones.enterButton.HoldsStrictly(at.x, at.y)) return toolkit::kKeyEnter;
  return toolkit::kKeyNone;
}

}  // namespace txpc::util
